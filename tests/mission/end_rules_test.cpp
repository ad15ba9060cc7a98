// The end of the first mission as the end-flow graph and the dying target drive it: the first decision
// wins, the clear follows one second of game time after success and pays into the progress store, and
// the failure screen names its reason.
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/core/Engine.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Decals.h"
#include "engine/pool/Pool.h"
#include "engine/storage/SaveFile.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "mission/GameTimeManager.h"
#include "mission/MissionFlow_End.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "net/PlatformServices.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "screens/MissionScreens.h"
#include "tests/core/BootFixture.h"

namespace {

// Plays the end of the first mission through its end-flow component, either directly, by graph
// operation or by scene event, and checks the result in four places: the mission state, the result
// screens, the progress store and the event log. A success schedules the clear one second of game
// time later, and that clear records the stage, pays the reward and opens the success screen; a
// failure shows its screen at once. Some tests install a save-file fault hook to stop or refuse
// writes. Time passes only when a test steps frames of this fixed length or waits with StepUntil.
constexpr float kFrame = 1.0f / 30.0f;

// Holds a started, undecided mission with its end flow, its target and the progress store. The
// pointers belong to the loaded scene and the running core, so a test that loops over cases calls
// TearDown() and SetUp() to get a new mission and new pointers together.
class EndRulesTest : public BootFixture {
  protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(LoadMissionForChecks("Mission_00_Normal_000"));
        // The mission object exists before its start has run; waiting for the first start step
        // keeps the lookups below from coming too early.
        ASSERT_TRUE(
            StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ASSERT_NE(m->B_MissionFlows_End.Get(), nullptr);
        engine::GameObject* boss = engine::GameObject::Find("Target_Boss");
        ASSERT_NE(boss, nullptr);
        target = boss->GetComponent<Actor>();
        ASSERT_NE(target, nullptr);
        end = m->B_MissionFlows_End->GetComponent<MissionFlow_End>();
        ASSERT_NE(end, nullptr);
        progress = MainCore::Instance()->userSecureDataManager;
    }

    static void StepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame. As a float, kFrame is slightly more than 1/30,
        // so 0.9 / kFrame comes out just under 27 and a plain cast would step 26 frames.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i)
            engine::Engine::Step(kFrame);
    }

    // The target dies as its death handling reports it.
    void KillTarget() {
        // The flag goes down before the check, so that CheckAllKill already finds this target
        // dead.
        target->isLive = false;
        end->CheckAllKill();
    }

    // The fields of each logged decision, oldest first. A size of 1 is how the tests show that
    // later calls decided nothing.
    static std::vector<nlohmann::json> Results() {
        std::vector<nlohmann::json> out;
        for (const auto& e : engine::EventLog::Find("mission_result")) out.push_back(e.fields);
        return out;
    }

    bool SuccessShown() const { return m->ui_MissionResultSuccessMenu_1->GetGameObject()->ActiveSelf(); }
    bool FailShown() const { return m->ui_MissionResultFailMenu->GetGameObject()->ActiveSelf(); }
    int64_t Coins() const { return std::stoll(CurrencyUtils::GetCountToString(progress->GetCoin())); }

    Mission_X* m = nullptr;
    MissionFlow_End* end = nullptr;
    Actor* target = nullptr;
    UserSecureDataManager* progress = nullptr;
};

TEST_F(EndRulesTest, SuccessCancelsThePendingGameOverAndTheClearFollowsOneSecondLater) {
    // A game over due in 3 seconds, of which one passes before the target dies.
    end->GameOverTimer(3.0);
    StepSeconds(1.0);
    // The shot statistics the clear carries into the store: below they come out as 1 kill, 1 head
    // shot, 2 hits and 1 miss.
    m->missionResultData = {1, 0, 0, 2, 1, 1};
    // Taken before the kill, so that the difference later is exactly what the clear paid.
    const int64_t coinsBefore = Coins();
    KillTarget();
    EXPECT_EQ(m->currentGamePlayState, GameDefine::GamePlayState::Success);
    EXPECT_TRUE(m->player->playerShootController->LastShot);
    // CheckMissionClear answers true while the mission is still open, so false here means that it
    // has been decided.
    EXPECT_FALSE(end->CheckMissionClear());

    // 0.9 s is short of the clear's one second and the next 0.2 s go past it. Until then nothing
    // is recorded: -1 stands for no cleared stage.
    StepSeconds(0.9);
    EXPECT_FALSE(SuccessShown());
    EXPECT_EQ(progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0), -1);
    StepSeconds(0.2);
    EXPECT_TRUE(SuccessShown());
    EXPECT_EQ(progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0), 0);
    EXPECT_GT(Coins(), coinsBefore);
    EXPECT_EQ(progress->GetMissionClearCount(GameDefine::MissionType::Normal), 1);
    EXPECT_EQ(progress->GetKillEnemyCount(GameDefine::KillType::Total), 1);
    EXPECT_EQ(progress->GetKillEnemyCount(GameDefine::KillType::HeadShot), 1);
    EXPECT_EQ(progress->GetAccuracyRate(GameDefine::AccuracyType::Hit), 2);
    EXPECT_EQ(progress->GetAccuracyRate(GameDefine::AccuracyType::Miss), 1);
    // ASSERT rather than EXPECT, as the comparison below makes sense for a single payment.
    ASSERT_EQ(engine::EventLog::Find("reward").size(), 1u);
    // The screen's total is what was paid.
    EXPECT_EQ(std::stoll(m->ui_MissionResultSuccessMenu_1->HeadShotReward_Total->GetText()),
              Coins() - coinsBefore);
    EXPECT_FALSE(m->ui_MissionResultSuccessMenu_1->SuccessText->GetText().empty());

    // The game-over time passes: nothing more happens.
    StepSeconds(3.0);
    // By now 1.0 + 0.9 + 0.2 + 3.0 = 5.1 s have gone by since the 3-second timer was set, so it
    // would have fired if success had not cancelled it.
    EXPECT_FALSE(FailShown());
    ASSERT_EQ(Results().size(), 1u);
    EXPECT_EQ(Results()[0].value("state", ""), "Success");
    EXPECT_EQ(engine::EventLog::Find("reward").size(), 1u);
}

