/*
 * Decides how a mission ends and carries out the result. The state on Mission_X works as a latch:
 * MissionSuccess and Fail both refuse once it reads Success or Fail, so the first outcome stands.
 * A win goes from CheckAllKill through MissionSuccess and, after a delay, to GameClear, which pays
 * the reward, saves progress and opens a success screen. A loss comes straight from an event, from
 * the game-over timer or from a staged kill, and ends in Fail, which opens the fail screen at
 * once. The hit angle, blood, decal and muzzle effects serve those staged kills and the graphs.
 */
#include "mission/MissionFlow_End.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/Actor.h"
#include "actors/GetHitAnimation.h"
#include "core/GameDefine.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/physics/Decals.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/time/Timers.h"
#include "mission/AdsMediation.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/GameEffectManager.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "net/PlatformServices.h"
#include "player/EffectLayers.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "screens/MissionDialogs.h"
#include "screens/MissionScreens.h"

ENGINE_REGISTER_COMPONENT(MissionFlow_End)

ENGINE_GRAPH_OPERATION(MissionFlow_End, "CheckAllKill", &MissionFlow_End::CheckAllKill)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "GameOverTimer", &MissionFlow_End::GameOverTimer)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "GameOverTimer_KillCitizen",
                       &MissionFlow_End::GameOverTimer_KillCitizen)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "KillCitizen",
                       [](MissionFlow_End& self, Actor* shootOne, Actor* hitOne) {
                           // KillCitizen is overloaded, so its bare address would be ambiguous;
                           // two lambdas register one form each under the same name.
                           self.KillCitizen(shootOne, hitOne);
                       })
ENGINE_GRAPH_OPERATION(MissionFlow_End, "KillCitizen", [](MissionFlow_End& self) { self.KillCitizen(); })
ENGINE_GRAPH_OPERATION(MissionFlow_End, "KillPolice", &MissionFlow_End::KillPolice)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "TargetRunAway", &MissionFlow_End::TargetRunAway)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "PlayerDead", &MissionFlow_End::PlayerDead)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "DrawHitDecal", &MissionFlow_End::DrawHitDecal)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "CheckMissionClear", &MissionFlow_End::CheckMissionClear)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "CalcHitAngleX", &MissionFlow_End::CalcHitAngleX)
ENGINE_GRAPH_OPERATION(MissionFlow_End, "SetFireEffect", &MissionFlow_End::SetFireEffect)

namespace {

using MT = GameDefine::MissionType;
using State = GameDefine::GamePlayState;

MainCore* Core() { return MainCore::Instance(); }
UserSecureDataManager* Progress() { return Core() ? Core()->userSecureDataManager : nullptr; }

// A null mission counts as undecided, so callers that go on to use the mission test the pointer
// themselves.
bool Decided(const Mission_X* m) {
    return m && (m->currentGamePlayState == State::Fail || m->currentGamePlayState == State::Success);
}

// Entry `index` of a balance array of decimal texts; -1 when absent.
int BalanceArrayAt(const std::string& key, int index) {
    BalanceDataManager_v2* balance = Core() ? Core()->balanceDataManager_v2 : nullptr;
    auto text = balance ? balance->GetData(key) : std::nullopt;
    if (!text) return -1;
    // With exceptions turned off, bad JSON gives a discarded value that is not an array, and so
    // ends as -1 below.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_array() || index < 0 || static_cast<size_t>(index) >= j.size()) return -1;
    const auto& v = j[static_cast<size_t>(index)];
    if (v.is_number_integer()) return v.get<int>();
    // Entries may be numbers or decimal texts: in ["12", 15] index 0 gives 12 and index 1 gives
    // 15. std::stoi throws on text without a leading number or out of int range, and the empty
    // catch lets that fall through to -1.
    if (v.is_string()) {
        try {
            return std::stoi(v.get<std::string>());
        } catch (...) {
        }
    }
    return -1;
}

int BalanceInt(const std::string& key, int fallback) {
    BalanceDataManager_v2* balance = Core() ? Core()->balanceDataManager_v2 : nullptr;
    return balance ? balance->GetData(key, fallback) : fallback;
}

// Called from Fail alone; a win leaves the look control on.
void DisableLook(Mission_X* m) {
    Player* player = m ? m->player.Get() : nullptr;
    if (player && player->playerRotationController) player->playerRotationController->SetEnabled(false);
}

}  // namespace

