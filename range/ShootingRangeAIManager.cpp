/*
 * Builds a match's computer opponent and then fires for each computer seat. Starting a seat
 * creates an agent whose routine waits out the gun and reaction delays and emits a target; the
 * subscription passes that target to the shooting step, which aims, casts a ray and sends the
 * outcome to the room. The routine and the shooting step take skills and weapon from the seat in
 * the mode manager's set-up, not from the opponent generated here, so the set-up must hold the
 * seat before its agent is started.
 */
#include "range/ShootingRangeAIManager.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DevDraw.h"
#include "engine/physics/Physics.h"
#include "engine/time/RoutineStream.h"
#include "mission/Mission_X.h"
#include "range/ShootingMark.h"
#include "range/ShootingMarkManager.h"
#include "range/ShootingRangeModeManager.h"

ENGINE_REGISTER_COMPONENT(ShootingRangeAIManager)

void ShootingRangeAIManager::Describe(engine::FieldSet<ShootingRangeAIManager>& f) {
    f.Field("ModeManager", &ShootingRangeAIManager::ModeManager);
}

namespace {
BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}
// Reads the leading number of a balance text: "12abc" gives 12, while an empty text, one without a
// number, or an infinity or NaN gives 0.
float Number(const std::string& text) {
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(v) ? v : 0.0f;
}
// True only in the Success state; without a mission the match counts as undecided and shots go on.
bool Decided() {
    Mission_X* m = Mission_X::Instance();
    return m && m->currentGamePlayState == GameDefine::GamePlayState::Success;
}
// A hit collider sits in the target's collider group: the target is its grandparent, or one more up.
ShootingMark* TargetOf(const engine::GameObject* struck) {
    const engine::Transform* t = struck ? &struck->GetTransform() : nullptr;
    for (int up = 0; up < 2 && t; ++up) t = t->Parent();
    for (int tries = 0; tries < 2 && t; ++tries, t = t->Parent())
        if (auto* mark = t->GetGameObject()->GetComponent<ShootingMark>()) return mark;
    return nullptr;
}
}  // namespace

// Without a balance manager both lookups stay unset and the record is absent. A data set is still
// generated, so after this call Dataset holds a value whatever the key was.
void ShootingRangeAIManager::LoadData(const std::optional<std::string>& key) {
    GameUtils::Log("ShootingRangeAIManager / LoadData() / AI key: " + key.value_or("null"));
    BalanceDataManager_v2* balance = Balance();
    ShootingRangeAIDataset::Source source;
    if (balance) {
        source.weapon = [balance](const std::string& k) { return balance->GetWeaponData(k); };
        source.parts = [balance](const std::string& k) { return balance->GetWeaponPartsData(k); };
    }
    std::optional<std::string> record = key && balance ? balance->GetData(*key) : std::nullopt;
    Dataset = ShootingRangeAIDataset::InitializeFromJson(record, source, random_);
}

// Before LoadData has run this returns a parameter set of zeros.
ShootingRangeAIParameter ShootingRangeAIManager::SelectAIParameter() {
    GameUtils::Log("ShootingRangeAIManager / SelectAIParameter()");
    return Dataset ? Dataset->param : ShootingRangeAIParameter{};
}

// Hands out a pointer into Dataset, not a copy, and null before LoadData; a later LoadData changes
// what the pointer shows.
const ShootingRangeAIDataset* ShootingRangeAIManager::SelectAIDataset() {
    GameUtils::Log("ShootingRangeAIManager / SelectAIWeapon()");
    return Dataset ? &*Dataset : nullptr;
}

const std::vector<float>& ShootingRangeAIManager::AccuracyDistance() const {
    // The function returns a reference, so the empty result needs static storage to outlive the
    // call.
    static const std::vector<float> none;
    ShootingRangeModeManager* mm = ModeManager.Get();
    return mm && mm->SpawnManager ? mm->SpawnManager->spawnPosX : none;
}

