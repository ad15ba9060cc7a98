// Hit points, hit zones and hit resolution of an actor.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorEffects.h"
#include "actors/GetHitAnimation.h"
#include "actors/PersonManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "mission/GameEffectManager.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"

ENGINE_REGISTER_COMPONENT(ActorEnergy)
ENGINE_REGISTER_COMPONENT(ActorHitCheck)
ENGINE_REGISTER_COMPONENT(ActorCollider)

namespace {
constexpr int32_t kDefaultHitPoints = 10;

// Null when the core is absent. The callers then use their own defaults, so hits still work
// without any balance data.
BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}

// The column of the hit-point row that serves a kind; null for a kind outside the table.
const char* EnergyColumn(GameDefine::ActorID id) {
    // A briefcase man shares the citizens' column, so changing a value in that column changes both
    // kinds.
    switch (id) {
        case GameDefine::ActorID::Target: return "Target";
        case GameDefine::ActorID::Citizen:
        case GameDefine::ActorID::BriefcaseMan: return "Citizen";
        case GameDefine::ActorID::Police: return "Police";
        case GameDefine::ActorID::MapObject: return "MapObject";
    }
    // SetEnergyData takes null as a sign to leave the authored hit points alone.
    return nullptr;
}

// Used for the hit log line: a vector of 1, 2.5 and 3 gives "(1, 2.5, 3)".
std::string Vec(const glm::vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// An effect from the mission's effect pool that goes back by itself once it has played.
engine::GameObject* SpawnEffect(const std::string& name) {
    engine::GameObject* go = ActorEffects::Spawn(name);
    if (go) GameEffectManager::ReturnWhenPlayed(go);
    return go;
}

// The player of the running mission, or null when there is no mission or it has no player. Looked
// up afresh at each use, because the queued effects run later than the hit that made them.
Player* Rig() {
    Mission_X* mission = Mission_X::Instance();
    return mission ? mission->player.Get() : nullptr;
}

PlayerDecalController* RigDecals() {
    Player* player = Rig();
    return player ? player->playerDecalController : nullptr;
}

// A null actor counts as dead. Callers rely on this: once IsDead returns false they use the
// pointer without another null test.
bool IsDead(const Actor* a) { return !a || a->currentActorActionType == GameDefine::ActorActionType::Dead; }
}  // namespace

// ---------------------------------------------------------------------------------------------- energy

void ActorEnergy::Describe(engine::FieldSet<ActorEnergy>& f) {
    f.Field("energyType", &ActorEnergy::energyType)
        .Field("currentEnergy", &ActorEnergy::currentEnergy)
        .Field("maxEnergy", &ActorEnergy::maxEnergy);
}

// Hit points are filled again at every enable, so an actor that is disabled and enabled comes back
// with full energy.
void ActorEnergy::OnEnable() { SetEnergyData(); }

// Picks the table by chapter and mission type, then the row by level, the column by kind of actor
// and the entry by energyType. For chapter 2 and mission type 1 the key is
// "ActorHP_Chapter2_Mode1"; at level 3 a police actor with energyType 0 reads
// rows[3]["Police"][0]. Both current and maximum energy get the result.
void ActorEnergy::SetEnergyData() {
    Mission_X* mission = Mission_X::Instance();
    // Outside a mission (a test scene, the editor) the authored values stand.
    if (!mission) return;
    const Actor* actor = GetComponent<Actor>();
    const char* column = actor ? EnergyColumn(actor->actorID) : nullptr;
    // A kind without a column, or an object without an Actor, keeps its authored values too.
    if (!column) return;

    const std::string key = "ActorHP_Chapter" + std::to_string(mission->chapter) + "_Mode" +
                            std::to_string(static_cast<int>(mission->missionType));
    BalanceDataManager_v2* balance = Balance();
    const std::optional<std::string> text = balance ? balance->GetData(key) : std::nullopt;
    // This default also stands, without a warning, when there is no table at all under the key.
    // The warning below is for a table that exists but has no usable entry.
    int32_t hp = kDefaultHitPoints;
    if (text) {
        // A table that lacks this level or energy type is a content fault: report it and keep the actor
        // shootable with the default rather than leaving it with whatever it had.
        const nlohmann::json rows = nlohmann::json::parse(*text, nullptr, false);
        const int level = mission->level;
        const nlohmann::json* entry = nullptr;
        // Every index is checked before use, because nlohmann's const operator[] does not check
        // bounds. Text that fails to parse gives a discarded value instead of an exception; it is
        // not an array, so it ends in the warning as well.
        if (rows.is_array() && level >= 0 && level < static_cast<int>(rows.size()) && rows[level].is_object()) {
            const auto col = rows[level].find(column);
            if (col != rows[level].end() && col->is_array() && energyType >= 0 &&
                energyType < static_cast<int>(col->size()))
                entry = &(*col)[energyType];
        }
        int32_t parsed = 0;
        bool ok = false;
        // Entries must be JSON strings; a bare number is treated as missing.
        if (entry && entry->is_string()) {
            try {
                size_t used = 0;
                parsed = std::stoi(entry->get<std::string>(), &used);
                // The whole string has to be used up. "120" gives 120, while "120hp" stops after
                // three of five characters and is rejected. Empty text or a number too large for
                // an int makes stoi throw, which the catch turns into the same default.
                ok = used == entry->get<std::string>().size();
            } catch (...) {
                ok = false;
            }
        }
        if (ok) hp = parsed;
        else
            engine::Log::Warn("ActorEnergy '" + Name() + "': no hit points in '" + key + "' for level " +
                              std::to_string(level) + ", " + column + " entry " + std::to_string(energyType) +
                              "; using " + std::to_string(kDefaultHitPoints));
    }
    currentEnergy = hp;
    maxEnergy = hp;
}