TEST_F(EndRulesTest, AKillDuringTheClearNeverPaysTwiceAndNeverLosesTheClear) {
    // On the disk after a kill: the stage's clear mark and the coins, as the next start would read them.
    auto onDisk = [&] {
        // Opens the file afresh instead of asking the running store, whose image in memory may
        // hold values that were never written.
        const auto file = engine::SaveFile::Open(folder.string(), UserSecureDataManager::kSavePath);
        // A missing entry reads as -1 or as an empty text, so a disk without a clear still gives a
        // pair that can be compared.
        return std::make_pair(file.Load("USD_UserMaxStage_Normal_0").value_or("-1"),
                              file.Load("USD_UserCoin").value_or(""));
    };
    // Writes the starting state out, so that `before` describes a real file.
    ASSERT_TRUE(progress->Store().Commit());
    const auto before = onDisk();
    // A clear with nothing in the way: what a whole success leaves on the disk.
    m->missionResultData = {1, 0, 0, 2, 1, 1};
    KillTarget();
    StepSeconds(1.2);
    ASSERT_TRUE(SuccessShown());
    // The reference for a complete clear. The two asserts make sure it differs from `before` in
    // both parts, or the either-or check at the end would prove little.
    const auto whole = onDisk();
    ASSERT_EQ(whole.first, "0");
    ASSERT_NE(whole.second, before.second);

    // The process dies after `writes` writes of the store have reached the disk: nothing later does.
    for (int writes = 0; writes < 6; ++writes) {
        SCOPED_TRACE("killed after " + std::to_string(writes) + " writes");
        // Each round needs a mission that is not decided yet and a store without the clear of the
        // round before.
        TearDown();
        SetUp();
        // Done before the hook is installed, so this write is not counted among those of the
        // clear.
        ASSERT_TRUE(progress->Store().Commit());
        const std::string store = folder.string() + "/" + UserSecureDataManager::kSavePath;
        int done = 0;
        bool dead = false;
        engine::SaveFile::SetFaultHook([&](engine::SaveFile::FaultPoint p, const std::string& path) {
            // The rename is the moment a new store file takes its place, so renames of this path
            // count as writes. With writes = 2, renames one and two pass and the third sets
            // `dead`; from then on the hook reports a fault at each point it is asked about, for
            // other paths too.
            if (!dead && p == engine::SaveFile::FaultPoint::Rename && path == store) dead = ++done > writes;
            return dead;
        });
        m->missionResultData = {1, 0, 0, 2, 1, 1};
        KillTarget();
        StepSeconds(1.2);
        // The hook refers to locals of this round, so it has to go before they do, and before the
        // disk is read.
        engine::SaveFile::SetFaultHook(nullptr);
        const auto after = onDisk();
        // Either the stage mark and the coins are both there or neither is. A mark without coins,
        // or coins without a mark, matches neither pair.
        EXPECT_TRUE(after == before || after == whole)
            << "stage " << after.first << ", coins " << after.second;
    }
}

// The coins on the disk after a clear, as the next start reads them ("" when none are stored).
std::string CoinsOnDisk(const std::filesystem::path& folder) {
    return engine::SaveFile::Open(folder.string(), UserSecureDataManager::kSavePath).Load("USD_UserCoin").value_or("");
}

// Reads the first number of a stored amount, which is a JSON array of groups. It is the whole
// amount only while that has a single group.
int64_t FirstGroup(const std::string& stored) {
    // The false turns parse exceptions off: unreadable text, the empty one included, gives a value
    // that is no array and so ends in -1.
    const nlohmann::json groups = nlohmann::json::parse(stored, nullptr, false);
    return groups.is_array() && !groups.empty() && groups[0].is_number_integer() ? groups[0].get<int64_t>() : -1;
}

