/*
 * Decides whether a shot is the last one in a mission that counts its targets, and keeps the list
 * of actors whose shot at the player is pending. The CheckLastShot forms add up the living targets
 * a shot would kill, with a drum standing for the targets in its blast, and compare the sum with
 * targetsLeft. They deal no damage and skip the dead, so they have to run before the damage is
 * dealt and the count is lowered. Adding or removing a timer ends in CheckPlayerDeadTimer, which
 * prunes the list and sets the HUD notice from what remains.
 */
#include "player/KillGroupModeManager.h"

#include <algorithm>
#include <string>

#include "actors/Actor.h"
#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/Mission_X.h"
#include "player/HitAction.h"

ENGINE_REGISTER_COMPONENT(KillGroupModeManager)

void KillGroupModeManager::Describe(engine::FieldSet<KillGroupModeManager>&) {}

// Looks on the object that holds the mission's GamePlayDataManager, so the rule has to sit beside
// it.
KillGroupModeManager* KillGroupModeManager::Instance() {
    const Mission_X* mission = Mission_X::Instance();
    const GamePlayDataManager* setup = mission ? mission->gamePlayDataManager.Get() : nullptr;
    return setup ? setup->GetComponent<KillGroupModeManager>() : nullptr;
}

void KillGroupModeManager::Init() {
    // The base fetches the rig's controllers and the gun damage, which the lethal tests here rely
    // on.
    KillmodeManager::Init();
    targetsLeft = 5;
}

void KillGroupModeManager::AddPlayerDeadTimer(Actor* shooter) {
    // The shooter's timer must already be live here: CheckPlayerDeadTimer below drops an entry
    // whose timer is not, even one just added. A null shooter adds nothing and only refreshes.
    if (shooter && std::none_of(playerDeadTimers_.begin(), playerDeadTimers_.end(),
                                [shooter](const engine::Ref<Actor>& a) { return a.Get() == shooter; }))
        playerDeadTimers_.emplace_back(shooter);
    CheckPlayerDeadTimer();
    GameUtils::Log("KillModeManager / AddPlayerDeadTimer() / after playerDeadTimers.Count: " +
                   std::to_string(playerDeadTimers_.size()));
}

void KillGroupModeManager::RemovePlayerDeadTimer(Actor* shooter) {
    std::erase_if(playerDeadTimers_, [shooter](const engine::Ref<Actor>& a) { return a.Get() == shooter; });
    CheckPlayerDeadTimer();
    GameUtils::Log("KillModeManager / RemovePlayerDeadTimer() / after playerDeadTimers.Count: " +
                   std::to_string(playerDeadTimers_.size()));
}

void KillGroupModeManager::CheckPlayerDeadTimer() {
    Mission_X* mission = Mission_X::Instance();
    // With no mission the state reads None, so the list is still pruned and only the notice is
    // skipped.
    const auto state = mission ? mission->currentGamePlayState : GameDefine::GamePlayState::None;
    if (state == GameDefine::GamePlayState::Success || state == GameDefine::GamePlayState::Fail) {
        DisposeAllPlayerDeadTimer();
        return;
    }
    // A destroyed shooter, or one whose timer has run out or been cancelled, has nothing left to cancel.
    std::erase_if(playerDeadTimers_, [](const engine::Ref<Actor>& a) { return !a || !a->playerDeadTimer.IsLive(); });
    GameUtils::Log("KillModeManager / CheckPlayerDeadTimer() / playerDeadTimers.Count: " +
                   std::to_string(playerDeadTimers_.size()));
    if (ControlUI* hud = mission ? mission->controlUI.Get() : nullptr)
        hud->SetDangerNotice(playerDeadTimers_.empty() ? ControlUI::DangerNoticeType::None
                                                       : ControlUI::DangerNoticeType::Level_2);
}

void KillGroupModeManager::DisposeAllPlayerDeadTimer() {
    // Cancelling may call back into the rule; take the list first.
    std::vector<engine::Ref<Actor>> timers;
    timers.swap(playerDeadTimers_);
    for (const engine::Ref<Actor>& a : timers)
        if (Actor* shooter = a.Get()) shooter->playerDeadTimer.Dispose();
}

bool KillGroupModeManager::IsDrum(const Actor& actor) {
    return actor.hitObject == GameDefine::HitObject::Object && actor.objectType == GameDefine::ETCObjectType::Drum;
}

// Starts from an empty list, so the result is this blast's own count.
int KillGroupModeManager::CheckExplodeDrum(const engine::Transform& centre, float radius) {
    std::vector<Actor*> victims;
    return CheckExplodeDrum(centre, radius, victims);
}

