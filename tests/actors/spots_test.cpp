// The randomised layouts of the repeatable-mode stages, on the test clock: the Wanted spots drawn with
// memory (two draws on a fresh stage differ, a lost stage replays its spots and clothes), the escape
// wait after the HUD, and the wave stages' player spot, map objects and shoot time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "actors/GameWaveManager.h"
#include "actors/PlayerTargetRandomizer.h"
#include "actors/PlayerTargetWaypointMutator.h"
#include "core/GameUtils.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/MeshRenderer.h"
#include "screens/UI_MissionTargetReport.h"
#include "engine/config/Settings.h"
#include "tests/player/StageFixture.h"

namespace {

using PS = GameDefine::GamePlayState;

// Runs whole stages through StageFixture: stage_ names the scene and must be set before
// StartMission, and beforeStart_ is a hook that runs once the stage is loaded but before the
// mission starts. The tests steer the draw through the saved mode progress and read the outcome
// from the spots events.
class SpotsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_Wanted_000";
    }
    // Gives the player group and target spot of the latest draw, or -1 for both when nothing has
    // been drawn. A target of -1 can also come from the log itself, on wave stages.
    static std::pair<int, int> LastSpots() {
        const auto spots = engine::EventLog::Find("spots");
        if (spots.empty()) return {-1, -1};
        return {spots.back().fields["player"].get<int>(), spots.back().fields["target"].get<int>()};
    }
    static UserSecureDataManager* Progress() { return MainCore::Instance()->userSecureDataManager; }
    static Actor* Target() { return engine::GameObject::Find("Actors/Target_Boss")->GetComponent<Actor>(); }
    // The model's main texture stands for the outfit, so equal strings mean the same clothes.
    static std::string Clothes() {
        return engine::GameObject::Find("Actors/Target_Boss/Model")->GetComponent<engine::MeshRenderer>()->material.mainTexture;
    }
};

TEST_F(SpotsTest, AFreshStageDrawsAnewAndALostOneReplaysItsSpotsAndClothes) {
    std::pair<int, int> first;
    // By the time the hook runs, loading has already made one draw. It records that and forces
    // another, giving two draws on the same fresh stage to compare.
    beforeStart_ = [&first] {
        first = LastSpots();
        PlayerTargetRandomizer::StartRandomizedMission();
    };
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    const std::pair<int, int> second = LastSpots();
    // Two groups and three target spots each: the second draw differs in both.
    EXPECT_NE(first.first, second.first);
    EXPECT_NE(first.second, second.second);
    PlayerTargetRandomizer* randomizer = PlayerTargetRandomizer::Instance();
    ASSERT_NE(randomizer, nullptr);
    EXPECT_EQ(rig->GetTransform().Position(), randomizer->currentPlayer->Position());
    // The logged target index points straight into this list, so the position can be checked
    // against the spot that was reported.
    const glm::vec3 spot = randomizer->PlayerTargetTransformSet.points[static_cast<size_t>(second.second)]->Position();
    EXPECT_EQ(Target()->GetTransform().Position(), spot);
    ASSERT_EQ(randomizer->waypoints.size(), 2u);
    // Both are the same path object: the target's patrol and its flight lead along one route.
    EXPECT_EQ(Target()->actorMoveController->runAwayPath.Get(), Target()->actorMoveController->patrolPath.Get());
    const std::string clothes = Clothes();
    EXPECT_FALSE(clothes.empty());

    // Marking the stage as failed is what makes the next start replay the stored draw. In the
    // Ready state it would draw again.
    Progress()->SetPlayStateModeProgressData(0, GameDefine::MissionType::Wanted, PS::Fail);
    // The hook would call the randomizer once more, so it is removed to leave the replay to the
    // normal start alone.
    beforeStart_ = nullptr;
    ASSERT_NE(StartMission(), nullptr);
    EXPECT_EQ(LastSpots(), second);
    EXPECT_EQ(Clothes(), clothes);
    EXPECT_EQ(Target()->GetTransform().Position(), spot);
}