// A stored coin amount that cannot be read: the clear's coins replace it, and the screen shows what the disk
// holds. (Every coin write used to be refused while the lines and the screen showed the reward as paid.)
TEST_F(EndRulesTest, ADamagedCoinAmountIsReplacedByTheClearsCoins) {
    // Valid JSON, but the second group is a text, so the amount as a whole cannot be read.
    progress->SetData("UserCoin", std::string(R"([1155,"a"])"));
    ASSERT_TRUE(progress->Store().Commit());
    m->missionResultData = {1, 0, 0, 2, 1, 1};
    KillTarget();
    StepSeconds(1.2);
    ASSERT_TRUE(SuccessShown());
    EXPECT_EQ(progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0), 0);
    const int64_t total = std::stoll(m->ui_MissionResultSuccessMenu_1->HeadShotReward_Total->GetText());
    // Rules out a match on zero: the clear has to have paid something.
    EXPECT_GT(total, 0);
    // Coins from zero: what the screen shows is what was stored.
    EXPECT_EQ(FirstGroup(CoinsOnDisk(folder)), total);
    const auto steps = engine::EventLog::Find("reward_step");
    ASSERT_FALSE(steps.empty());
    // The running total in the last reward line has to agree with the screen and with the disk.
    EXPECT_EQ(steps.back().fields.value("total", ""), std::to_string(total));
    EXPECT_TRUE(engine::EventLog::Find("reward_unsaved").empty());
}

// The disk refuses the clear's write: nothing shows as paid, and nothing of the clear stays to be written
// later. (The lines and the screen used to show coins that never reached the disk.)
TEST_F(EndRulesTest, AClearTheDiskRefusesIsNotShownAsPaid) {
    ASSERT_TRUE(progress->Store().Commit());
    // The disk and the store's image in memory are noted separately, because the refused clear
    // must leave both as they were.
    const std::string coinsBefore = CoinsOnDisk(folder);
    const int64_t inStore = Coins();
    const std::string store = folder.string() + "/" + UserSecureDataManager::kSavePath;
    engine::SaveFile::SetFaultHook([&](engine::SaveFile::FaultPoint p, const std::string& path) {
        // A prefix test, not an equality: it also catches a file written beside the store under
        // the same name with an ending added.
        return p == engine::SaveFile::FaultPoint::Write && path.rfind(store, 0) == 0;
    });
    m->missionResultData = {1, 0, 0, 2, 1, 1};
    KillTarget();
    StepSeconds(1.2);
    engine::SaveFile::SetFaultHook(nullptr);
    // The mission is still won and its screen opens; just the payment is missing, so the total
    // reads 0.
    ASSERT_TRUE(SuccessShown());
    EXPECT_EQ(m->ui_MissionResultSuccessMenu_1->HeadShotReward_Total->GetText(), "0");
    EXPECT_TRUE(engine::EventLog::Find("reward_step").empty());
    EXPECT_TRUE(engine::EventLog::Find("reward").empty());
    // The refusal leaves a single line of its own in place of the reward lines.
    EXPECT_EQ(engine::EventLog::Find("reward_unsaved").size(), 1u);
    // No level-up may be announced for experience that was not stored.
    EXPECT_FALSE(m->missionReward->levelUPAction);
    // Neither the disk nor the store's image holds the clear: a later write cannot pay it after all.
    EXPECT_EQ(CoinsOnDisk(folder), coinsBefore);
    EXPECT_EQ(Coins(), inStore);
    EXPECT_EQ(progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0), -1);
    // The hook is gone, so this write succeeds. If the clear were still waiting in the image, it
    // would reach the disk here.
    ASSERT_TRUE(progress->Store().Commit());
    EXPECT_EQ(CoinsOnDisk(folder), coinsBefore);
}

TEST_F(EndRulesTest, ALevelUpInAMissionOpenedWithoutTheBootRefillsTheEnergy) {
    // Opened straight away, as the runner's --mission does: the data loader never ran.
    progress->SetUserEnergy(3);
    progress->SetUserXp(99);  // one short of level 2
    ASSERT_EQ(progress->GetUserLevel(), 1);
    KillTarget();
    StepSeconds(1.2);
    ASSERT_GT(progress->GetUserLevel(), 1);
    // The refill goes to the premium maximum of the balance data, where 0 is the fallback for a
    // missing entry. The check against 3 below keeps that fallback from passing as a refill.
    EXPECT_EQ(progress->GetUserEnergy(), MainCore::Instance()->balanceDataManager_v2->GetData("Energy_PremiumMax", 0));
    EXPECT_GT(progress->GetUserEnergy(), 3);
}