int KillGroupModeManager::CheckExplodeDrum(const engine::Transform& centre, float radius, std::vector<Actor*>& victims) {
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre.Position(), radius)) {
        const ActorCollider* zone = c->GetComponent<ActorCollider>();
        const ActorHitCheck* check = zone ? zone->actorHitCheck.Get() : nullptr;
        Actor* actor = check ? check->actor.Get() : nullptr;
        // Drums caught in the blast are not persons, so one explosion does not set off the next in
        // this count.
        if (!actor || actor->currentActorActionType == GameDefine::ActorActionType::Dead ||
            actor->hitObject != GameDefine::HitObject::Person || actor->actorID != GameDefine::ActorID::Target)
            continue;
        // Told apart by themselves: pool copies of one template share its name.
        if (CheckTargetActor(actor, victims)) continue;
        victims.push_back(actor);
        GameUtils::Log("CheckExplodeDrum : " + actor->Name() + ", " + std::to_string(radius));
    }
    // This is the length of the list, not the number added; Victims relies on that.
    return static_cast<int>(victims.size());
}

namespace {
bool Alive(const Actor& actor) { return actor.currentActorActionType != GameDefine::ActorActionType::Dead; }
float BlastRadius(const Actor& drum) { return drum.actorHitCheck ? drum.actorHitCheck->radius_Drum : 15.0f; }
}  // namespace

int KillGroupModeManager::Victims(Actor& struck, const engine::Transform& centre, std::vector<Actor*>& victims) {
    if (IsDrum(struck)) {
        // Only those this blast adds: an earlier drum's victims are counted already.
        const int before = static_cast<int>(victims.size());
        // With three victims listed and a blast reaching two more, the list grows to five and the
        // result is 5 - 3 = 2.
        return CheckExplodeDrum(centre, BlastRadius(struck), victims) - before;
    }
    // Bystanders and targets already listed add nothing.
    if (struck.actorID != GameDefine::ActorID::Target || CheckTargetActor(&struck, victims)) return 0;
    victims.push_back(&struck);
    return 1;
}

bool KillGroupModeManager::CheckLastShot(const engine::RaycastHit& hit) {
    GameUtils::Log("CheckLastShot / RaycastHit = " + (hit.GetGameObject() ? hit.GetGameObject()->Name() : std::string()));
    Actor* actor = ActorOf(hit);
    if (!actor || !Alive(*actor) || !Lethal(hit, *actor)) return false;
    // A drum whose blast holds three living targets makes this the last shot when targetsLeft is 3
    // or less.
    if (IsDrum(*actor)) return CheckExplodeDrum(hit.GetGameObject()->GetTransform(), BlastRadius(*actor)) >= targetsLeft;
    return targetsLeft == 1;
}

bool KillGroupModeManager::CheckLastShot(HitPenetration& record) {
    GameUtils::Log("CheckLastShot / HitPenetration = " + std::to_string(record.hits_Target.size()));
    // One list of victims for the shot, so a target both pierced and in a blast counts once.
    std::vector<Actor*> victims;
    int killed = 0;
    for (const engine::RaycastHit& h : record.hits_Target) {
        Actor* actor = ActorOf(h);
        // A drum has to be destroyed by this hit before its blast counts, so Lethal is tested on
        // the struck actor, not on those around it.
        if (actor && Alive(*actor) && Lethal(h, *actor)) killed += Victims(*actor, h.GetGameObject()->GetTransform(), victims);
        CountMultiKill(killed);
    }
    // A blast can take more targets than are left to count, hence the comparison is not for
    // equality.
    const bool last = killed >= targetsLeft;
    GameUtils::Log("CheckLastShot / HitPenetration = " + std::to_string(record.hits_Target.size()) +
                   " / personCount = " + std::to_string(Living().size()) + " / hitPersonCount = " +
                   std::to_string(killed) + " / isLastShoot = " + (last ? "True" : "False"));
    return last;
}

bool KillGroupModeManager::CheckLastShot(HitAction* volley) {
    if (!volley) return false;
    std::vector<Actor*> victims;
    int killed = 0;
    for (const HitShotGun& entry : volley->hitShotGun) {
        Actor* actor = entry.hit_Target.Get();
        // The pellets that struck one actor are judged by their summed damage. The blast centres
        // on the actor's own transform, since an entry can hold several hits.
        if (actor && Alive(*actor) && Lethal(VolleyDamage(entry), *actor))
            killed += Victims(*actor, actor->GetTransform(), victims);
        CountMultiKill(killed);
    }
    for (const Actor* v : victims) GameUtils::Log("CheckLastShot hits_Target : " + v->Name());
    GameUtils::Log("CheckLastShot hitPersonCount : " + std::to_string(killed) + ", " + std::to_string(targetsLeft));
    return killed >= targetsLeft;
}
