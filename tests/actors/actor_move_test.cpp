// Actors on waypoint paths as a mission moves them: the start type a frame after enabling, the waypoint
// events that reach the actor's graph, the escape hook of each mission type, a target whose patrol is
// its way out, and the one run-away an actor gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorMoveController.h"
#include "actors/ActorMoveEvent.h"
#include "actors/PersonManager.h"
#include "engine/core/Engine.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/SplineMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"

namespace {

using Start = ActorMoveController::StartPatrolType;
using GameDefine::ActorActionType;
using GameDefine::ActorID;
using GameDefine::MissionType;
// Thirty steps make one second, so the waits in these tests can be counted in frames: half a
// second is 15 of them.
constexpr float kFrame = 1.0f / 30.0f;

class ActorMoveTest : public ::testing::Test {
protected:
    // Tests that loop over a table call this again for each row, on top of the call the framework
    // already made. Anything built before it belongs to the previous row and must not be used
    // afterwards.
    void SetUp() override {
        engine::Engine::Reset();
        // The tests count events from zero. Without clearing the log, an escape logged in one
        // table row would still be found in the next.
        engine::EventLog::Clear();
        // A bare mission root: its type and end-flow object are all the movers read of it.
        engine::GameObject::Create("MainCore");
        mission = engine::GameObject::Create("Mission")->AddComponent<Mission_X>();
        // Disabled, the component is still there to be read, and a test can still set its fields,
        // such as missionType or controlUI.
        mission->SetEnabled(false);
    }
    void TearDown() override { engine::Engine::Reset(); }

    // A path of `count` points 1 apart along x, from x = 0.
    static engine::WaypointPath* Path(const std::string& name, int count) {
        // Point i lies at x = i, so an actor's x is also its waypoint index, and a path of 5
        // points ends at x = 4.
        auto* path = engine::GameObject::Create(name)->AddComponent<engine::WaypointPath>();
        for (int i = 0; i < count; ++i) path->points.push_back({float(i), 0, 0});
        return path;
    }

    // A person standing on x = 0 whose graph answers every event the movers raise. The paces cover 1 and
    // 2 waypoints a frame.
    ActorMoveController* Person(const std::string& name, ActorID id, Start start, engine::WaypointPath* patrol,
                                engine::WaypointPath* runAway) {
        return Mover(name, id, nullptr, start, patrol, runAway);
    }

    // An object flying its spline, the same way.
    ActorMoveController* Object(const std::string& name, ActorID id, GameDefine::ETCObjectType type, Start start,
                                engine::WaypointPath* patrol, engine::WaypointPath* runAway) {
        return Mover(name, id, &type, start, patrol, runAway);
    }