// Energy is not held at zero: 10 points less 15 damage leaves -5. The hit methods therefore test
// for <= 0, and the event text clamps the number itself.
void ActorEnergy::AddDamage(int32_t damage) {
    GameUtils::Log("ActorEnergy AddDamage : " + std::to_string(damage));
    currentEnergy -= damage;
}

// ------------------------------------------------------------------------------------------- hit check

void ActorHitCheck::Describe(engine::FieldSet<ActorHitCheck>& f) {
    f.Field("actor", &ActorHitCheck::actor, engine::kSetByGame)
        .Field("getHitAngleX", &ActorHitCheck::getHitAngleX)
        .Field("getHitAngleY", &ActorHitCheck::getHitAngleY)
        .Field("playHitAnim", &ActorHitCheck::playHitAnim)
        .Field("radius_Drum", &ActorHitCheck::radius_Drum)
        .Field("playAnim", &ActorHitCheck::playAnim);
}

// References that are already set win. Otherwise the actor is looked for on this object first and
// then among its parents, while the hit animation is looked for on this object alone.
void ActorHitCheck::Awake() {
    if (!actor) actor = GetComponent<Actor>();
    if (!actor) actor = GetComponentInParent<Actor>(true);
    if (!getHitAnimation) getHitAnimation = GetComponent<GetHitAnimation>();
    // With no actor the hit goes to Hit_Person, which gives up at its IsDead test.
    ActorHitCheck* self = this;
    // The actor decides person or object; its own Awake may not have run yet, so read it at the hit.
    HitCheckAction = [self](int zone, int32_t damage, glm::vec3 point, glm::vec3 normal) {
        const Actor* a = self->actor.Get();
        if (a && a->hitObject == GameDefine::HitObject::Object) self->Hit_ETCObject(zone, damage, point, normal);
        else self->Hit_Person(zone, damage, point, normal);
    };
}

// The way in from ActorCollider::Hit. The action is bound in Awake, so a hit that comes before
// that is dropped silently.
void ActorHitCheck::Hit(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal) {
    if (HitCheckAction) HitCheckAction(zone, damage, point, normal);
}

// The factor for damage to the head, read from the balance data at each head hit. It is 1, meaning
// no bonus, when the entry is absent or cannot be read as a number.
float ActorHitCheck::HeadShotDamageRate() {
    BalanceDataManager_v2* balance = Balance();
    const std::optional<std::string> text = balance ? balance->GetData("HeadShot_DamageRate") : std::nullopt;
    if (!text) return 1.0f;
    const nlohmann::json v = nlohmann::json::parse(*text, nullptr, false);
    if (v.is_number()) return v.get<float>();
    // The value may also be a number wrapped in a string, so "1.5" in quotes is parsed a second
    // time and gives 1.5.
    if (v.is_string()) {
        const nlohmann::json inner = nlohmann::json::parse(v.get<std::string>(), nullptr, false);
        if (inner.is_number()) return inner.get<float>();
    }
    engine::Log::Warn("ActorHitCheck: \"HeadShot_DamageRate\" is not a number: " + *text);
    return 1.0f;
}