TEST_F(SpotsTest, TheTargetWalksToItsEscapePointAfterTheWaitAndTheMissionIsLost) {
    ASSERT_NE(StartMission(), nullptr);
    // The stage's wait becomes 30 s; the table is read when the stage starts again.
    BalanceDataManager_v2* balance = MainCore::Instance()->balanceDataManager_v2;
    nlohmann::json table = nlohmann::json::parse(*balance->GetData("Chapter0_Mode3"));
    // The table holds its numbers as text, so the new wait is written as a string too. Every entry
    // is replaced, so it does not matter which one the stage picks.
    for (auto& wait : table["EscapeWaitingTime"]) wait = "30";
    balance->SetData("Chapter0_Mode3", table.dump());
    // Drops the first start's events, so that the mission_start found below belongs to the second
    // one.
    engine::EventLog::Clear();
    ASSERT_NE(StartMission(), nullptr);
    const double shown = engine::EventLog::Find("mission_start").front().time;
    // Nobody has moved 29 s after the start. Two seconds later, at 31 s, there must be exactly one
    // move, the target's.
    engine::Engine::RunFor(29.0, kStageDt);
    EXPECT_TRUE(engine::EventLog::Find("actor_move").empty());
    engine::Engine::RunFor(2.0, kStageDt);
    const auto moves = engine::EventLog::Find("actor_move");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].fields["actor"], "Target_Boss");
    EXPECT_EQ(moves[0].fields["move"], "patrol");
    // The wait is counted from the mission_start event, with two steps of slack.
    EXPECT_NEAR(moves[0].time - shown, 30.0, 2 * kStageDt);
    // Leaves time for the walk to the escape point. Arriving there ends the mission, and the
    // escape must be logged a single time.
    engine::Engine::RunFor(60.0, kStageDt);
    ASSERT_FALSE(engine::EventLog::Find("mission_result").empty());
    EXPECT_EQ(engine::EventLog::Find("target_run_away").size(), 1u);
    EXPECT_EQ(engine::EventLog::Find("mission_result").back().fields["reason"], 2);
}

TEST_F(SpotsTest, ARememberedSpotOutsideTheListBecomesTheFirstAndAGroupOutsideIsDrawnAgain) {
    using T = GameDefine::DataModeProgressIndexType;
    constexpr auto kWanted = GameDefine::MissionType::Wanted;
    ASSERT_NE(StartMission(), nullptr);
    const int group = LastSpots().first;
    Progress()->SetPlayStateModeProgressData(0, kWanted, PS::Fail);
    // The group has three target spots, so 9 lies outside the list. The failed state set above
    // makes the start use this remembered value instead of drawing.
    Progress()->SetIndexModeProgressData(0, kWanted, T::TargetPositionIndex, 9);
    ASSERT_NE(StartMission(), nullptr);
    EXPECT_EQ(LastSpots(), std::make_pair(group, 0));
    EXPECT_EQ(Target()->GetTransform().Position(), PlayerTargetRandomizer::Instance()->pair.points[0]->Position());
    // The fallback to spot 0 applies to this play only, and the stored 9 is left as it was. A
    // group out of range is treated differently below: its replacement is written back.
    EXPECT_EQ(Progress()->GetModeProgressData(0, kWanted).TargetPositionIndex, 9);
    // Two groups: a remembered group 9 would read past them, so it is drawn and stored again.
    Progress()->SetIndexModeProgressData(0, kWanted, T::PlayerPositionIndex, 9);
    ASSERT_NE(StartMission(), nullptr);
    const int drawn = Progress()->GetModeProgressData(0, kWanted).PlayerPositionIndex;
    EXPECT_TRUE(drawn == 0 || drawn == 1) << drawn;
    // The stored group and the one played must agree, which shows that the new draw was saved and
    // not just used.
    EXPECT_EQ(LastSpots().first, drawn);
}

TEST_F(SpotsTest, RandomizeUsesTheRecordReadBeforeAndTheStartReadsItAfresh) {
    // Draws that differ from the played ones, so that the fresh read shows.
    engine::Settings::Set("random.seed", "1");
    ASSERT_NE(StartMission(), nullptr);
    const std::pair<int, int> played = LastSpots();
    // The mode screens prepare a new stage: only a fresh read sees it.
    Progress()->SetPlayStateModeProgressData(0, GameDefine::MissionType::Wanted, PS::Ready);
    // Randomize works from the record read at the start. It does not see the change to Ready and
    // lays out the played spots again.
    PlayerTargetRandomizer::Randomize();
    EXPECT_EQ(LastSpots(), played);
    // This call reads the record first, finds the stage Ready and draws anew.
    PlayerTargetRandomizer::StartRandomizedMission();
    EXPECT_NE(LastSpots().first, played.first);
    EXPECT_NE(LastSpots().second, played.second);
    // The setting is taken out again so that the seed does not carry over into later tests.
    engine::Settings::Erase("random.seed");
}