// The cause is written only for a failure, so the value a success passes in is dropped.
void MissionFlow_End::EmitResult(const Mission_X* m, State state, int reason, FailCause cause) {
    nlohmann::json fields = {{"state", GameDefine::ToString(state)}, {"reason", reason}};
    if (state == State::Fail) fields["cause"] = FailCauseName(cause);
    std::string line = "mission result: " + GameDefine::ToString(state);
    if (m) line += " in " + m->GetGameObject()->Name();
    engine::EventLog::Emit("mission_result", fields, line);
}

namespace {

// The rotation whose forward (+z) runs along `dir`.
glm::quat LookAlong(const glm::vec3& dir) {
    // `dir` must have unit length. Close to straight up or down, the cross product with the y axis
    // shrinks to nothing and could not be normalized, so z serves as up there. For dir (0, 0, 1)
    // right comes out as (1, 0, 0) and the result is the identity.
    const glm::vec3 up = std::fabs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    return glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
}

std::string ActorText(const Actor* a) {
    if (!a) return "null";
    return a->GetGameObject()->Name() + " (" + GameDefine::ToString(a->actorID) + ")";
}

}  // namespace

void MissionFlow_End::Describe(engine::FieldSet<MissionFlow_End>& f) {
    f.Field("CheckAllKill_ClearDelayTime", &MissionFlow_End::CheckAllKill_ClearDelayTime)
        .Field("personList", &MissionFlow_End::personList)
        .Field("hitDecal", &MissionFlow_End::hitDecal)
        .Field("hitDecalSize", &MissionFlow_End::hitDecalSize);
}

// The shot and blast effects of the mission's first frames already go on their own layers.
void MissionFlow_End::Awake() { RegisterProjectLayers(); }

void MissionFlow_End::OnDestroy() {
    // The timers end with the mission scene.
    clearTimer.Dispose();
    gameOverTimerDispose.Dispose();
}

// True while the mission is still open, and also when there is no mission; it does not mean that
// the mission was won.
bool MissionFlow_End::CheckMissionClear() const { return !Decided(Mission_X::Instance()); }

// Call this once for each kill, not as a poll: in the panel-counted modes every call on an open
// mission takes one off the count. In the list modes it only reads.
void MissionFlow_End::CheckAllKill() {
    GameUtils::Log("MissionFlow_End / CheckAllKill()");
    Mission_X* m = Mission_X::Instance();
    if (!m || Decided(m)) return;

    switch (m->missionType) {
        case MT::Normal:
        case MT::Special:
        case MT::Wanted:
            // A slot whose actor is gone does not hold the mission open, so an empty list counts
            // as all dead.
            for (const auto& person : personList)
                if (const Actor* a = person.Get(); a && a->isLive) return;
            break;
        case MT::PrisonEscape:
        case MT::MultiKill:
            // The mode panel counts the target down; the mission is won once none is left.
            if (ControlUI* hud = m->controlUI.Get())
                if (ControlUI_ModeUI* mode = hud->controlUI_ModeUI.Get()) {
                    if (m->missionType == MT::PrisonEscape) mode->MinusInmatesLeft();
                    else mode->MinusTargetsLeft();
                }
            // A missing count is not a zero: without a counter to read the mission stays open.
            // Going from 2 to 1 returns here, from 1 to 0 goes on to the win.
            if (const int32_t* left = ControlUI_ModeUI::TargetsLeft(); !left || *left > 0) return;
            break;
        default:
            // The range decides elsewhere.
            return;
    }

    Player* player = m->player.Get();
    PlayerShootController* shoot = player ? player->playerShootController : nullptr;
    if (shoot) {
        // A flag that is already up ends the call before the win and the clear timer. Without a
        // rig there is no flag to raise and the win goes ahead.
        if (shoot->LastShot) return;
        // The shot being resolved is the final one: the rig rides it.
        shoot->LastShot = true;
    }
    // The outcome is fixed now, though reward and screen wait for the timer below; a failure
    // reported during that wait is refused by the latch.
    MissionSuccess();

    clearTimer.Dispose();
    engine::Ref<MissionFlow_End> self(this);
    // The callback looks up this object and the mission again, since either may be gone when the
    // delay ends.
    clearTimer = engine::Timers::After(CheckAllKill_ClearDelayTime, [self] {
        MissionFlow_End* end = self.Get();
        Mission_X* mission = Mission_X::Instance();
        if (!end || !mission) return;
        const MT type = mission->missionType;
        // These three modes get a success mark for the chapter. It is set before GameClear takes
        // its snapshot, so a refused write there does not take it back.
        if (type == MT::Wanted || type == MT::PrisonEscape || type == MT::MultiKill)
            if (UserSecureDataManager* progress = Progress())
                progress->SetPlayStateModeProgressData(mission->chapter, type, State::Success);
        end->GameClear();
    });
}