// Without a tagged player the result is the world origin. A caller that must tell this from a
// player who really stands there passes found.
glm::vec3 ActorHitCheck::PlayerPosition(bool* found) const {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (found) *found = player != nullptr;
    return player ? player->GetTransform().Position() : glm::vec3(0.0f);
}

// The stored angle is what PlayQueuedAnimation later hands to the animation, so this must run
// before the effect that plays it.
float ActorHitCheck::CalcHitAngleX(glm::vec3 point, glm::vec3 weaponPosition) {
    getHitAngleX = HitAngleX(GetTransform().Forward(), point, weaponPosition);
    return getHitAngleX;
}

// Finds the side a shot came from, relative to forward, and snaps it to a few directions for the
// animation: 0 in front, 90 or -90 at the sides, 180 behind. With forward (0, 0, 1), the point at
// the origin and the weapon at (10, 5, 0), dir is (10, 0, 0) and the angle 90; with the weapon at
// x = -10 it is -90.
float ActorHitCheck::HitAngleX(glm::vec3 forward, glm::vec3 point, glm::vec3 weaponPosition) {
    // The weapon is brought to the height of the hit point, so a shot from a roof counts by its
    // compass direction and not by its steepness.
    const glm::vec3 dir = glm::vec3(weaponPosition.x, point.y, weaponPosition.z) - point;
    float angle = 0;
    const float len = glm::length(dir) * glm::length(forward);
    // A weapon straight above or below the point leaves dir with no length, and the angle stays 0
    // instead of dividing by zero. The clamp keeps rounding from pushing the cosine past 1, where
    // acos gives NaN.
    if (len > 1e-6f) angle = glm::degrees(std::acos(glm::clamp(glm::dot(forward, dir) / len, -1.0f, 1.0f)));
    // Both limits are exclusive: exactly 60 or exactly 120 degrees is not snapped and passes
    // through as it is.
    if (angle > 60.0f && angle < 120.0f) angle = 90.0f;
    else if (angle < 60.0f) angle = 0.0f;
    // The angle from acos has no sign, so the y of the cross product tells the two sides apart.
    if (glm::cross(forward, dir).y < 0.0f) angle = -angle;
    // Comes after the sign so that both sides of the back meet in one value: 170 and -170 each
    // become 180.
    if (std::fabs(angle) > 120.0f) angle = 180.0f;
    return angle;
}

// Gives body and object hits some variety. The head uses a fixed 1.5, which is not among these
// values.
float ActorHitCheck::GetRandomHitAngleY() {
    static constexpr float kValues[3] = {-0.5f, 0.5f, 1.0f};
    return kValues[random_.Range(0, 3)];
}

// The component is held by reference and looked up when the effect runs, so an effect whose
// component has gone by then does nothing. The effect methods read hitPoint, hitScale and isDead
// at that time, so these must be filled in by the hit.
void ActorHitCheck::QueueEffect(void (ActorHitCheck::*effect)()) {
    engine::Ref<ActorHitCheck> self(this);
    QueueEffect([self, effect] {
        if (ActorHitCheck* h = self.Get()) (h->*effect)();
    });
}

// Appends to the list on the player's decal controller. Damage and death are settled at once by
// the hit methods; blood, explosions, animations and the OnHit reaction wait until the list is
// run.
void ActorHitCheck::QueueEffect(std::function<void()> effect) {
    Mission_X* mission = Mission_X::Instance();
    Player* player = mission ? mission->player.Get() : nullptr;
    PlayerDecalController* decals = player ? player->playerDecalController : nullptr;
    if (!decals) {
        // No rig to land a bullet: the hit is still applied, only its show is lost.
        engine::Log::Warn("ActorHitCheck '" + Name() + "': no rig to queue the hit's effect on");
        return;
    }
    decals->ActorHitEffect.push_back(std::move(effect));
}

// Called after each lethal hit on a person or an object. Without a mission or a crowd it does
// nothing.
void ActorHitCheck::AlarmCrowd() {
    Mission_X* mission = Mission_X::Instance();
    if (Orvane::PersonManager* crowd = mission ? mission->personManager.Get() : nullptr) crowd->StartAllRunAway();
}