TEST_F(EndRulesTest, ClearWaitsWhileGameTimeStands) {
    KillTarget();
    // With the scale at 0 the frames still run but game time does not, so 5 seconds of stepping
    // use up nothing of the clear's second.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_FALSE(SuccessShown());
    engine::Time::SetTimeScale(1.0f);
    // The full second is still to go after the pause: 0.9 s is not enough, 1.1 s is.
    StepSeconds(0.9);
    EXPECT_FALSE(SuccessShown());
    StepSeconds(0.2);
    EXPECT_TRUE(SuccessShown());
}

TEST_F(EndRulesTest, CivilianKillAfterSuccessChangesNothing) {
    KillTarget();
    // Halfway between the success and its clear, when a late event could still do harm.
    StepSeconds(0.5);
    end->KillCitizen();
    // The call reports success because the operation exists and ran; that it changed nothing shows
    // in the state below.
    EXPECT_TRUE(
        engine::GraphOperations::Call(m->B_MissionFlows_End.Get(), "MissionFlow_End.TargetRunAway", {}));
    EXPECT_EQ(m->currentGamePlayState, GameDefine::GamePlayState::Success);
    // 0.5 + 0.6 = 1.1 s after the kill: the clear came on time in spite of both calls.
    StepSeconds(0.6);
    EXPECT_TRUE(SuccessShown());
    EXPECT_FALSE(FailShown());
    EXPECT_EQ(Results().size(), 1u);
}

// Reason 1 covers an innocent's death, the player's and the hostage's: the screen and its line name the
// one that happened (the player shot by a sniper read "an innocent died", the line "(reason 1)").
TEST_F(EndRulesTest, FailuresShowTheirReasonAndTheFirstDecisionWins) {
    // `act` starts the failure and `wait` is the time until it must have happened, with 0 for a
    // decision made within the call.
    struct Case {
        const char* name;
        std::function<void(MissionFlow_End&)> act;
        double wait;
        int reason;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"KillCitizen", [](MissionFlow_End& e) { e.KillCitizen(); }, 0, 1, "Mission failed: an innocent died."},
        {"PlayerDead", [](MissionFlow_End& e) { e.PlayerDead(); }, 0, 1, "Mission failed: you were shot."},
        {"TargetRunAway", [](MissionFlow_End& e) { e.TargetRunAway(); }, 0, 2, "Mission failed: the target escaped."},
        {"GameOverTimer", [](MissionFlow_End& e) { e.GameOverTimer(2.0); }, 2.1, 1, "Mission failed: you were shot."},
        {"GameOverTimer_KillCitizen", [](MissionFlow_End& e) { e.GameOverTimer_KillCitizen(1.5); }, 1.6, 1,
         "Mission failed: the target shot the hostage."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes first in the round because the fixture has already set up a mission; each case
        // needs one that is still open.
        TearDown();
        SetUp();
        c.act(*end);
        if (c.wait > 0) {
            // Stops short of the timer and then steps past it: for the 2-second timer 1.8 s and
            // 2.1 s, for the 1.5-second one 1.3 s and 1.6 s.
            StepSeconds(c.wait - 0.3);
            EXPECT_TRUE(end->CheckMissionClear());
            StepSeconds(0.3);
        }
        EXPECT_EQ(m->currentGamePlayState, GameDefine::GamePlayState::Fail);
        EXPECT_TRUE(FailShown());
        // The player can no longer turn the view once the failure screen is up.
        EXPECT_FALSE(m->player->playerRotationController->Enabled());
        EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, c.reason);
        EXPECT_EQ(m->ui_MissionResultFailMenu->FailText->GetText(), c.text);
        const auto screens = engine::EventLog::Find("result_screen");
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].line, std::string("failure screen: ") + c.text);
        const std::string decided = engine::EventLog::Find("mission_result").at(0).line;
        // The number is kept in the event's fields, checked further down, and stays out of the
        // readable line.
        EXPECT_EQ(decided.find("reason"), std::string::npos) << decided;

        // Later calls decide nothing: another reason, a dead target, a second timer.
        end->TargetRunAway();
        end->KillCitizen();
        KillTarget();
        // Longer than the clear's one second, so a success wrongly scheduled by KillTarget would
        // have shown by now.
        StepSeconds(1.5);
        EXPECT_EQ(m->currentGamePlayState, GameDefine::GamePlayState::Fail);
        EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, c.reason);
        EXPECT_FALSE(SuccessShown());
        ASSERT_EQ(Results().size(), 1u);
        EXPECT_EQ(Results()[0].value("reason", 0), c.reason);
        // A failed mission must not count as cleared, even though its target died afterwards.
        EXPECT_EQ(progress->GetMissionClearCount(GameDefine::MissionType::Normal), 0);
    }
}