TEST_F(SpotsTest, TheAuthoringStepKeepsTargetAndEscapePointInView) {
    ASSERT_NE(StartMission(), nullptr);
    PlayerTargetRandomizer* randomizer = PlayerTargetRandomizer::Instance();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        randomizer->NextPosition();
        const engine::Transform& spot = *randomizer->currentPlayer;
        // Both the target and the first escape waypoint must be in view from the spot the step has
        // just chosen.
        for (const engine::Transform* seen : {&Target()->GetTransform(), randomizer->waypoints.front().Get()}) {
            const float a = GameUtils::GetAngleByTransform(spot.Position(), spot.EulerAngles(), seen);
            // The left limit is the larger number, so a visible point has an angle between
            // rightAngle and leftAngle.
            EXPECT_GE(randomizer->leftAngle, a);
            EXPECT_LE(randomizer->rightAngle, a);
        }
    }
}

TEST_F(SpotsTest, TheStartFlowShowsTheCardAtTheBriefingAndTheStageSetsItsCarOff) {
    bool cardShown = false;
    glm::vec3 parked{0.0f};
    // Captures the state after the briefing and before the start: whether the card is up, and
    // where the car stands while parked.
    beforeStart_ = [&] {
        const auto* card = Mission_X::Instance()->ui_MissionTargetReport.Get();
        cardShown = card && card->GetGameObject()->ActiveSelf();
        parked = engine::GameObject::Find("Props/Car_01")->GetTransform().Position();
    };
    ASSERT_NE(StartMission(), nullptr);
    EXPECT_TRUE(cardShown);
    engine::Engine::RunFor(2.0, kStageDt);
    // More than one unit from the parked position after two seconds shows that the stage itself
    // set the car moving, as the test triggers nothing.
    EXPECT_GT(glm::distance(parked, engine::GameObject::Find("Props/Car_01")->GetTransform().Position()), 1.0f);
}

TEST_F(SpotsTest, AnEmptyLayoutPlacesNothing) {
    ASSERT_NE(StartMission(), nullptr);
    const glm::vec3 at = Target()->GetTransform().Position();
    // The baseline for the check at the end: neither of the two calls below may log a further
    // draw.
    const size_t drawn = engine::EventLog::Find("spots").size();
    PlayerTargetRandomizer* randomizer = PlayerTargetRandomizer::Instance();
    // No target spots in any group, then no groups at all.
    for (engine::Transform* group : randomizer->GetTransform().Children())
        for (engine::Transform* spot : group->GetChild(1)->GetChild(0)->Children()) engine::GameObject::Destroy(spot->GetGameObject());
    // Lets a frame pass so that the destroyed spots are gone before the next draw looks for them.
    engine::Engine::StepFrames(1, kStageDt);
    // Ready asks for a new draw, so the randomizer really has to cope with the empty groups and
    // cannot fall back on a replay.
    Progress()->SetPlayStateModeProgressData(0, GameDefine::MissionType::Wanted, PS::Ready);
    PlayerTargetRandomizer::StartRandomizedMission();
    for (engine::Transform* group : randomizer->GetTransform().Children()) engine::GameObject::Destroy(group->GetGameObject());
    engine::Engine::StepFrames(1, kStageDt);
    PlayerTargetRandomizer::StartRandomizedMission();
    EXPECT_EQ(engine::EventLog::Find("spots").size(), drawn);
    EXPECT_EQ(Target()->GetTransform().Position(), at);
}

// Reuses the helpers above on a wave stage, where the mutator places the player and gives the
// targets their paths. Mutator goes through the current wave manager, so it can be called only
// once a stage is loaded.
class WaveSpotsTest : public SpotsTest {
protected:
    void SetUp() override {
        SpotsTest::SetUp();
        stage_ = "Mission_00_PrisonEscape_000";
    }
    static PlayerTargetWaypointMutator* Mutator() {
        return GameWaveManager::Current()->playerTargetWaypointMutator.Get();
    }
};

