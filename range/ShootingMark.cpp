/*
 * Drives one target from its schedule times and turns hits into points. Initialize has to run
 * first: it stores the schedule data, the hit points and the scoring that the rest reads. From
 * then on UpdateState derives the position from the clock and calls Spawn and Despawn, while BeHit
 * takes hit points away and ends a kill in BeDestroyed or Despawn. Both paths meet in isAlive and
 * isSpawned, and pending timers sit in one disposable set that a new ending clears first.
 */
#include "range/ShootingMark.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/GameUtils.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Timers.h"

ENGINE_REGISTER_COMPONENT(ShootingMark)

void ShootingMark::Describe(engine::FieldSet<ShootingMark>& f) {
    f.Field("Head", &ShootingMark::Head)
        .Field("Body", &ShootingMark::Body)
        .Field("destroyable", &ShootingMark::destroyable)
        .Field("colliders", &ShootingMark::colliders);
}

namespace {
std::string Num(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Progress through a phase from `start` to `end`; a phase of length 0 has none (NaN compares false).
double Progress(int64_t now, int64_t start, int64_t end) {
    if (end == start) return std::nan("");
    return static_cast<double>(now - start) / static_cast<double>(end - start);
}
bool Inside(double p) { return p >= 0 && p < 1; }
}  // namespace

// Each step past weapon type 1's point adds the bonus once: 100 base points, 20 steps and a bonus
// of 0.01 give 100 * 1.2 = 120. A nearer target gets 0 steps, not a deduction.
float ShootingRangeScoring::BaseScore(const ShootingMarkSpawnDataset::Data& d) const {
    const int steps = std::clamp(d.AppearDistance - rules.Mode5_GunType1_DistancePoint, 0, 100);
    return d.DefaultGetInGamePoint * (1 + rules.Mode5_ScoreBonusDistance * static_cast<float>(steps));
}

float ShootingRangeScoring::GetScore(const ShootingMark& mark, float damage, bool isHeadshot) const {
    const float hpMax = mark.data.TargetHpMax;
    // A row without hit points would divide by zero; it earns nothing.
    const float damageRatio = hpMax > 0 ? std::clamp(damage / hpMax, 0.0f, 1.0f) : 0.0f;
    const int steps = std::max(0, mark.distancePoint - rules.DistancePointFor(weaponType));
    const float distanceRatio = std::max(1.0f, 1 + static_cast<float>(steps) * rules.Mode5_ScoreBonusDistance);
    float points = mark.score * damageRatio * distanceRatio;
    GameUtils::Log("baseScore: " + Num(mark.score) + ", targetHpMax: " + Num(hpMax) + ", damageRatio: " +
                   Num(damageRatio) + ", distanceRatio: " + Num(distanceRatio) + ", score: " + Num(points));
    // Clamped damage equals hp on a kill, so BeHit has to call this before it lowers hp or clears
    // isNew.
    const bool kills = damage >= mark.hp;
    auto bonus = [&points](const char* name, float b) {
        points *= 1 + b;
        GameUtils::Log(std::string(name) + " " + Num(points) + " *= " + Num(1 + b));
    };
    // At most one of these three applies, and bonuses multiply: 50 points with a first-shot bonus
    // of 0.1 and a headshot bonus of 0.2 become 55, then 66.
    if (mark.isNew)
        kills ? bonus("OneShotKill", rules.Mode5_ScoreBonusOneShotKill)
              : bonus("FirstShot", rules.Mode5_ScoreBonusFirstShot);
    else if (kills)
        bonus("LastShot", rules.Mode5_ScoreBonusLastShotKill);
    bonus("HeadShot", isHeadshot ? rules.Mode5_ScoreBonusHeadShot : 0.0f);
    return points;
}

// The data must already hold its completion times, since it is copied here and UpdateState reads
// the copy.
void ShootingMark::Initialize(const ShootingRangeScoring& scoring, const ShootingMarkSpawnDataset::Data& spawnData) {
    GetGameObject()->SetActive(false);
    scoring_ = &scoring;
    data = spawnData;
    hp = data.TargetHpMax;
    distancePoint = data.AppearDistance;
    score = scoring.BaseScore(data);
    animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
}

void ShootingMark::PlayAnimation(bool spawn) {
    if (animator) animator->Play(spawn ? "Stand" : "Down");
}

void ShootingMark::SetColliders(bool on) {
    if (colliders) colliders->SetActive(on);
}

void ShootingMark::SetZ(float z) {
    engine::Transform& t = GetGameObject()->GetTransform();
    glm::vec3 p = t.Position();
    t.SetPosition({p.x, p.y, z});
}

// The position follows from the time alone, so missed updates do not add up: entering from z 0 to
// 10 between 1000 and 2000 ms, a target at 1250 ms stands at 2.5.
void ShootingMark::UpdateState(int64_t now) {
    // Stops a target that is gone. One just destroyed still has isSpawned set and keeps moving
    // until its delayed Despawn.
    if (!isAlive && !isSpawned) return;
    const ShootingMarkSpawnDataset::Data& d = data;
    const double p = Progress(now, d.AppearTimestamp, d.AppearCompleteTimestamp);
    if (p < 0) return;
    if (Inside(p)) {
        if (!isSpawned) Spawn();
        SetZ(d.AppearPosZ + static_cast<float>(p) * (d.AppearDestPosZ - d.AppearPosZ));
        return;
    }
    if (Inside(Progress(now, d.AppearCompleteTimestamp, d.WaitingCompleteTimestamp))) {
        SetZ(d.AppearDestPosZ);
        return;
    }
    const double r = Progress(now, d.WaitingCompleteTimestamp, d.EscapeCompleteTimestamp);
    if (Inside(r)) {
        SetZ(d.AppearDestPosZ + static_cast<float>(r) * (d.EscapeDestPosZ - d.AppearDestPosZ));
        return;
    }
    // A phase of length 0 lands here too, but only a target past its exit is gone.
    if (now < d.EscapeCompleteTimestamp) return;
    // A destroyed target has isAlive false and is left to its own timer; calling Despawn here
    // would cancel that timer.
    if (isSpawned && isAlive) Despawn();
    SetZ(d.EscapeDestPosZ);
}

void ShootingMark::Spawn() {
    GetGameObject()->SetActive(true);
    isAlive = true;
    isSpawned = true;
    PlayAnimation(true);
    SetColliders(true);
}

void ShootingMark::Despawn() {
    DisposeTimers();
    isAlive = false;
    isSpawned = false;
    PlayAnimation(false);
    SetColliders(false);
    // The fall-down plays before the model goes.
    engine::Ref<ShootingMark> self(this);
    disposables.Add(engine::Timers::After(3.0, [self] {
        if (self) self->GetGameObject()->SetActive(false);
    }));
}

void ShootingMark::BeDestroyed() {
    engine::Ref<ShootingMark> self(this);
    // Off on the next frame, so the shot that broke it still finds what it struck this frame.
    engine::Ref<engine::GameObject> group = colliders;
    engine::Disposable off = engine::Timers::AfterFrames(1, [group] {
        if (group) group->SetActive(false);
    });
    // Runs before `off` joins the set, or the collider switch-off would be cancelled with the
    // older timers.
    DisposeTimers();
    disposables.Add(std::move(off));
    if (engine::GameObject* part = destroyable.Get()) {
        auto* body = part->GetComponent<engine::Rigidbody>();
        if (!body) body = part->AddComponent<engine::Rigidbody>();
        body->useGravity = true;
        body->isKinematic = false;
        body->AddForce(glm::vec3(random_.Range(400, 600), random_.Range(200, 300), random_.Range(-200, 200)));
        body->AddTorque(random_.OnUnitSphere() * 100.0f);
        part->GetTransform().SetParent(nullptr, true);
        engine::GameObject::Destroy(part, 2.0);
        destroyable.Reset();
    }
    // The model goes 5 s after the kill: 2 s here, then the 3 s of Despawn.
    disposables.Add(engine::Timers::After(2.0, [self] {
        if (self) self->Despawn();
    }));
}

float ShootingMark::BeHit(float damage, bool playAnim, bool isHeadshot) {
    // A dead target keeps its 0 hp and its fate; the kill is not run twice.
    if (!(hp > 0)) {
        GameUtils::Log("ShootingMark / BeHit() / damage: " + Num(damage) + ", hpBefore: 0, hpAfter: 0, score: 0");
        isNew = false;
        return 0;
    }
    // With 30 hp left, a damage of 50 counts as 30; negative, infinite or NaN damage counts as 0
    // but still uses up isNew.
    const float applied = std::isfinite(damage) ? std::clamp(damage, 0.0f, hp) : 0.0f;
    const float points = scoring_ ? scoring_->GetScore(*this, applied, isHeadshot) : 0.0f;
    const float before = hp;
    hp = std::clamp(hp - applied, 0.0f, hp);
    GameUtils::Log("ShootingMark / BeHit() / damage: " + Num(damage) + ", hpBefore: " + Num(before) +
                   ", hpAfter: " + Num(hp) + ", score: " + Num(points));
    // The exact comparison works because a killing hit has `applied` equal to hp, which leaves
    // exactly 0.
    if (hp == 0) {
        isAlive = false;
        if (playAnim)
            BeDestroyed();
        else
            Despawn();
    }
    isNew = false;
    return points;
}