TEST_F(EndRulesTest, GraphCallsTheEndOperationsByName) {
    engine::GameObject* flow = m->B_MissionFlows_End.Get();
    engine::GraphValue open;
    // The call's own result tells whether the operation ran; the operation's answer comes back
    // through the last argument. True means the mission is still open.
    ASSERT_TRUE(engine::GraphOperations::Call(flow, "MissionFlow_End.CheckMissionClear", {}, &open));
    EXPECT_TRUE(open.AsBool());
    // A whole number is accepted for the seconds.
    ASSERT_TRUE(engine::GraphOperations::Call(flow, "MissionFlow_End.GameOverTimer",
                                              {engine::GraphValue(int64_t{1})}));
    // Each new timer replaces the pending one, whichever kind.
    ASSERT_TRUE(engine::GraphOperations::Call(flow, "MissionFlow_End.GameOverTimer_KillCitizen",
                                              {engine::GraphValue(2.0)}));
    // Past the first timer's 1 second but short of the second one's 2, so an open mission shows
    // that the first was replaced. The next 0.6 s make 2.1 s and the hostage timer fires.
    StepSeconds(1.5);
    EXPECT_TRUE(end->CheckMissionClear());
    StepSeconds(0.6);
    EXPECT_FALSE(end->CheckMissionClear());
    EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, 1);
    // These are looked up by name and not called: it is enough that a scene graph can find them.
    for (const char* name : {"KillCitizen", "KillPolice", "TargetRunAway", "PlayerDead", "DrawHitDecal",
                             "CalcHitAngleX", "SetFireEffect", "CheckAllKill"})
        EXPECT_FALSE(engine::GraphOperations::Find(std::string("MissionFlow_End.") + name).empty()) << name;
}

TEST_F(EndRulesTest, TheScenesEndFlowAnswersTheActorsEvents) {
    struct Case {
        const char* event;
        int reason;
    };
    // Unlike the direct calls above, the events go through the scene's own graph, so this covers
    // its wiring. No frame is stepped: the decision is made before TriggerEvent returns.
    for (const Case c : {Case{"OnTargetRunAway", 2}, Case{"OnKillCitizen", 1}, Case{"OnPlayerDead", 1}}) {
        SCOPED_TRACE(c.event);
        TearDown();
        SetUp();
        EXPECT_TRUE(engine::Graphs::TriggerEvent(m->B_MissionFlows_End.Get(), c.event));
        EXPECT_EQ(m->currentGamePlayState, GameDefine::GamePlayState::Fail);
        EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, c.reason);
    }
}

// Once the mission is decided the end flow plays nothing more: a bystander killed after the failure (the
// bomb stage's second blast) played the kill slow motion again over the failure screen.
TEST_F(EndRulesTest, OnceDecidedTheEndFlowPlaysNothingMore) {
    struct Case {
        const char* name;
        bool success;
    };
    for (const Case c : {Case{"after a failure", false}, Case{"after a success", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Either way the mission is decided before the first event, with reason 2 in the case of
        // the failure.
        if (c.success)
            KillTarget();
        else
            end->TargetRunAway();
        GameTimeManager* time = m->gameTimeManager.Get();
        ASSERT_NE(time, nullptr);
        // Cleared after the decision, so that what the decision itself played does not count.
        engine::EventLog::Clear();
        for (const char* event : {"OnKillCitizen", "OnTargetRunAway", "OnPlayerDead", "OnGameOverTimer_KillCitizen"}) {
            SCOPED_TRACE(event);
            EXPECT_TRUE(engine::Graphs::TriggerEvent(m->B_MissionFlows_End.Get(), event));
            // A kill slow motion would lower the factor right away, so it is checked after each
            // event and again once the timers have had time to run.
            EXPECT_EQ(time->currentTimeScale, 1.0f);
        }
        StepSeconds(4.0);  // past the hostage timer
        EXPECT_EQ(time->currentTimeScale, 1.0f);
        EXPECT_TRUE(engine::EventLog::Find("effect").empty());
        EXPECT_EQ(m->currentGamePlayState,
                  c.success ? GameDefine::GamePlayState::Success : GameDefine::GamePlayState::Fail);
        if (c.success) {
            // The 4 seconds also cover the clear's one second, so the success screen has come up
            // undisturbed.
            EXPECT_TRUE(SuccessShown());
            EXPECT_FALSE(FailShown());
        } else {
            // The citizen and player events carry reason 1; 2 shows that the first failure was
            // kept.
            EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, 2);
        }
    }
}

TEST_F(EndRulesTest, FailureCancelsAPendingClear) {
    KillTarget();
    StepSeconds(0.5);
    // The failure screen, shown for a time-out of a mode, takes the scheduled clear away.
    m->ui_MissionResultFailMenu->Show(1);
    // 0.5 + 1.0 = 1.5 s after the kill, well past the moment the clear was due.
    StepSeconds(1.0);
    EXPECT_FALSE(SuccessShown());
    EXPECT_TRUE(engine::EventLog::Find("reward").empty());
}

TEST_F(EndRulesTest, TimersDieWithTheirScene) {
    KillTarget();
    end->GameOverTimer(0.5);
    // The pending clear belongs to the end flow's object and goes with it. If it outlived the
    // object, it would pay in a scene that has lost its end flow.
    engine::GameObject::Destroy(m->B_MissionFlows_End.Get());
    StepSeconds(1.5);
    EXPECT_FALSE(SuccessShown());
    EXPECT_TRUE(engine::EventLog::Find("reward").empty());
    EXPECT_EQ(progress->GetUserMaxStage(GameDefine::MissionType::Normal, 0), -1);
}

TEST_F(EndRulesTest, HitAngleFollowsTheShooterSide) {
    // The identity rotation, so an angle of 0 degrees lies straight ahead of the target.
    target->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // forward +z
    const glm::vec3 p = target->GetTransform().Position();
    auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        // Places the shooter 10 units away on the ground plane at the given angle, and 30 units
        // up. The height must not matter: at(0) has to give exactly 0.
        return end->CalcHitAngleX(target, p, p + 10.0f * glm::vec3(std::sin(r), 3.0f, std::cos(r)));
    };
    EXPECT_EQ(at(0), 0.0f);
    // Angles snap to quarter turns: 100 degrees becomes 90 with a sign for the side, and 150
    // becomes 180.
    EXPECT_EQ(std::fabs(at(100)), 90.0f);
    EXPECT_EQ(at(100), -at(-100));
    EXPECT_EQ(at(150), 180.0f);
    // Behind the target both sides give +180, so -150 does not turn into -180.
    EXPECT_EQ(at(-150), 180.0f);
    // The component also keeps the result of the latest call, here that of at(-150).
    EXPECT_EQ(end->getHitAngleX, 180.0f);
}