// Settles a shot at a person: damage, tallies and death now, the visible part later through
// SpawnBloodEffect. The angles and the animation name are stored in fields for that effect to pick
// up.
void ActorHitCheck::Hit_Person(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal) {
    (void)normal;
    // 1.
    if (StaticSet::IsLog)  // the line is made only when it is written: every hit makes it
        GameUtils::Log("Hit! : " + std::to_string(zone) + ", " + std::to_string(damage) + ", " + Vec(point));
    // 2.
    Actor* a = actor.Get();
    // Stops further shots at a dead actor, so one death cannot be counted as two kills.
    if (IsDead(a)) return;
    ActorEnergy* energy = a->actorEnergy.Get();
    if (!energy) {
        engine::Log::Warn("ActorHitCheck '" + Name() + "': the actor has no hit points");
        return;
    }
    Mission_X* mission = Mission_X::Instance();
    // Outside a mission there is nowhere to count, but damage and death still apply.
    Mission_ResultData* counts = mission ? &mission->missionResultData : nullptr;
    // 3.
    CalcHitAngleX(point, PlayerPosition());
    // Stays "GetHit" even for a lethal shot; SpawnBloodEffect changes it to "Death" when it runs
    // and finds isDead set.
    playAnim = "GetHit";
    float scale = 0.5f;
    bool lethal = false;
    // Anything other than the head is handled as the body, including zone numbers that match no
    // known type.
    const bool head = zone == static_cast<int>(ActorCollider::PersonColliderType::Head);
    if (!head) {
        // 4.
        getHitAngleY = GetRandomHitAngleY();
        energy->AddDamage(damage);
        if (energy->currentEnergy <= 0) {
            if (counts) counts->kill += 1;
            scale = 1.0f;
            lethal = true;
        }
    } else {
        // 5.
        GameUtils::Log("HeadShot!");
        getHitAngleY = 1.5f;
        // The fraction is cut off, not rounded: 5 damage at a rate of 1.5 is 7.5 and takes 7
        // points.
        energy->AddDamage(static_cast<int32_t>(std::trunc(static_cast<float>(damage) * HeadShotDamageRate())));
        if (energy->currentEnergy <= 0) {
            if (counts) {
                // Counts kills by head shot, not head hits. A head shot that leaves the actor
                // alive changes no tally.
                counts->headShotCount += 1;
                counts->kill += 1;
            }
            scale = 1.0f;
            lethal = true;
        }
    }
    // The fields and text are built only when someone listens. The "energy" field keeps a negative
    // remainder, while the sentence shows it as 0.
    if (engine::EventLog::Heard())
        engine::EventLog::Emit("actor_hit",
                               {{"actor", a->Name()}, {"zone", head ? "Head" : "Body"}, {"damage", damage},
                                {"energy", energy->currentEnergy}, {"lethal", lethal}},
                               std::string(head ? "Head" : "Body") + " hit on " + a->PlayerNoun() + ", " +
                                   std::to_string(std::max(0, energy->currentEnergy)) + " hit points left");
    // 6.
    hitPoint = point;
    hitScale = glm::vec3(scale);
    isDead = lethal;
    QueueEffect(&ActorHitCheck::SpawnBloodEffect);
    // 7.
    if (energy->currentEnergy <= 0) {
        // The death comes after the tallies and the queued effect, so both describe the hit that
        // caused it.
        a->Dead();
        AlarmCrowd();
    }
}