TEST_F(WaveSpotsTest, TheRigStandsAtTheDrawnSpotAndHalfTheSecondPointsGetAMapObject) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    PlayerTargetWaypointMutator* mutator = Mutator();
    const int stored = Progress()->GetModeProgressData(0, GameDefine::MissionType::PrisonEscape).PlayerPositionIndex;
    ASSERT_GE(stored, 0);
    // The stored index is also the child index of the drawn group under the mutator.
    EXPECT_EQ(mutator->currentIndexTransform.Get(), mutator->GetTransform().GetChild(stored));
    EXPECT_EQ(rig->GetTransform().Position(), mutator->currentPlayer->Position());
    // Wave targets get paths, not spots.
    EXPECT_EQ(LastSpots(), std::make_pair(stored, -1));

    engine::Transform& objects = *mutator->currentIndexTransform->GetChild(2);
    struct Row {
        size_t points;
        int placed;
    };
    // A copy, because each row overwrites the set with the first few of these points.
    const std::vector<engine::Ref<engine::Transform>> all = mutator->TargetWaypointSet[1];
    ASSERT_EQ(all.size(), 5u);
    // Half the points, rounded down: 5 gives 2, 3 gives 1, and a single point gets no object.
    for (const Row& row : {Row{5, 2}, Row{3, 1}, Row{1, 0}}) {
        SCOPED_TRACE(row.points);
        mutator->TargetWaypointSet[1].assign(all.begin(), all.begin() + static_cast<long>(row.points));
        // Objects from earlier rows may still be there, so each row counts only what it adds.
        const int before = objects.ChildCount();
        mutator->SetMapObjectTransform();
        EXPECT_EQ(objects.ChildCount() - before, row.placed);
        std::set<int> used(mutator->spawnIndex.begin(), mutator->spawnIndex.end());
        // The set drops repeats, so a point chosen twice would leave it smaller than the number of
        // objects placed.
        EXPECT_EQ(used.size(), static_cast<size_t>(row.placed));
        for (int i = before; i < objects.ChildCount(); ++i) {
            const glm::vec3 p = objects.GetChild(i)->LocalPosition();
            bool nearAPoint = false;
            for (int k : used) {
                const glm::vec3 q = all[static_cast<size_t>(k)]->Position();
                // An object keeps its point's z exactly and may be shifted up to 4 units either
                // way in x. The small extra allows for float rounding.
                nearAPoint |= p.z == q.z && std::abs(p.x - q.x) <= 4.0f + 1e-4f;
            }
            EXPECT_TRUE(nearAPoint);
        }
    }
}

TEST_F(WaveSpotsTest, AMultiKillShooterAtItsSpotKillsThePlayerAfterTheShootTime) {
    stage_ = "Mission_00_MultiKill_000";
    // Set in the hook because the mutator exists only after loading, and the new time must be in
    // place before the mission starts.
    beforeStart_ = [] { Mutator()->ShootTime = 2.0f; };
    ASSERT_NE(StartMission(), nullptr);
    // Long enough for a shooter to walk to its spot and then wait out the 2 s.
    engine::Engine::RunFor(40.0, kStageDt);
    ASSERT_FALSE(engine::EventLog::Find("mission_result").empty());
    // Stays -1 if no Level_2 notice is found, which the assertion after the loop catches. The
    // first such notice marks the moment of aiming.
    double aimed = -1;
    for (const auto& e : engine::EventLog::Find("danger_notice"))
        if (e.fields["level"] == "Level_2") {
            aimed = e.time;
            break;
        }
    ASSERT_GE(aimed, 0);
    const auto result = engine::EventLog::Find("mission_result").back();
    // The failure must follow the aim by the shoot time set above, give or take two steps.
    EXPECT_NEAR(result.time - aimed, 2.0, 2 * kStageDt);
    EXPECT_EQ(result.fields["state"], "Fail");
    const auto moves = engine::EventLog::Find("actor_move");
    ASSERT_FALSE(moves.empty());
    // Every logged move is a walk to a spot, so no actor patrolled or ran away in the meantime.
    for (const auto& m : moves) EXPECT_EQ(m.fields["move"], "to_spot");
}

}  // namespace