// Both checks come before anything is created, so a refusal leaves AgentSet as it was. The
// takeover flag changes only the event that is logged, not how the seat plays.
bool ShootingRangeAIManager::StartAIAgent(int actorNubmer, bool takeover) {
    GameUtils::Log("ShootingRangeAIManager / StartAIAgent() / ActorNubmer: " + std::to_string(actorNubmer));
    ShootingRangeModeManager* mm = ModeManager.Get();
    if (!mm || !mm->GameData.PlayerDataset.count(actorNubmer)) {
        engine::Log::Error("ShootingRangeAIManager: actor " + std::to_string(actorNubmer) +
                           " has no seat in the set-up; no computer plays it");
        return false;
    }
    if (AgentSet.count(actorNubmer)) {
        engine::Log::Error("ShootingRangeAIManager: actor " + std::to_string(actorNubmer) +
                           " is played by the computer already");
        return false;
    }
    auto agent = std::make_unique<PhotonAIAgent>();
    // The callbacks below can run after this component is gone, so they hold a Ref they can test
    // instead of a bare pointer.
    engine::Ref<ShootingRangeAIManager> self(this);
    agent->AddAIPattern("ShootIterator", [self, actorNubmer] {
        std::vector<engine::Disposable> subscriptions;
        if (!self) return subscriptions;
        using Target = engine::Ref<ShootingMark>;
        auto targets = engine::StreamFromRoutine<Target>([self, actorNubmer](std::function<void(const Target&)> emit) {
            return self->ShootIterator(std::move(emit), actorNubmer);
        });
        // Each emission is one shot. The emitted Ref may be empty when no target was available,
        // and Shoot then returns without sending anything.
        subscriptions.push_back(targets.Subscribe([self, actorNubmer](const Target& t) {
            if (self) self->Shoot(t.Get(), actorNubmer);
        }));
        return subscriptions;
    });
    // The bare pointer is taken before the move, which leaves the unique_ptr empty. The agent is
    // registered before its patterns start, so AgentSet already lists the seat when they run.
    PhotonAIAgent* started = agent.get();
    AgentSet[actorNubmer] = std::move(agent);
    started->StartPatterns();
    const auto& seat = mm->GameData.PlayerDataset.at(actorNubmer);
    engine::EventLog::Emit("ai_seat", {{"actor", actorNubmer}, {"takeover", takeover}},
                           std::string(takeover ? "the computer takes over " : "the computer plays ") + seat.Nickname);
    return true;
}

// Stops the agents but leaves their entries in AgentSet, so StartAIAgent goes on refusing those
// actors afterwards.
void ShootingRangeAIManager::Dispose() {
    for (auto& [actor, agent] : AgentSet)
        if (agent) agent->DisableAI();
}

void ShootingRangeAIManager::OnDestroy() { Dispose(); }

// Endless firing loop of one seat. The emit callback is taken by value because the coroutine
// outlives the call that created it, and a reference would dangle after the first wait.
engine::Routine ShootingRangeAIManager::ShootIterator(std::function<void(const engine::Ref<ShootingMark>&)> emit,
                                                      int actorNumber) {
    ShootingRangeModeManager* mm = ModeManager.Get();
    if (!mm || !mm->GameData.PlayerDataset.count(actorNumber)) co_return;
    // The seat is copied, so skills and weapon stay fixed for the routine's life even if the
    // set-up changes during a wait.
    const ShootingRangeModeManager::PlayerData seat = mm->GameData.PlayerDataset.at(actorNumber);
    const ShootingRangeAIParameter p = seat.AiParameter.value_or(ShootingRangeAIParameter{});
    const DataWeapon w = seat.Weapon.value_or(DataWeapon{});
    const float baseDelay = Number(w.shoot_delay);
    const float aliveDelay = p.ShotDelayAliveTarget;
    // The dead-target delay is a total that already contains the alive delay, so only the
    // difference is waited later: 0.5 s alive and 1.25 s dead leave 0.75 s.
    const float deadExtraDelay = p.ShotDelayDeadTarget - p.ShotDelayAliveTarget;
    const float reloadDelay = Number(w.max_reloadTime);
    const int clipSize = static_cast<int>(Number(w.max_clipSize));
    engine::Ref<ShootingMark> last;
    int fired = 0;
    for (;;) {
        // With a base delay of 1 s, an alive delay of 0.5 s and 0.75 s extra, a repeat shot comes
        // after 1.5 s and a shot at a new target after 2.25 s. A clip size of 0 skips this loop,
        // so the seat only repeats the reload wait.
        while (fired < clipSize) {
            GameUtils::Log("AI Wait baseShootDelay: " + std::to_string(baseDelay));
            co_await engine::WaitSeconds(baseDelay);
            GameUtils::Log("AI Wait shootDelay_alive: " + std::to_string(aliveDelay));
            co_await engine::WaitSeconds(aliveDelay);
            const bool again = random_.Value() < p.AliveTargetAgainShotRate;
            // The last target is tested after the waits because it may have died or vanished
            // meanwhile; a successful repeat roll then still falls through to a new pick.
            if (again && last && last->isAlive) {
                GameUtils::Log("AI Shoot Same Target Again:");
                emit(last);
                ++fired;
                continue;
            }
            GameUtils::Log(std::string(again ? "AI Wait shootDelay_dead (Again): " : "AI Wait shootDelay_dead: ") +
                           std::to_string(deadExtraDelay));
            co_await engine::WaitSeconds(deadExtraDelay);
            // The bare pointer dates from before the waits; testing the Ref again keeps it from
            // being used once the mode manager is gone.
            ShootingMarkManager* targets = mm && ModeManager ? mm->SpawnManager.Get() : nullptr;
            last = engine::Ref<ShootingMark>(targets ? targets->GetRandomShootingMark() : nullptr);
            emit(last);
            // A round is spent even when no target was found and the emission was empty.
            ++fired;
        }
        co_await engine::WaitSeconds(reloadDelay);
        fired = 0;
    }
}