TEST_F(EndRulesTest, ClearRecordsTheNewBestStageAndAdvancesTheLobbySelection) {
    using MT = GameDefine::MissionType;
    struct Case {
        int storedMax, level, selectionAfter, maxAfter;
    };
    // A first clear of stage 4 over a best of 3 moves the lobby on; a repeat of stage 2 changes neither.
    for (const Case c : {Case{3, 4, 3, 4}, Case{3, 2, 2, 3}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        GameDataManager* settings = MainCore::Instance()->gameDataManager;
        progress->SetUserMaxStage(MT::Normal, 0, c.storedMax);
        // Both cases start from selection 2, so the 3 in the first case is an advance by one.
        settings->SetLastSelectLevel(0, MT::Normal, 2);
        m->level = c.level;
        // Called directly, without a kill or the one-second wait, as just the recording of the
        // clear is tested.
        end->GameClear();
        EXPECT_EQ(progress->GetUserMaxStage(MT::Normal, 0), c.maxAfter);
        EXPECT_EQ(settings->GetLastSelectLevel(0, MT::Normal), c.selectionAfter);
        // Neither stage is the chapter's last, so no chapter counts as cleared.
        EXPECT_EQ(progress->GetMaxClearChapter(MT::Normal), -1);
    }
}

TEST_F(EndRulesTest, LastSpecialStageClearsTheChapterAndQueuesTheNewChapter) {
    using MT = GameDefine::MissionType;
    // With 3 as the highest chapter there is one after chapter 1, so the new-city notice is set;
    // with 1 there is none and it stays empty.
    for (const char* chapterMax : {"3", "1"}) {
        SCOPED_TRACE(chapterMax);
        TearDown();
        SetUp();
        MainCore::Instance()->balanceDataManager_v2->SetData("ChapterMax", chapterMax);
        // Five stages in each chapter. Stages count from 0, so level 4 is the last one.
        MainCore::Instance()->balanceDataManager_v2->SetData("Mode1_Count", R"(["5", "5", "5"])");
        std::vector<int> achieved;
        // Takes the place of the achievement report and notes the chapter, so the test can see
        // that it came once and for chapter 1.
        MainCore::Instance()->achievementManager->ChapterAchievementAction = [&](int chapter) {
            achieved.push_back(chapter);
        };
        m->chapter = 1;
        m->missionType = MT::Special;
        m->level = 4;
        // SetUp loaded a chapter 0 mission, so the reward has to be prepared again for the
        // chapter, mode and stage set above.
        m->missionReward->Init();
        m->missionReward->SetReward(1, MT::Special, 4);
        end->GameClear();
        EXPECT_EQ(progress->GetMaxClearChapter(MT::Special), 1);
        EXPECT_EQ(achieved, std::vector<int>{1});
        EXPECT_EQ(static_cast<bool>(m->missionReward->newCityUnlockAction), std::string(chapterMax) == "3");
        // The callback refers to the local list of this round, so it is replaced before the list
        // goes away.
        MainCore::Instance()->achievementManager->ChapterAchievementAction = [](int) {};
    }
}

TEST_F(EndRulesTest, AnActorsKillPaintsTheDecalOnTheSideAwayFromTheWorldOrigin) {
    engine::GameObject* policeObject = engine::GameObject::Find("Police_01");
    engine::GameObject* citizenObject = engine::GameObject::Find("Citizen_01");
    ASSERT_NE(policeObject, nullptr);
    ASSERT_NE(citizenObject, nullptr);
    Actor* police = policeObject->GetComponent<Actor>();
    Actor* citizen = citizenObject->GetComponent<Actor>();
    // The decal is the rig's, of the language setting.
    ASSERT_TRUE(m->player && m->player->playerDecalController);
    // A known name, to be found again on the painted decal.
    m->player->playerDecalController->hitDecal = "Decal_Blood";

    // A police officer shot by an actor: shown, but the mission goes on.
    end->KillPolice(target, police);
    EXPECT_EQ(police->currentActorActionType, GameDefine::ActorActionType::Dead);
    EXPECT_TRUE(end->CheckMissionClear());

    // What has happened when the victim's death handling runs: the death animation and the blood come
    // first. (The wrapper only watches; the shipped handler still runs.)
    engine::Animator* animator = citizenObject->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    // The officer's death may have left blood out already, so a later rise is what counts.
    const int bloodBefore = pool->CountSpawned("Blood000");
    bool animatedBeforeDeath = false, bleedingBeforeDeath = false;
    // A copy of the shipped handler, kept so that the wrapper can still run it after it has
    // looked.
    std::function<void()> dead = citizen->DeadAction;
    citizen->DeadAction = [&, dead] {
        // The history holds what the animator was told to play; it is read before the handler
        // runs, so a Death entry must come from KillCitizen.
        for (const engine::AnimatorRecord& r : animator->History())
            if (r.kind == engine::AnimatorRecord::Kind::Play && r.name == "Death") animatedBeforeDeath = true;
        bleedingBeforeDeath = pool->CountSpawned("Blood000") > bloodBefore;
        if (dead) dead();
    };

    // The shooter stands between the world origin and the victim; still the origin decides the side.
    const glm::vec3 victim = citizen->GetTransform().Position();
    police->GetTransform().SetPosition(victim * 0.5f);
    end->KillCitizen(police, citizen);
    EXPECT_TRUE(animatedBeforeDeath);
    EXPECT_TRUE(bleedingBeforeDeath);
    EXPECT_FALSE(citizen->isLive);
    // A citizen's death fails the mission with reason 1 even when another actor fired.
    EXPECT_EQ(m->ui_MissionResultFailMenu->shownReason, 1);
    const auto decals = engine::DecalPainter::On(citizenObject);
    ASSERT_FALSE(decals.empty());
    const glm::vec3 n = glm::normalize(victim);
    // The decal sits one unit beyond the victim as seen from the origin. A victim at (3, 0, 4) has
    // n = (0.6, 0, 0.8) and the decal at (3.6, 0, 4.8).
    EXPECT_LT(glm::distance(decals.back().position, victim + n), 1e-4f);
    // Projected along -n, back towards the victim.
    EXPECT_GT(glm::dot(decals.back().rotation * glm::vec3(0, 0, 1), -n), 0.999f);
    EXPECT_EQ(decals.back().texture, "Decal_Blood");
}

TEST_F(EndRulesTest, RetryDuringTheFirstRunReplaysTheStageForFree) {
    end->TargetRunAway();
    // Read after the failure, so the comparison at the end covers the retry alone.
    const int32_t energy = progress->GetUserEnergy();
    engine::Button* retry =
        MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionResultFailMenu", "Button_Retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->Click());
    // SetUp's own load is the first entry, so a second one shows that the stage was loaded again.
    ASSERT_TRUE(StepUntil([] { return ScenesLoaded("Mission_00_Normal_000").size() >= 2; }));
    ASSERT_TRUE(
        StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
    // Goes through Instance() because `m` still points to the mission of the first run.
    EXPECT_EQ(Mission_X::Instance()->currentGamePlayState, GameDefine::GamePlayState::None);
    EXPECT_EQ(progress->GetUserEnergy(), energy);
}

TEST_F(EndRulesTest, LobbyButtonLeavesForTheMainMenu) {
    // Any failure would do: it brings up the screen that holds the button.
    end->PlayerDead();
    engine::Button* exit =
        MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionResultFailMenu", "Button_Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->Label(), "Lobby");
    EXPECT_TRUE(exit->Click());
    EXPECT_TRUE(StepUntil([] { return !ScenesLoaded("04_MainMenu").empty(); }));
}