void MissionFlow_End::MissionSuccess() {
    Mission_X* m = Mission_X::Instance();
    if (!m || Decided(m)) return;
    // Set before the timer is dropped and the event goes out, so whatever reacts to the event
    // already sees a decided mission.
    m->currentGamePlayState = State::Success;
    // A pending game-over no longer fires.
    gameOverTimerDispose.Dispose();
    EmitResult(m, State::Success, 0, FailCause::Reason);
}

void MissionFlow_End::StartGameOverTimer(double t, bool killCitizen) {
    // Only one game-over can be pending: a timer of 5 restarted after 3 seconds with t = 4 fires
    // at second 7, not at 5.
    gameOverTimerDispose.Dispose();
    engine::Ref<MissionFlow_End> self(this);
    gameOverTimerDispose = engine::Timers::After(t, [self, killCitizen] {
        // No test for a decided mission is needed here, as Fail and PlayerDead make their own.
        MissionFlow_End* end = self.Get();
        if (!end) return;
        // The timer stands for a shot the player did not stop: the screen names it, not a bystander.
        if (killCitizen) {
            GameUtils::Log("KillCitizen()");
            end->Fail(1, "KillCitizen", FailCause::HostageShot);
        } else {
            end->PlayerDead();
        }
    });
}

void MissionFlow_End::GameOverTimer(double t) {
    GameUtils::Log("GameOverTimer() / " + std::to_string(t));
    StartGameOverTimer(t, false);
}

void MissionFlow_End::GameOverTimer_KillCitizen(double t) {
    GameUtils::Log("GameOverTimer_KillCitizen() / " + std::to_string(t));
    StartGameOverTimer(t, true);
}

// Returns true only for the call that decides the mission; later calls, or one without a mission,
// change nothing and return false. `cause` goes to the text log alone, while `shown` goes to the
// event and the fail screen.
bool MissionFlow_End::Fail(int reason, const std::string& cause, FailCause shown) {
    Mission_X* m = Mission_X::Instance();
    if (!m || Decided(m)) return false;
    // The latch closes before the screen opens, so nothing the screen sets off can fail the
    // mission a second time.
    m->currentGamePlayState = State::Fail;
    DisableLook(m);
    GameUtils::Log("MissionFlow_End / Fail / " + cause);
    EmitResult(m, State::Fail, reason, shown);
    if (UI_MissionResultFailMenu* screen = m->ui_MissionResultFailMenu.Get()) screen->Show(reason, shown);
    return true;
}

void MissionFlow_End::KillCitizen() {
    GameUtils::Log("KillCitizen()");
    Fail(1, "KillCitizen", FailCause::Reason);
}

// The one failure here that passes reason 2; the others pass 1.
void MissionFlow_End::TargetRunAway() {
    GameUtils::Log("TargetRunAway()");
    Fail(2, "TargetRunAway", FailCause::Reason);
}

void MissionFlow_End::PlayerDead() {
    GameUtils::Log("PlayerDead()");
    // The notice has to come before Fail, which decides the mission and would make this test skip
    // it. The same test keeps a late call after a win from showing the Dead notice.
    if (Mission_X* m = Mission_X::Instance(); m && !Decided(m))
        if (ControlUI* hud = m->controlUI.Get()) hud->SetDangerNotice(ControlUI::DangerNoticeType::Dead);
    Fail(1, "PlayerDead", FailCause::PlayerShot);
}