// Settles a shot at an object. The zone plays no part, so there is no head bonus, and each object
// type has its own effects. A type outside the three cases takes no damage.
void ActorHitCheck::Hit_ETCObject(int zone, int32_t damage, glm::vec3 point, glm::vec3 normal) {
    (void)zone;
    Actor* a = actor.Get();
    if (IsDead(a)) return;
    ActorEnergy* energy = a->actorEnergy.Get();
    if (!energy) {
        engine::Log::Warn("ActorHitCheck '" + Name() + "': the object has no hit points");
        return;
    }
    Mission_X* mission = Mission_X::Instance();
    Mission_ResultData* counts = mission ? &mission->missionResultData : nullptr;
    switch (a->objectType) {
        case GameDefine::ETCObjectType::Drone: {
            CalcHitAngleX(point, PlayerPosition());
            getHitAngleY = GetRandomHitAngleY();
            energy->AddDamage(damage);
            hitPoint = point;
            if (energy->currentEnergy <= 0) {
                if (counts) counts->kill += 1;
                hitScale = glm::vec3(0.7f);
                isDead = true;
                // The order in the queue is the order of adding, so the explosion comes before the
                // smoke. A drone that survives gets only the small explosion at scale 0.1.
                QueueEffect(&ActorHitCheck::SpawnExplosionEffect);
                QueueEffect(&ActorHitCheck::SpawnSmokeEffect);
                a->Dead();
                AlarmCrowd();
            } else {
                hitScale = glm::vec3(0.1f);
                isDead = false;
                QueueEffect(&ActorHitCheck::SpawnExplosionEffect);
            }
            break;
        }
        case GameDefine::ETCObjectType::Drum: {
            CalcHitAngleX(point, PlayerPosition());
            playAnim = "GetHit";
            getHitAngleY = GetRandomHitAngleY();
            energy->AddDamage(damage);
            const bool lethal = energy->currentEnergy <= 0;
            float scale = 0.5f;
            if (lethal) {
                // Set here because SpawnExplosionEffect plays playAnim as it finds it, unlike
                // SpawnBloodEffect, which switches to "Death" itself.
                playAnim = "Death";
                if (counts) counts->kill += 1;
                scale = 2.5f;
            }
            hitPoint = point;
            hitScale = glm::vec3(scale);
            isDead = lethal;
            QueueEffect(&ActorHitCheck::SpawnExplosionEffect);
            if (lethal) {
                a->Dead();
                // Follows the drum's own death. The blast looks for persons only, so the drum
                // cannot be among its own victims.
                ExplodeDrum(radius_Drum);
                AlarmCrowd();
            }
            break;
        }
        case GameDefine::ETCObjectType::HangGlider: {
            energy->AddDamage(damage);
            hitPoint = point;
            const bool lethal = energy->currentEnergy <= 0;
            hitScale = glm::vec3(lethal ? 0.3f : 0.1f);
            engine::Ref<ActorHitCheck> self(this);
            // The point, the normal and the lethal flag are copied into the lambda, so a second
            // hit before this effect runs does not change its impact mark. The glider is the one
            // object type here that uses the surface normal.
            const glm::vec3 p = point, n = normal;
            QueueEffect([self, p, n, lethal] {
                ActorHitCheck* h = self.Get();
                if (!h) return;
                if (PlayerDecalController* decals = RigDecals()) decals->PlayHitEffect(p, n, &h->GetTransform());
                engine::EventLog::Emit("hit_effect", {{"actor", h->Name()}, {"effect", "impact"}}, "");
                if (lethal) h->SpawnSmokeEffect();
            });
            if (lethal) {
                a->Dead();
                AlarmCrowd();
            }
            break;
        }
    }
}

// Kills the living targets within the radius in two passes: first gather them, then kill.
// Citizens, police and other objects in range are left alone.
void ActorHitCheck::ExplodeDrum(float radius) {
    GameUtils::Log("ExplodeDrum");
    hits_Target.clear();
    const glm::vec3 centre = GetTransform().Position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius)) {
        auto* zone = c ? c->GetComponent<ActorCollider>() : nullptr;
        ActorHitCheck* check = zone ? zone->actorHitCheck.Get() : nullptr;
        Actor* victim = check ? check->actor.Get() : nullptr;
        if (IsDead(victim) || victim->hitObject != GameDefine::HitObject::Person ||
            victim->actorID != GameDefine::ActorID::Target)
            continue;
        // A person can have several zones, such as "Spine" and "Head", and the sphere may touch
        // them all. Listing the actor once keeps one victim from passing for a double kill.
        bool listed = false;
        for (const auto& r : hits_Target) listed = listed || r.Get() == victim;
        if (!listed) hits_Target.emplace_back(victim);
    }
    for (const auto& r : hits_Target) {
        Actor* victim = r.Get();
        // Tested again, since the list was made before the first of these deaths and an actor's
        // state may have changed since.
        if (IsDead(victim)) continue;
        victim->Dead();
        // The centre of the blast takes the place of the weapon position.
        const float angle = CalcHitAngleX(victim->GetTransform().Position(), centre);
        if (ActorHitCheck* check = victim->actorHitCheck.Get()) check->PlayDeathEffectByDrum(angle);
    }
    Mission_X* mission = Mission_X::Instance();
    // Rises by one for each blast with two or more victims, not once per victim.
    if (mission && hits_Target.size() >= 2) mission->missionResultData.doubleKillCount += 1;
    if (mission && hits_Target.size() > 3) mission->missionResultData.tripleKillCount += 1;
}