// ---- rewards ----

class RewardTest : public EndRulesTest {
  protected:
    // Puts known amounts into the balance table, so the sums in the tests can be worked out by
    // hand. The table has to be in place before Init and SetReward, which prepare the reward the
    // tests then claim.
    void SetUp() override {
        EndRulesTest::SetUp();
        MainCore::Instance()->balanceDataManager_v2->SetData(
            "Chapter0_Mode0",
            R"({"FirstGold":["300"],"FirstEXP":["50"],"HeadShot":["20"],"PremiumGold":["100"],)"
            R"("GetGold":["120"],"UseEnergy":["5"],"GetEXP":["30"]})");
        reward = m->missionReward.Get();
        reward->Init();
        reward->SetReward(0, GameDefine::MissionType::Normal, 0);
        // An empty value would mean that no row was found for this stage, and the sums below would
        // have no source.
        ASSERT_TRUE(reward->dataMission.has_value());
        // 3 head shots at 20 coins each add 60 to a clear.
        m->missionResultData.headShotCount = 3;
    }
    MissionReward* reward = nullptr;
};

TEST_F(RewardTest, FirstAndRepeatClearPayAsTheTableSays) {
    const int64_t coins = Coins();
    const int32_t xp = progress->GetUserXp();
    reward->GetClearReward();
    EXPECT_TRUE(reward->firstReward);
    // FirstGold 300 + PremiumGold 100 = 400, and 60 for the head shots makes 460.
    EXPECT_EQ(Coins() - coins, 460);
    EXPECT_EQ(reward->rewardCoin, 400);
    EXPECT_EQ(reward->headshotRewardCoin, 60);
    EXPECT_EQ(progress->GetUserXp() - xp, 50);

    // The next mission brings a new keeper.
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 0);
    reward = m->GetGameObject()->AddComponent<MissionReward>();
    reward->Init();
    reward->SetReward(0, GameDefine::MissionType::Normal, 0);
    reward->GetClearReward();
    EXPECT_FALSE(reward->firstReward);
    // GetGold 120 + PremiumGold 100 = 220, and with the 60 for head shots 280.
    EXPECT_EQ(Coins() - coins, 460 + 280);
    EXPECT_EQ(reward->rewardCoin, 220);
    // Still 50: a repeat in the normal mode gives no experience, not even the table's GetEXP of
    // 30.
    EXPECT_EQ(progress->GetUserXp() - xp, 50);
    const auto events = engine::EventLog::Find("reward");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields.value("coins", 0), 460);
    EXPECT_EQ(events[0].fields.value("exp", 0), 50);
    EXPECT_EQ(events[1].fields.value("coins", 0), 280);
}