    // `objectType` null: a person on the nav mesh.
    ActorMoveController* Mover(const std::string& name, ActorID id, const GameDefine::ETCObjectType* objectType,
                               Start start, engine::WaypointPath* patrol, engine::WaypointPath* runAway) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object stays inactive until its components and settings are complete. Enabling
        // already acts on the mover, so paths and start type have to be in place before the
        // SetActive(true) at the end.
        go->SetActive(false);
        auto* actor = go->AddComponent<Actor>();
        actor->actorID = id;
        if (objectType) {
            actor->hitObject = GameDefine::HitObject::Object;
            actor->objectType = *objectType;
            // This speed matches none of the paces the spline tests expect. If the controller
            // failed to replace it, the value would show up in their checks.
            go->AddComponent<engine::SplineMover>()->speed = 9.0f;
        } else {
            go->AddComponent<engine::NavMeshAgent>();
            go->AddComponent<engine::NavPathMover>();
        }
        go->AddComponent<ActorMoveEvent>();
        nlohmann::json events = nlohmann::json::object();
        // Ten names are declared, though the ten-waypoint test expects only the first eight to be
        // raised. The last two are therefore not absent merely because the graph lacks an entry
        // for them.
        for (int i = 0; i < 10; ++i) events["Action_NavMovePath_" + std::to_string(i)] = nlohmann::json::array();
        events["OnRunAway"] = nlohmann::json::array();
        go->AddComponent<engine::SceneGraph>()->SetContent({{"events", events}});
        auto* move = go->AddComponent<ActorMoveController>();
        move->walkSpeed = 30.0f;
        move->runSpeed = 60.0f;
        move->currentStartPatrolType = start;
        move->patrolPath = patrol;
        move->runAwayPath = runAway;
        go->SetActive(true);
        return move;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(kFrame);
    }
    // Names come back in log order with repeats kept, so comparing the vector checks order and
    // count together. An entry without the expected field reads as an empty string and does not
    // throw.
    static std::vector<std::string> GraphEvents(const std::string& object) {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("object", "") == object) names.push_back(e.fields.value("name", ""));
        return names;
    }
    // Counts logged starts of one kind for one actor. A refused call adds no entry, so an
    // unchanged count is how the tests recognise a refusal.
    static int Moves(const std::string& actor, const std::string& move) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("actor_move"))
            if (e.fields.value("actor", "") == actor && e.fields.value("move", "") == move) ++n;
        return n;
    }

    // Set anew by each SetUp, so a looping test has to choose the mission type or HUD after that
    // call, not before the loop.
    Mission_X* mission = nullptr;
};

// One pass is 9 units, as is the walk back. At 30 units a second, the 30 frames give 9 + 9 + 9 =
// 27 units for two passes and the return between them, while a third pass could begin only after
// 36. Points 8 and 9 raise nothing, and neither does the way back.
TEST_F(ActorMoveTest, TenWaypointsRaiseTheFirstEightEventsOnEveryPass) {
    ActorMoveController* move = Person("Walker", ActorID::Citizen, Start::Patrol_Walk, Path("Patrol", 10), nullptr);
    move->patrolPathLoopType = engine::NavPathMover::LoopType::Loop;
    EXPECT_EQ(Moves("Walker", "patrol"), 0);  // the start type waits a frame
    Frames(1);
    EXPECT_EQ(Moves("Walker", "patrol"), 1);
    Frames(30);  // two passes, the walk back from the last point included
    std::vector<std::string> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 8; ++i) expected.push_back("Action_NavMovePath_" + std::to_string(i));
    EXPECT_EQ(GraphEvents("Walker"), expected);
    EXPECT_EQ(move->GetSpeed(), 30.0f);
    EXPECT_EQ(move->person->currentActorActionType, ActorActionType::None);
}