// The death show for a victim of a blast, used in place of SpawnBloodEffect. The vertical value is
// drawn now and carried in the lambda, while the horizontal angle is read from the field when the
// effect runs.
void ActorHitCheck::PlayDeathEffectByDrum(float angle) {
    getHitAngleX = angle;
    const float y = RandomDeathHitAngleY();
    engine::Ref<ActorHitCheck> self(this);
    QueueEffect([self, y] {
        ActorHitCheck* h = self.Get();
        if (!h) return;
        if (GetHitAnimation* anim = h->getHitAnimation.Get()) anim->PlayDeathAnimation(h->getHitAngleX, y, "Death");
        if (engine::GameObject* blood = SpawnEffect("Blood000")) {
            engine::Transform& t = blood->GetTransform();
            // The parent comes first, so the local scale and rotation that follow are relative to
            // the victim. The blood sits 1.5 units above the victim's position, as a blast has no
            // hit point on the body, and glm's quaternion takes w first, making this one the
            // identity.
            t.SetParent(&h->GetTransform(), true);
            t.SetPosition(h->GetTransform().Position() + glm::vec3(0.0f, 1.5f, 0.0f));
            t.SetLocalScale(glm::vec3(1.5f));
            t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
    });
}

// The reaction of an actor that survived a hit: its graphs get "OnHit" and its bolt logic starts
// looking for the player. It is called from the queued effects, so the actor reacts when the
// effect plays and not when the damage is taken.
void ActorHitCheck::RaiseOnHit() {
    Actor* a = actor.Get();
    if (!a) {
        engine::Graphs::TriggerEvent(GetGameObject(), "OnHit");
        return;
    }
    a->RaiseOnActorGraphs("OnHit");
    // The actor's own reference is preferred; the component lookup covers an actor whose reference
    // is not set.
    ActorBoltLogic* logic = a->actorBoltLogic ? a->actorBoltLogic.Get() : a->GetComponent<ActorBoltLogic>();
    if (logic) logic->StartFindPlayer();
}

void ActorHitCheck::PlayQueuedAnimation() {
    // The hit and death animations come with the actor's GetHitAnimation; without one nothing plays.
    if (GetHitAnimation* anim = getHitAnimation.Get(); anim && !playAnim.empty())
        anim->PlayDeathAnimation(getHitAngleX, getHitAngleY, playAnim);
}

// The queued half of Hit_Person. It shows the blood, then either leaves a decal and the death
// animation or lets the survivor react.
void ActorHitCheck::SpawnBloodEffect() {
    GameUtils::Log("ActorHitCheck SpawnBloodEffect");
    Actor* a = actor.Get();
    engine::GameObject* owner = a ? a->GetGameObject() : GetGameObject();
    if (engine::GameObject* blood = SpawnEffect("Blood000")) {
        engine::Transform& t = blood->GetTransform();
        t.SetParent(&owner->GetTransform(), true);
        t.LookAt(PlayerPosition());
        t.SetPosition(hitPoint);
        t.SetLocalScale(hitScale);
    }
    if (engine::EventLog::Heard())
        engine::EventLog::Emit("hit_effect", {{"actor", owner->Name()}, {"effect", "blood"}, {"dead", isDead}}, "");
    if (isDead) {
        // Must come before PlayQueuedAnimation at the end, which would otherwise play "GetHit" on
        // a dead actor.
        playAnim = "Death";
        // The decal goes on the side the shot came from: the hit point moved a unit towards the player.
        if (Player* rig = Rig(); rig && rig->playerDecalController) {
            const engine::Transform& view = rig->GetTransform();
            glm::vec3 towards = view.Position() - hitPoint;
            // Normalizing a vector without length gives NaN, so a hit right at the rig's position
            // adds no offset. With the rig at z = 10 and the hit at z = 4, the decal goes to z =
            // 5.
            towards = glm::length(towards) > 1e-6f ? glm::normalize(towards) : glm::vec3(0.0f);
            rig->playerDecalController->DrawHitDecal(owner, hitPoint + towards, view.Rotation());
        }
    } else {
        RaiseOnHit();
    }
    if (playHitAnim) PlayQueuedAnimation();
}

// The queued half of a hit on a drone or a drum. The scale set by the hit is the visible
// difference between damage and destruction.
void ActorHitCheck::SpawnExplosionEffect() {
    if (engine::GameObject* fx = SpawnEffect("VFX_TerrorExplosion")) {
        engine::Transform& t = fx->GetTransform();
        t.LookAt(PlayerPosition());
        t.SetPosition(hitPoint);
        t.SetLocalScale(hitScale);
    }
    engine::EventLog::Emit("hit_effect", {{"actor", Name()}, {"effect", "explosion"}, {"dead", isDead}}, "");
    if (!isDead) {
        RaiseOnHit();
    } else if (auto* body = GetComponent<engine::Rigidbody>()) {
        // A destroyed object is handed over to physics so that it falls. One without a rigid body
        // stays where it is.
        body->isKinematic = false;
        body->useGravity = true;
    }
    if (playHitAnim) PlayQueuedAnimation();
}

// Shown for a destroyed drone or hang glider. The scale is fixed at 1 whatever the hit's scale
// was, and the smoke is parented to the object so that it follows the fall.
void ActorHitCheck::SpawnSmokeEffect() {
    if (engine::GameObject* fx = SpawnEffect("VFX_CarSmoke")) {
        engine::Transform& t = fx->GetTransform();
        t.LookAt(PlayerPosition());
        t.SetPosition(hitPoint);
        t.SetLocalScale(glm::vec3(1.0f));
        t.SetParent(&GetTransform(), true);
    }
    engine::EventLog::Emit("hit_effect", {{"actor", Name()}, {"effect", "smoke"}}, "");
}

// ---------------------------------------------------------------------------------------------- zones

void ActorCollider::Describe(engine::FieldSet<ActorCollider>& f) {
    f.Field("currentPersonColliderType", &ActorCollider::currentPersonColliderType)
        .Field("actorHitCheck", &ActorCollider::actorHitCheck, engine::kSetByGame)
        .Field("ModelObj", &ActorCollider::ModelObj, engine::kOptional);
}

namespace {
// Looks only at the ancestor exactly that many steps up: 1 is the parent, 2 the grandparent. Null
// when the chain is shorter or that object has no hit check.
ActorHitCheck* HitCheckUp(engine::Transform* t, int levels) {
    for (int i = 0; i < levels && t; ++i) t = t->Parent();
    return t ? t->GetGameObject()->GetComponent<ActorHitCheck>() : nullptr;
}
}  // namespace

// Links the zone to the hit check of its actor, keeping one that is already set. The object's name
// decides how far up to look.
void ActorCollider::Awake() {
    if (actorHitCheck) return;
    // Bone zones of a rigged model sit at a fixed depth below the actor.
    engine::Transform* t = &GetTransform();
    const std::string& name = GetGameObject()->Name();
    ActorHitCheck* found = nullptr;
    if (name == "Spine") {
        // Two depths are tried for each bone, the nearer one first: 4 then 5 levels for the spine,
        // 8 then 9 for the head.
        found = HitCheckUp(t, 4);
        if (!found) found = HitCheckUp(t, 5);
    } else if (name == "Head") {
        found = HitCheckUp(t, 8);
        if (!found) found = HitCheckUp(t, 9);
    } else {
        found = HitCheckUp(t, 1);
    }
    // A model rigged at another depth would leave the zone without its actor and every shot at it lost.
    if (!found) found = GetComponentInParent<ActorHitCheck>(true);
    if (!found) engine::Log::Warn("ActorCollider '" + name + "': no actor above it");
    actorHitCheck = found;
}

// The zone adds its own type to the hit, which is how Hit_Person learns whether the head was
// struck.
void ActorCollider::Hit(int32_t damage, glm::vec3 hitPoint, glm::vec3 hitNormal) {
    if (ActorHitCheck* check = actorHitCheck.Get())
        check->Hit(static_cast<int>(currentPersonColliderType), damage, hitPoint, hitNormal);
    else engine::Log::Warn("ActorCollider '" + Name() + "': hit without an actor");
}