TEST_F(RewardTest, LevelUpGivesOneDiamondFullEnergyAndOneDialog) {
    struct Case {
        int32_t xpBefore;
        bool levelUp;
    };
    // The first clear gives 50 experience and level 2 begins at 100: 60 + 50 = 110 gets there, 0 +
    // 50 does not.
    for (const Case c : {Case{60, true}, Case{0, false}}) {
        SCOPED_TRACE(c.xpBefore);
        TearDown();
        SetUp();
        progress->SetUserXp(c.xpBefore);
        MainCore::Instance()->energyManager->Init();
        // Nearly empty, so a refill shows as more than 1; without a level-up the clear must not
        // raise it.
        progress->SetUserEnergy(1);
        const int32_t level = progress->GetUserLevel();
        const std::string diamonds = CurrencyUtils::GetCountToString(progress->GetDiamond());
        reward->GetClearReward();
        EXPECT_EQ(progress->GetUserLevel() > level, c.levelUp);
        // The level-up dialog waits as an action in the reward, and is set in just the case where
        // the level rose.
        EXPECT_EQ(static_cast<bool>(reward->levelUPAction), c.levelUp);
        EXPECT_EQ(std::stoll(CurrencyUtils::GetCountToString(progress->GetDiamond())) - std::stoll(diamonds),
                  c.levelUp ? 1 : 0);
        EXPECT_EQ(progress->GetUserEnergy() > 1, c.levelUp);
    }
}

TEST_F(RewardTest, ModeClearPaysTheRepeatRewardRaisedByTheModeBonus) {
    BalanceDataManager_v2* balance = MainCore::Instance()->balanceDataManager_v2;
    // The mode gets the same amounts as the normal one, so a difference in pay can come only from
    // the mode's rules.
    balance->SetData("Chapter0_Mode3", *balance->GetData("Chapter0_Mode0"));
    balance->SetData("Premium_SubMissionCoinBonusRate", "0.5");
    // A new keeper, since the one from SetUp was prepared for the normal mode.
    reward = m->GetGameObject()->AddComponent<MissionReward>();
    reward->Init();
    reward->SetReward(0, GameDefine::MissionType::Wanted, 0);
    const int64_t coins = Coins();
    const int32_t xp = progress->GetUserXp();
    reward->GetClearReward();
    // False although the stage was never cleared in this mode: a mode clear is paid as a repeat
    // from the start.
    EXPECT_FALSE(reward->firstReward);
    // (GetGold 120 + PremiumGold 100) x 1.5 shown and paid, head shots apart; GetEXP, never FirstEXP.
    EXPECT_EQ(reward->rewardCoin, 330);
    EXPECT_EQ(reward->totalRewardCoin, 330);
    // The bonus leaves the head shots alone; raised as well they would be 90. Together 330 + 60 =
    // 390.
    EXPECT_EQ(reward->headshotRewardCoin, 60);
    EXPECT_EQ(Coins() - coins, 390);
    EXPECT_EQ(progress->GetUserXp() - xp, 30);
}

}  // namespace