// Aims, scatters and casts one shot. What the ray strikes decides the result, so scatter can hit a
// different target from the one chosen. A decided match, an empty target or a lost seat ends the
// call before any random draw.
void ShootingRangeAIManager::Shoot(ShootingMark* target, int actorNumber) {
    GameUtils::Log("ShootingRangeAIManager / Shoot()");
    ShootingRangeModeManager* mm = ModeManager.Get();
    if (Decided() || !target || !mm || !mm->Launcher) return;
    auto seatIt = mm->GameData.PlayerDataset.find(actorNumber);
    if (seatIt == mm->GameData.PlayerDataset.end()) return;
    const ShootingRangeModeManager::PlayerData& seat = seatIt->second;
    const ShootingRangeAIParameter p = seat.AiParameter.value_or(ShootingRangeAIParameter{});

    // A ratio of 0 never aims at the head, since no draw is below 0. A target without the chosen
    // part is aimed at through its own transform.
    const bool aimHead = random_.Value() < p.HeadShotRatio;
    engine::Transform* part = aimHead ? target->Head.Get() : target->Body.Get();
    if (!part) part = &target->GetGameObject()->GetTransform();
    GameUtils::Log("ShootingRangeAIManager / Shoot() / target: " + part->GetGameObject()->Name());

    // The scatter is a disc across the line of sight at the ring's row distance + 12.
    const glm::vec3 from = seat.Position;
    glm::vec3 facing = part->Position() - from;
    // Normalizing a zero vector would give NaN, so a target exactly at the seat's position is
    // faced along +z.
    facing = glm::length(facing) > 0 ? glm::normalize(facing) : glm::vec3(0, 0, 1);
    const std::vector<float>& rows = AccuracyDistance();
    float ring = 0;
    if (!rows.empty())  // a ring index past the rows takes the last one
        ring = rows[static_cast<size_t>(std::clamp(p.AccuracyRingDistance, 0, static_cast<int>(rows.size()) - 1))];
    // Looking straight up or down makes this cross product vanish; the x axis then serves as the
    // right direction.
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), facing);
    right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(facing, right);
    // Half the radius parameter bounds the offset: a value of 2 shifts the aim by at most 1 unit.
    // On a row at 30 that shift lies 42 units out, about 1.4 degrees, so a farther ring means a
    // tighter spread.
    const glm::vec2 scatter = random_.InsideUnitCircle() * (p.AccuracyRingRadius * 0.5f);
    const glm::vec3 aim = from + facing * (ring + 12.0f) + right * scatter.x + up * scatter.y;
    engine::DevDraw::Line(from, aim, "green", 120);
    engine::DevDraw::Line(aim, aim + (aim - from) * 200.0f, "yellow", 120);

    const glm::vec3 d = glm::normalize(aim - from);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, d, hit)) {
        const engine::GameObject* struck = hit.collider ? hit.collider->GetGameObject() : nullptr;
        ShootingMark* mark = TargetOf(struck);
        // A ray stopped by something other than a target sends neither call; the miss call below
        // is for rays that strike nothing.
        if (!mark) return;
        float damage = Number(seat.Weapon ? seat.Weapon->max_attack : "");
        // The range's head collider is named "Head": a computer seat never lands a head shot.
        const bool head = struck->Name() == "HEAD";
        if (head) damage *= mm->HeadFactor();
        // The target travels as its index in the spawn manager, since a pointer means nothing on
        // another client.
        const int index = mm->SpawnManager ? mm->SpawnManager->GetShootingMarkIndex(mark) : -1;
        GameUtils::Log("AI HitShootingMark: index: " + std::to_string(index) + ", damage: " + std::to_string(damage));
        mm->Launcher->SendRPC(RPCs.at(RPC::HitShootingMark),
                              nlohmann::json::array({actorNumber, index, damage, head, GameUtils::GetServerTimeMs()}),
                              engine::RoomTarget::AllBuffered);
    } else {
        GameUtils::Log("AI Shoot");
        // A miss carries only the actor and the unit direction of the shot, with no target or
        // damage.
        mm->Launcher->SendRPC(RPCs.at(RPC::Shoot),
                              nlohmann::json::array({actorNumber, nlohmann::json{{"x", d.x}, {"y", d.y}, {"z", d.z}}}),
                              engine::RoomTarget::All);
    }
}