void MissionFlow_End::KillCitizen(Actor* shootOne, Actor* hitOne) { ShowKillBy(shootOne, hitOne, true); }

// Staged like a citizen's death, but it does not fail the mission.
void MissionFlow_End::KillPolice(Actor* shootOne, Actor* hitOne) { ShowKillBy(shootOne, hitOne, false); }

// Stages a kill made by another actor. The order matters: positions and angle are read while the
// victim still stands, the animation uses that angle, the death handling follows, and the failure
// comes last.
void MissionFlow_End::ShowKillBy(Actor* shootOne, Actor* hitOne, bool citizen) {
    Mission_X* m = Mission_X::Instance();
    if (!m || Decided(m) || !hitOne) return;
    GameUtils::Log("Kill by " + ActorText(shootOne));
    const glm::vec3 victim = hitOne->GetTransform().Position();
    // Without a known shooter the victim's own position stands in, so the angle is worked out from
    // two equal points.
    const glm::vec3 shooter = shootOne ? shootOne->GetTransform().Position() : victim;
    // The result is used through the getHitAngleX field, so this must run before
    // PlayDeathAnimation.
    CalcHitAngleX(hitOne, victim, shooter);
    if (GameSoundManager* sound = Core() ? Core()->gameSoundManager : nullptr)
        sound->Play_ES_InGame_Fire_By_Target();

    // Animation and blood before the victim's death handling, which may raise its end-flow event.
    if (GetHitAnimation* anim = hitOne->GetComponent<GetHitAnimation>())
        anim->PlayDeathAnimation(getHitAngleX, hitOne->actorHitCheck ? hitOne->actorHitCheck->RandomDeathHitAngleY() : 1.0f, "Death");

    // Stays null when the pool is missing or has nothing to give; the death then goes on without
    // blood.
    engine::GameObject* blood = nullptr;
    if (engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager")) {
        blood = pool->Spawn("Blood000");
        if (blood) GameUtils::SetLayerRecursively(blood, ProjectLayer("DynamicObjects"));
        GameEffectManager::ReturnWhenPlayed(blood);
    }

    // A civilian's own death handling runs (and raises its end-flow event); a police officer is only
    // marked dead.
    if (citizen)
        hitOne->Dead();
    else
        hitOne->SetPersonActionType(GameDefine::ActorActionType::Dead);

    if (blood) {
        blood->GetTransform().SetParent(&hitOne->GetTransform());
        // Uses the position read before the death handling: a victim at (4, 0, 3) gets the blood
        // at (4, 1.5, 3).
        blood->GetTransform().SetPosition(victim + glm::vec3(0.0f, 1.5f, 0.0f));
        blood->GetTransform().SetLocalScale(glm::vec3(1.5f));
        blood->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }

    // The side comes from the world origin, not the shooter: the decal is projected from the victim's
    // far side, looking back towards the origin.
    const glm::vec3 n = glm::length(victim) < 1e-5f ? glm::vec3(0, 0, 1) : glm::normalize(victim);
    // For a victim at (3, 0, 4) the length is 5 and n is (0.6, 0, 0.8), so the spot is (3.6, 0,
    // 4.8) and the projection runs along (-0.6, 0, -0.8). A victim almost at the origin has no
    // direction to normalize, and +z is used.
    const glm::vec3 spot = victim + n;
    // The rig's decal (the language's choice); a scene without a rig paints its own.
    if (PlayerDecalController* decals = m->player ? m->player->playerDecalController : nullptr)
        decals->DrawHitDecal(hitOne->GetGameObject(), spot, LookAlong(-n));
    else if (!hitDecal.empty())
        engine::DecalPainter::Paint(hitOne->GetGameObject(), spot, LookAlong(-n), hitDecal, hitDecalSize);

    // If the victim's own death event has already decided the mission, this call is refused and
    // the first result stands.
    if (citizen) Fail(1, "KillCitizenBy", FailCause::Reason);
}