TEST_F(ActorMoveTest, ATargetsEscapeHookDependsOnTheMissionType) {
    // escapesAt is the waypoint index at which the target_run_away event first appears, with -1
    // for no such event. shoots says whether playerDeadTimer must be running at the end.
    struct Row { const char* name; MissionType type; int escapesAt; bool shoots; };
    const Row rows[] = {
        {"normal: the second waypoint", MissionType::Normal, 1, false},
        {"special: the second waypoint", MissionType::Special, 1, false},
        {"wanted: the last", MissionType::Wanted, 4, false},
        {"multi-kill: shoots at the last", MissionType::MultiKill, -1, true},
        {"prison escape: leaves at the last", MissionType::PrisonEscape, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        mission->missionType = row.type;
        // Five points make the second waypoint (index 1) and the last (index 4) clearly different
        // answers. With no patrol path, the run-away is the only movement there is.
        ActorMoveController* move = Person("Target", ActorID::Target, Start::RunAway_Run, nullptr, Path("Out", 5));
        Frames(1);
        EXPECT_EQ(move->person->currentActorActionType, ActorActionType::RunAway);
        EXPECT_EQ(GraphEvents("Target"), std::vector<std::string>{"OnRunAway"});
        int escapedAt = -1;
        // The log is looked at after each single frame, so the position is read in the frame where
        // the escape appears. Twelve frames are more than the four-unit way needs, which lets the
        // run finish before the final checks.
        for (int frame = 0; frame < 12; ++frame) {
            Frames(1);
            // Adding 0.5 before the cast rounds to the nearest waypoint: x = 0.98 becomes 1.48 and
            // then 1. Once set, escapedAt is kept, so later frames cannot overwrite the first
            // sighting.
            if (escapedAt < 0 && !engine::EventLog::Find("target_run_away").empty())
                escapedAt = static_cast<int>(move->GetTransform().Position().x + 0.5f);
        }
        EXPECT_EQ(escapedAt, row.escapesAt);
        EXPECT_LE(engine::EventLog::Find("target_run_away").size(), 1u);
        EXPECT_EQ(move->person->playerDeadTimer.IsLive(), row.shoots);
        EXPECT_FALSE(move->currentNavMove->IsMoving());
        // This holds for every row: a target that has escaped at the second waypoint still runs on
        // to the last point and stops there.
        EXPECT_EQ(move->GetTransform().Position(), glm::vec3(4, 0, 0));
    }
}

TEST_F(ActorMoveTest, ATargetWhosePatrolIsItsWayOutKeepsGoingAtRunningPace) {
    engine::WaypointPath* loop = Path("Loop", 4);
    // Handing over the same path object twice sets up the case. The run-away then changes the pace
    // of the movement in progress and is still logged as a run-away, but does not bring the escape
    // hook with it.
    ActorMoveController* move = Person("Target", ActorID::Target, Start::Patrol_Walk, loop, loop);
    Frames(4);
    move->StartRunAway();
    Frames(1);
    EXPECT_EQ(move->GetSpeed(), 60.0f);
    // The path is only three units long, so at running pace its ends are met several times in 20
    // frames. A one-way run would have stopped long before.
    Frames(20);
    // Still ping-ponging on its patrol, with no escape.
    EXPECT_TRUE(move->currentNavMove->IsMoving());
    EXPECT_TRUE(engine::EventLog::Find("target_run_away").empty());
    EXPECT_EQ(move->person->currentActorActionType, ActorActionType::RunAway);
    EXPECT_EQ(Moves("Target", "run_away"), 1);
}

TEST_F(ActorMoveTest, AnActorRunsAwayOnceAndThenNeitherPatrolsNorRunsAgain) {
    ActorMoveController* move = Person("Citizen", ActorID::Citizen, Start::Patrol_Walk, Path("Patrol", 3), Path("Out", 6));
    Frames(2);
    // Taken just before the run-away, so any graph event raised on the way out would make the
    // final count larger.
    const size_t patrolEvents = GraphEvents("Citizen").size();
    move->StartRunAway();
    // The pace changes inside the call itself; no frame has to pass first.
    EXPECT_EQ(move->GetSpeed(), 60.0f);
    Frames(1);
    // All three calls must be refused. The speed check afterwards catches the walking variants,
    // which would have brought it down from 60 to 30, and the log counts catch a restart.
    move->StartRunAway();
    move->StartRunAway_Walk();
    move->StartPatrol();
    EXPECT_EQ(Moves("Citizen", "run_away"), 1);
    EXPECT_EQ(Moves("Citizen", "patrol"), 1);
    EXPECT_EQ(move->GetSpeed(), 60.0f);
    Frames(10);
    // A bystander's way out has no end hook and raises no waypoint events.
    EXPECT_EQ(move->GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(engine::EventLog::Find("target_run_away").empty());
    EXPECT_EQ(GraphEvents("Citizen").size(), patrolEvents);
}

// Both start types put the actor into the same RunAway action; only the pace tells them apart.
TEST_F(ActorMoveTest, StartTypesWalkOrRunAway) {
    struct Row { const char* name; Start start; float speed; };
    const Row rows[] = {{"walks away", Start::RunAway_Walk, 30.0f}, {"runs away", Start::RunAway_Run, 60.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        ActorMoveController* move = Person("Citizen", ActorID::Citizen, row.start, nullptr, Path("Out", 3));
        Frames(1);
        EXPECT_EQ(move->GetSpeed(), row.speed);
        EXPECT_EQ(move->person->currentActorActionType, ActorActionType::RunAway);
    }
}

TEST_F(ActorMoveTest, StartTypesThatWaitForTheHudActEachTimeItIsShown) {
    engine::GameObject* hudObject = engine::GameObject::Create("ControlUI");
    // Hidden before the actors exist, so the first showing is a real change from hidden to shown.
    hudObject->SetActive(false);
    mission->controlUI = hudObject->AddComponent<ControlUI>();
    Person("Walker", ActorID::Citizen, Start::Patrol_Walk_AfterStart, Path("Round", 3), Path("Out_W", 3));
    // This type splits its work: the patrol begins without the HUD, and only the run-away waits
    // for it. The walker's type holds back the patrol itself, hence the counts of 1 and 0 after
    // three frames.
    Person("Bolter", ActorID::Citizen, Start::Patrol_And_RunAway_AfterStart, Path("Beat", 3), Path("Out_B", 3));
    Frames(3);
    EXPECT_EQ(Moves("Walker", "patrol"), 0);
    EXPECT_EQ(Moves("Bolter", "patrol"), 1);
    EXPECT_EQ(Moves("Bolter", "run_away"), 0);
    // Shown, hidden and shown again: the walker starts its patrol each time; the second run-away is refused.
    for (const bool shown : {true, false, true}) {
        hudObject->SetActive(shown);
        // Each state is held for two frames so that it can take effect before the next switch. The
        // sequence contains two showings, which gives the walker its two patrol starts.
        Frames(2);
    }
    EXPECT_EQ(Moves("Walker", "patrol"), 2);
    EXPECT_EQ(Moves("Bolter", "run_away"), 1);
}

// The pause is one second, or 30 frames. After 15 the target must still stand at x = 0. The next
// 30 use up the other half second and leave 15 frames for the four units to the end. A death at
// the halfway mark must cancel the pending run.
TEST_F(ActorMoveTest, AConfusedTargetStandsThenRunsUnlessItDiesMeanwhile) {
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "shot while confused" : "left alone");
        SetUp();
        // Start::None keeps the start type from moving the target, so the explicit call below is
        // the only cause of movement.
        ActorMoveController* move = Person("Target", ActorID::Target, Start::None, nullptr, Path("Out", 5));
        move->confusionTimeForRunway = 1.0f;
        Frames(1);
        move->StartRunAway();
        Frames(15);
        EXPECT_EQ(move->GetSpeed(), 0.0f);
        EXPECT_EQ(move->GetTransform().Position(), glm::vec3(0, 0, 0));
        if (dies) move->person->Dead();
        Frames(30);
        EXPECT_EQ(move->GetTransform().Position().x, dies ? 0.0f : 4.0f);
    }
}

TEST_F(ActorMoveTest, TheCrowdRunsHalfASecondAfterTheAlarmSparingTheInactiveAndTheSpared) {
    // confusionAfter is the citizen's confusion time once the run has begun. StartAllRunAway
    // brings it to 0, while the sparing variant leaves the 1.0 set below.
    struct Row { const char* name; bool spareTarget; float confusionAfter; };
    const Row rows[] = {{"all run, later without a pause", false, 0.0f}, {"target and hostage spared", true, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        ActorMoveController* target = Person("Target", ActorID::Target, Start::None, nullptr, Path("TargetOut", 3));
        ActorMoveController* citizen = Person("Citizen", ActorID::Citizen, Start::None, nullptr, Path("CitizenOut", 3));
        ActorMoveController* away = Person("Away", ActorID::Citizen, Start::None, nullptr, Path("AwayOut", 3));
        // Deactivated but kept in the list, so the manager has to pass over it. Both its action
        // and its confusion time must stay as they were.
        away->GetGameObject()->SetActive(false);
        for (ActorMoveController* m : {target, citizen, away}) m->confusionTimeForRunway = 1.0f;
        auto* crowd = engine::GameObject::Create("PersonManager")->AddComponent<Orvane::PersonManager>();
        // The last entry is an empty reference, so both ways of starting the crowd have to get
        // past a gap in the list.
        crowd->personList = {target->person, citizen->person, away->person, engine::Ref<Actor>()};
        Frames(1);
        if (row.spareTarget) crowd->StartRunAwayExceptTargetHostage(target->person.Get(), nullptr);
        else crowd->StartAllRunAway();
        // Half a second is 15 frames. Checking after 14 and again after 16 brackets that moment
        // without depending on how the summed frame times round at exactly 15.
        Frames(14);
        EXPECT_EQ(citizen->person->currentActorActionType, ActorActionType::None);
        Frames(2);
        EXPECT_EQ(citizen->person->currentActorActionType, ActorActionType::RunAway);
        // The citizen is at full pace at once in both rows, even in the second, where its
        // confusion time is still 1.
        EXPECT_EQ(citizen->GetSpeed(), 60.0f);
        EXPECT_EQ(target->person->currentActorActionType, row.spareTarget ? ActorActionType::None : ActorActionType::RunAway);
        EXPECT_EQ(away->person->currentActorActionType, ActorActionType::None);
        EXPECT_EQ(citizen->confusionTimeForRunway, row.confusionAfter);
        EXPECT_EQ(away->confusionTimeForRunway, 1.0f);
    }
}

TEST_F(ActorMoveTest, SplineObjectsKeepTheirOwnPacesNotTheWalkingOnes) {
    using Type = GameDefine::ETCObjectType;
    struct Row { const char* name; Type type; Start start; float speed; };
    const Row rows[] = {
        {"drone patrols at 1.5", Type::Drone, Start::Patrol_Walk, 1.5f},
        {"drone patrols running at 3.5", Type::Drone, Start::Patrol_Run, 3.5f},
        {"drum patrols at 2.5", Type::Drum, Start::Patrol_Walk, 2.5f},
        {"glider runs away at 5", Type::HangGlider, Start::RunAway_Run, 5.0f},
        {"glider walks away at 2.5", Type::HangGlider, Start::RunAway_Walk, 2.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        // The path is nine units long and the fastest row covers about five in the measured
        // second, so no object reaches the end and changes the result.
        engine::WaypointPath* path = Path("Line", 10);
        ActorMoveController* move = Object("Drone", ActorID::MapObject, row.type, row.start, path, path);
        // Still from its enable until the start type moves it a frame later.
        EXPECT_EQ(move->currentSplineMove->speed, 0.0f);
        EXPECT_FALSE(move->currentSplineMove->HasMovement());
        Frames(1);
        EXPECT_EQ(move->currentSplineMove->speed, row.speed);
        EXPECT_TRUE(move->currentSplineMove->IsPlaying());
        Frames(30);
        // After one second x should equal the speed. The tolerance leaves room for one extra step
        // from the starting frame, at most 5 / 30, or about 0.17.
        EXPECT_NEAR(move->GetTransform().Position().x, row.speed, 0.2f);
    }
}

TEST_F(ActorMoveTest, ASplinePatrolRaisesItsWaypointEventsAndItsRunAwayEscapesAtTheLast) {
    ActorMoveController* move =
        Object("Drone", ActorID::Target, GameDefine::ETCObjectType::Drone, Start::Patrol_Run, Path("Patrol", 4), Path("Out", 3));
    Frames(1);
    Frames(30);  // 3.5 units: every waypoint of the patrol
    EXPECT_EQ(GraphEvents("Drone"), (std::vector<std::string>{"Action_NavMovePath_0", "Action_NavMovePath_1",
                                                              "Action_NavMovePath_2", "Action_NavMovePath_3"}));
    // A second patrol is refused while the first moves.
    move->StartPatrol();
    EXPECT_EQ(Moves("Drone", "patrol"), 1);
    move->StartRunAway();
    EXPECT_EQ(move->person->currentActorActionType, ActorActionType::RunAway);
    // Two seconds are enough for the two-unit way out. The graph count staying at four shows that
    // the flight raises neither waypoint events nor OnRunAway, though the graph declares both.
    Frames(60);
    EXPECT_EQ(engine::EventLog::Find("target_run_away").size(), 1u);
    EXPECT_EQ(GraphEvents("Drone").size(), 4u);
    EXPECT_FALSE(move->currentSplineMove->IsPlaying());
    EXPECT_EQ(move->GetTransform().Position(), glm::vec3(2, 0, 0));
    // The first run-away has already ended here, so the refusal does not depend on the object
    // still moving.
    move->StartRunAway();
    EXPECT_EQ(Moves("Drone", "run_away"), 1);
}

TEST_F(ActorMoveTest, ASplineObjectWhosePatrolIsItsWayOutSpeedsUpOnIt) {
    engine::WaypointPath* loop = Path("Loop", 20);
    ActorMoveController* move =
        Object("Drum", ActorID::Target, GameDefine::ETCObjectType::Drum, Start::Patrol_Walk, loop, loop);
    Frames(31);
    // Measured before the speed-up to show that the movement continues. One second at 5 adds 5 to
    // the distance; had the path been restarted, the counter would read about 5 in all and the
    // difference only about 2.5.
    const float walked = move->currentSplineMove->Travelled();
    move->StartRunAway();
    Frames(30);
    EXPECT_EQ(move->currentSplineMove->speed, 5.0f);
    EXPECT_NEAR(move->currentSplineMove->Travelled() - walked, 5.0f, 0.2f);
    EXPECT_TRUE(engine::EventLog::Find("target_run_away").empty());
}

// The checks follow Dead() with no frame in between, so the stop has to happen within that call.
// The after-death mode decides only whether agent and mover are also disabled; speed and movement
// end in each row.
TEST_F(ActorMoveTest, ADeadObjectStopsItsSplineAndADeadPersonItsAgentByItsAfterDeathMode) {
    using After = GameDefine::ActorActionType_AfterDead;
    struct Row { const char* name; After after; bool agentOn; bool moverOn; };
    const Row rows[] = {{"None: stopped, left on", After::None, true, true},
                        {"Freeze: switched off", After::Freeze, false, false},
                        {"Fallen on the floor: switched off", After::Fallen, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        ActorMoveController* move = Person("Walker", ActorID::MapObject, Start::Patrol_Walk, Path("Patrol", 10), nullptr);
        // Set before the death, which is when the mode takes effect.
        move->person->currentActorActionType_AfterDead = row.after;
        Frames(3);
        move->person->Dead();
        auto* agent = move->GetComponent<engine::NavMeshAgent>();
        EXPECT_EQ(agent->speed, 0.0f);
        EXPECT_TRUE(agent->isStopped);
        EXPECT_EQ(agent->Enabled(), row.agentOn);
        EXPECT_EQ(move->currentNavMove->Enabled(), row.moverOn);
        EXPECT_FALSE(move->currentNavMove->IsMoving());
    }
    SetUp();
    ActorMoveController* drone =
        Object("Drone", ActorID::MapObject, GameDefine::ETCObjectType::Drone, Start::Patrol_Walk, Path("Patrol", 10), nullptr);
    Frames(3);
    drone->person->Dead();
    EXPECT_FALSE(drone->currentSplineMove->HasMovement());
    EXPECT_FALSE(drone->currentSplineMove->Enabled());
    // Compared exactly after ten more frames: at 1.5 units a second, a spline still running would
    // have moved the drone by about half a unit.
    const glm::vec3 at = drone->GetTransform().Position();
    Frames(10);
    EXPECT_EQ(drone->GetTransform().Position(), at);
}

}  // namespace