float MissionFlow_End::CalcHitAngleX(Actor* target, const glm::vec3& hitPoint,
                                     const glm::vec3& weaponPosition) {
    // Without a target the angle of the last call is kept and returned.
    if (!target) return getHitAngleX;
    getHitAngleX = ActorHitCheck::HitAngleX(target->GetTransform().Forward(), hitPoint, weaponPosition);
    return getHitAngleX;
}

// Spawns the effect at the shooter, turned towards the target, and returns it to the pool after a
// second.
void MissionFlow_End::SetFireEffect(engine::Transform* shootOne, engine::Transform* hitOne) {
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    if (!pool || !shootOne || !hitOne) return;
    engine::GameObject* fire = pool->Spawn("AssaultFire");
    if (!fire) return;
    GameUtils::SetLayerRecursively(fire, ProjectLayer("DynamicObjects"));
    // Detached, so that the fire stays where the shot was made when the shooter moves on.
    fire->GetTransform().SetParent(nullptr);
    fire->GetTransform().SetPosition(shootOne->Position());
    fire->GetTransform().LookAt(hitOne->Position(), glm::vec3(0, 1, 0));
    engine::Ref<engine::GameObject> ref(fire);
    // The timer goes to the component's Disposables instead of a field of its own, so several
    // fires can run side by side.
    Disposables().Add(engine::Timers::After(1.0, [ref] {
        engine::GameObject* go = ref.Get();
        engine::SpawnPool* p = engine::PoolManager::Get("GamePoolManager");
        // In that second the object may have been destroyed or already returned, so both are
        // checked before it is despawned.
        if (go && p && p->IsSpawned(go)) p->Despawn(go);
    }));
}

void MissionFlow_End::DrawHitDecal(engine::GameObject* target, const glm::vec3& spotPosition,
                                   const glm::quat& spotRotation) {
    // Paints only while the mission is open; an empty hitDecal means there is nothing to paint.
    if (!CheckMissionClear() || !target || hitDecal.empty()) return;
    engine::DecalPainter::Paint(target, spotPosition, spotRotation, hitDecal, hitDecalSize);
}

// Pays and records a win in a fixed order: open the group, take the snapshot, pay, count, move
// stages and chapters, close. A progress change that must stand or fall with the reward belongs
// between the snapshot and Close.
void MissionFlow_End::GameClear() {
    GameUtils::Log("GameClear ()");
    clearTimer.Dispose();
    Mission_X* m = Mission_X::Instance();
    UserSecureDataManager* progress = Progress();
    // Without the progress store nothing is paid and no screen opens. A non-null store also proves
    // that MainCore exists, which is why Core() is used without a test further down.
    if (!m || !progress) return;
    // The reward and the clear reach the disk in one write: a kill in between must neither lose the clear
    // of paid coins nor leave the first-clear reward to be paid again.
    UserSecureDataManager::CommitGroup oneWrite(progress);
    progress->Commit();
    // When the disk refuses the write, the clear is taken back whole, so nothing shows as paid that is not.
    const engine::SaveFile::Table before = progress->Store().Snapshot();

    MissionReward* reward = m->missionReward.Get();
    // HoldLines comes before the payment and Announce after Close, so what is announced can depend
    // on whether the write was stored.
    if (reward) reward->HoldLines();
    if (reward && reward->GetClearReward) reward->GetClearReward();

    const Mission_ResultData& r = m->missionResultData;
    progress->SetMissionClearCount(m->missionType, 1);
    progress->SetKillEnemyCount(GameDefine::KillType::Total, r.kill);
    GameUtils::Log("killCount : " + std::to_string(r.kill));
    progress->SetKillEnemyCount(GameDefine::KillType::HeadShot, r.headShotCount);
    GameUtils::Log("headShotCountCount : " + std::to_string(r.headShotCount));
    progress->SetAccuracyRate(GameDefine::AccuracyType::Hit, r.hit);
    progress->SetAccuracyRate(GameDefine::AccuracyType::Miss, r.miss);

    // The hook may be unset, so it is tested along with the manager. Double and triple kills are
    // reported only here; the progress calls above do not take them.
    if (AchievementManager* ach = Core()->achievementManager; ach && ach->KillAchievementAction) {
        ach->KillAchievementAction(GameDefine::KillType::HeadShot, r.headShotCount);
        ach->KillAchievementAction(GameDefine::KillType::DoubleKill, r.doubleKillCount);
        ach->KillAchievementAction(GameDefine::KillType::TripleKill, r.tripleKillCount);
    }

    const int chapter = m->chapter;
    const int level = m->level;
    const MT type = m->missionType;
    // Levels count from 0, so the last one is count - 1. A missing count is -1, and the
    // comparisons with level below then fail for level 0 and up.
    const int normalCount = BalanceArrayAt("Mode0_Count", chapter);
    const int specialCount = BalanceArrayAt("Mode1_Count", chapter);

    // Only a new best moves anything: replaying level 3 with 5 stored changes neither the best
    // stage nor the selected level.
    if (progress->GetUserMaxStage(type, chapter) < level) {
        progress->SetUserMaxStage(type, chapter, level);
        // The selected level moves on unless this was the last one: with a normalCount of 10,
        // level 8 advances it and level 9 does not.
        if ((type == MT::Normal && level < normalCount - 1) ||
            (type == MT::Special && level < specialCount - 1)) {
            if (GameDataManager* settings = Core()->gameDataManager)
                settings->SetLastSelectLevel(chapter, type, settings->GetLastSelectLevel(chapter, type) + 1);
        }
    }

    if (type == MT::Special) {
        // Reads the best stage just stored above, so this block has to follow that write. With a
        // specialCount of 5 the chapter closes once stage 4 is stored, and the first test keeps a
        // replay from closing it again.
        if (progress->GetMaxClearChapter(MT::Special) < chapter &&
            progress->GetUserMaxStage(MT::Special, chapter) == specialCount - 1) {
            progress->SetMaxClearChapter(MT::Special, chapter);
            if (AchievementManager* ach = Core()->achievementManager; ach && ach->ChapterAchievementAction)
                ach->ChapterAchievementAction(chapter);
            GameUtils::Log("MissionFlow_End / StageClear()");
            // The unlock is prepared only if a next chapter exists, no Special stage is stored for
            // it and there is a reward to carry the action. The fallback of 0 means that no
            // chapter follows when the balance data is absent.
            if (chapter + 1 <= BalanceInt("ChapterMax", 0) &&
                progress->GetUserMaxStage(MT::Special, chapter + 1) < 0 && reward) {
                engine::Ref<Mission_X> mission(m);
                // Only stored here, not run. It holds a Ref, so a call after the mission is gone
                // opens nothing.
                reward->newCityUnlockAction = [mission] {
                    if (Mission_X* mm = mission.Get())
                        if (UI_PopUp_NewCityUnlock* dialog = mm->ui_PopUp_NewCityUnlock.Get())
                            dialog->Show_PopUp_NewCityUnlock();
                };
            }
        }
    } else if (type == MT::Normal) {
        // The same closing test as for Special, but with no achievement and no city unlock.
        if (progress->GetMaxClearChapter(MT::Normal) < chapter &&
            progress->GetUserMaxStage(MT::Normal, chapter) == normalCount - 1)
            progress->SetMaxClearChapter(MT::Normal, chapter);
    }

    const bool stored = oneWrite.Close();
    // Restored before the announcement and the screens, so whatever they read from the store is
    // already rolled back.
    if (!stored) progress->Store().Restore(before);
    if (reward) reward->Announce(stored);

    // The other modes go straight to the first success screen, without the double-gold question.
    if (type != MT::Normal && type != MT::Special) {
        if (UI_MissionResultSuccessMenu_1* screen = m->ui_MissionResultSuccessMenu_1.Get()) screen->Show();
        return;
    }
    AdsMediation* ads = Core()->adsMediation;
    const bool offer = ads && ads->DoubleGoldCheck();
    // The second screen needs the ad check to pass and a reward that is not a first one. If the
    // scene has no such screen, control falls through to the first screen, so the win still gets a
    // result.
    if (offer && reward && !reward->firstReward) {
        if (UI_MissionResultSuccessMenu_2* screen = m->ui_MissionResultSuccessMenu_2.Get()) {
            screen->Show();
            return;
        }
    }
    if (UI_MissionResultSuccessMenu_1* screen = m->ui_MissionResultSuccessMenu_1.Get()) screen->Show();
}
