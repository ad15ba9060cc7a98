// Shots fired from the rig on the first stage of chapter 0: where the ray goes decides what the kill rule
// does, what is counted and how the mission ends.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/graph/SceneGraph.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/ImpactPoint.h"
#include "player/KillmodeManager.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "tests/core/BootFixture.h"
#include "tests/player/StageFixture.h"

namespace {

// Fires the rig's weapon in a loaded stage and judges the outcome from the event log, the
// mission's counters and the engine's time scale. The usual path is to start a mission, turn the
// rig, confirm with a raycast what lies ahead, clear the log, call Shoot and step the engine in
// frames of a thirtieth of a second. The log, the mission instance and the clock are shared static
// state, so the log has to be cleared after loading and before firing for event counts to belong
// to the shot. Effects that come later, such as a bullet landing or the mission ending, are
// reached by running the engine for a stretch of seconds.
constexpr float kDt = 1.0f / 30.0f;

// One row of the table. aimAt is a full object path, while struck is the bare name of the object
// the ray meets, so "Map/Building_01" pairs with "Building_01". shotHits is the event's own flag
// and can be false although something was struck, as the building row shows.
struct ShotCase {
    const char* name;
    const char* aimAt;  // object path, or "" for straight up
    const char* struck;
    bool shotHits;
    // The mission's counters after a single shot, so in each row the two add up to one.
    int hits, misses;
    bool targetDies;
};

class ShotTest : public StageFixture {
  protected:
    // Casts a plain ray from the rig along its forward direction, up to 1000 units, and gives the
    // name of what it meets, or "" for nothing. It guards the setup: a badly aimed rig fails here
    // and not in a later, less telling check. It does not apply the shot's own filtering, so a
    // threat zone in the way is reported.
    static std::string StruckBy(Player* rig) {
        engine::RaycastHit hit;
        const engine::Transform& t = rig->GetTransform();
        if (!engine::Physics::Raycast(t.Position(), t.Forward(), hit, 1000.0f)) return "";
        return hit.GetGameObject() ? hit.GetGameObject()->Name() : "";
    }

    // Joins the newest mission_result as state, slash, reason, so a state of "Success" with reason
    // 0 reads "Success/0". It gives "" while no result has been logged.
    static std::string Result() {
        const auto r = engine::EventLog::Find("mission_result");
        return r.empty() ? "" : r.back().fields.value("state", "") + "/" + std::to_string(r.back().fields.value("reason", 0));
    }
};

class ShotTable : public ShotTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTable, WhereTheShotGoesDecidesTheHitAndTheEnd) {
    const ShotCase& c = GetParam();
    {
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        // A row with a path aims at that object's centre. The sky row has no path and aims almost
        // straight up, the small z keeping the direction off the exact vertical.
        AimAlong(rig, c.aimAt[0] ? Centre(c.aimAt) - rig->GetTransform().Position() : glm::vec3(0, 1, 0.05f));
        ASSERT_EQ(StruckBy(rig), c.struck);
        const int bullets = rig->playerBulletController->CurrentBulletCount;
        // Drops what loading the stage logged, so the exact event counts below belong to this one
        // shot.
        engine::EventLog::Clear();
        rig->playerShootController->Shoot();
        engine::Engine::StepFrames(1, kDt);

        const auto shots = engine::EventLog::Find("shot");
        ASSERT_EQ(shots.size(), 1u);
        // The fallback is the opposite of the expected value, so an event without the "hit" field
        // fails in every row.
        EXPECT_EQ(shots[0].fields.value("hit", !c.shotHits), c.shotHits);
        // The "?" fallback tells a missing field from the empty name that the sky row expects.
        EXPECT_EQ(shots[0].fields.value("object", "?"), c.struck);
        EXPECT_EQ(rig->playerBulletController->CurrentBulletCount, bullets - 1);
        // The counters are compared as absolute numbers, which works because each row starts its
        // own mission and fires once.
        const Mission_ResultData& counts = Mission_X::Instance()->missionResultData;
        EXPECT_EQ(counts.hit, c.hits);
        EXPECT_EQ(counts.miss, c.misses);
        // After a single frame a target is already dead, unlike a civilian, whose damage waits for
        // the bullet.
        EXPECT_EQ(engine::EventLog::Find("actor_dead").size(), c.targetDies ? 1u : 0u);
        const auto hits = engine::EventLog::Find("actor_hit");
        // An assert and not an expect, because hits[0] is read below.
        ASSERT_EQ(hits.size(), c.shotHits ? 1u : 0u);
        if (c.shotHits) {
            // The rule hands the weapon's damage on; the actor raises a head hit by the head-shot rate.
            const auto rules = engine::GameObject::FindObjectsOfType<KillmodeManager>();
            ASSERT_EQ(rules.size(), 1u);
            const int32_t damage = rules[0]->currentGunDamage;
            // Needed for the damage checks below: their fallback is 0, so with a weapon damage of
            // 0 an event lacking the field would pass.
            ASSERT_GT(damage, 0);
            const bool head = std::string(c.struck) == "Head";
            EXPECT_EQ(hits[0].fields.value("zone", ""), c.struck);
            if (head) {
                // At least the weapon's damage, so the check does not depend on the size of the
                // head-shot rate.
                EXPECT_GE(hits[0].fields.value("damage", 0), damage);
            } else {
                EXPECT_EQ(hits[0].fields.value("damage", 0), damage);
            }
        }
        if (c.targetDies) {
            // The final kill stops the world for the ride; the clear follows a second of game time after it.
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
            EXPECT_FALSE(rig->playerShootController->LastShot == false);
            // The run goes on in seconds although the game's clock stands at 0. At 4.5 seconds the
            // bullet must still be riding, and one second later it must have landed, so the two
            // runs bracket the landing between about 4.5 and 5.5 seconds after the shot.
            engine::Engine::RunFor(4.5, kDt);
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
            EXPECT_TRUE(engine::EventLog::Find("hit_effect").empty());
            engine::Engine::RunFor(1.0, kDt);
            // Landed: the world's clock is on its way back.
            EXPECT_GT(engine::Time::TimeScale(), 0.0f);
            EXPECT_FALSE(engine::EventLog::Find("hit_effect").empty());
            engine::Engine::RunFor(2.0, kDt);
            EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
            // rfind with position 0 is a prefix test, so any reason after "Success" is accepted.
            EXPECT_EQ(Result().rfind("Success", 0), 0u) << Result();
        } else {
            EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        }
    }
}

// The last argument names each case after its row, as in
// "Shots/ShotTable.WhereTheShotGoesDecidesTheHitAndTheEnd/head". GoogleTest needs these names to
// be unique and free of spaces. The building row has a struck object but counts as a miss, since
// no actor was hit.
INSTANTIATE_TEST_SUITE_P(Shots, ShotTable,
                         ::testing::Values(ShotCase{"head", "Actors/Target_Boss/Head", "Head", true, 1, 0, true},
                                           ShotCase{"body", "Actors/Target_Boss/Body", "Body", true, 1, 0, true},
                                           ShotCase{"building", "Map/Building_01", "Building_01", false, 0, 1, false},
                                           ShotCase{"sky", "", "", false, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows a civilian's death in three stages: the miss is counted within a frame of the shot, the
// death comes once the bullet's travel time has passed, and the mission result follows within
// three more seconds.
TEST_F(ShotTest, ACivilianDiesWhenTheBulletLandsAndFailsTheMission) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    AimAlong(rig, Centre("Actors/Citizen_01/Head") - rig->GetTransform().Position());
    ASSERT_EQ(StruckBy(rig), "Head");
    engine::EventLog::Clear();
    rig->playerShootController->Shoot();
    engine::Engine::StepFrames(1, kDt);
    EXPECT_EQ(Mission_X::Instance()->missionResultData.miss, 1);
    EXPECT_TRUE(engine::EventLog::Find("actor_dead").empty()) << "the damage waits for the bullet";
    // The travel time is read from the controller, with 0.2 seconds of margin for the landing to
    // be handled.
    engine::Engine::RunFor(rig->playerBulletController->throwBulletTime + 0.2, kDt);
    EXPECT_EQ(engine::EventLog::Find("actor_dead").size(), 1u);
    engine::Engine::RunFor(3.0, kDt);
    EXPECT_NE(Result().find("/1"), std::string::npos) << Result();
}

// A shot's events are made only while something hears them: with no entries kept and no lines printed,
// an open events file still gets every one of them, the crowd's too.
TEST_F(ShotTest, AnEventsFileAloneHearsEveryEventOfAShot) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    AimAlong(rig, Centre("Actors/Citizen_01/Body") - rig->GetTransform().Position());
    ASSERT_EQ(StruckBy(rig), "Body");
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "kestrane_shot_events_" + std::to_string(::getpid()) + ".jsonl";
    // Turning entries off leaves the log without a listener, which the next check confirms.
    // Opening the file must then be enough to make Heard true again.
    engine::EventLog::SetKeepEntries(false);
    EXPECT_FALSE(engine::EventLog::Heard());
    ASSERT_TRUE(engine::EventLog::OpenFile(path));
    EXPECT_TRUE(engine::EventLog::Heard());
    rig->playerShootController->Shoot();
    engine::Engine::RunFor(rig->playerBulletController->throwBulletTime + 0.6, kDt);
    // The file is closed before it is read back, and entries are switched on again because the
    // setting is static and outlives this test's own objects.
    engine::EventLog::CloseFile();
    engine::EventLog::SetKeepEntries(true);
    std::ifstream in(path);
    std::set<std::string> seen;
    std::string line, shotActor, hitZone;
    while (std::getline(in, line)) {
        // Parsing does not throw on a bad line but gives a discarded value. The value() call after
        // it does throw on that, so a malformed line still fails the test.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        const std::string event = j.value("event", "");
        // Crowd events share one name, so the reaction is added to tell them apart: a crowd event
        // with reaction "run_away" is stored as "crowd run_away".
        seen.insert(event == "crowd" ? "crowd " + j.value("reaction", "") : event);
        if (event == "shot") shotActor = j.value("actor", "");
        if (event == "actor_hit") hitZone = j.value("zone", "");
    }
    // Removed before the checks, so a failed expectation leaves no file behind.
    std::remove(path.c_str());
    for (const char* want : {"shot", "actor_hit", "hit_effect", "actor_move", "crowd run_away", "crowd target_alert"})
        EXPECT_EQ(seen.count(want), 1u) << want;
    // The shot names the actor that owns the struck part, while the zone names the part itself.
    EXPECT_EQ(shotActor, "Citizen_01");
    EXPECT_EQ(hitZone, "Body");
}

TEST_F(ShotTest, ABulletInFlightWhenTheStageIsLeftLandsOnNothing) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    AimAlong(rig, Centre("Actors/Citizen_01/Head") - rig->GetTransform().Position());
    ASSERT_EQ(StruckBy(rig), "Head");
    rig->playerShootController->Shoot();
    engine::Engine::StepFrames(1, kDt);
    // The reload happens one frame after the shot, with the bullet still on its way. The old rig
    // belongs to the stage that was left, so nothing below uses it.
    ASSERT_NE(StartMission(), nullptr);  // the stage again, as a retry loads it
    engine::EventLog::Clear();
    // Six seconds give a bullet that outlived the reload time to land and a result time to follow.
    engine::Engine::RunFor(6.0, kDt);
    EXPECT_TRUE(engine::EventLog::Find("actor_dead").empty());
    EXPECT_TRUE(engine::EventLog::Find("mission_result").empty());
}

// A threat zone is a trigger volume for the actors, not something a bullet stops at.
TEST_F(ShotTest, AThreatAreaBeforeAWallIsShotThrough) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    const glm::vec3 wall = Centre("Map/Building_01");
    const glm::vec3 from = rig->GetTransform().Position();
    engine::GameObject* zone = engine::GameObject::Create("ThreatArea");
    // The zone is centred halfway along the line to the wall and is 4 units wide each way, so the
    // aimed ray has to cross it.
    zone->GetTransform().SetPosition(from + (wall - from) * 0.5f);
    zone->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(4.0f));
    AimAlong(rig, wall - from);
    // The plain raycast stops at the zone, which proves it is in the way. The shot event must
    // still name the building behind it.
    ASSERT_EQ(StruckBy(rig), "ThreatArea");
    engine::EventLog::Clear();
    rig->playerShootController->Shoot();
    engine::Engine::StepFrames(1, kDt);
    const auto shots = engine::EventLog::Find("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].fields.value("object", ""), "Building_01");
    EXPECT_EQ(Mission_X::Instance()->missionResultData.miss, 1);
}

// The probe a wall hit leaves hears as far as the stage's detection rate times the firing rig's range,
// the silenced one when its weapon carries a silencer.
TEST_F(ShotTest, AWallHitsProbeHearsByTheFiringRigsRange) {
    for (const bool silenced : {false, true}) {
        SCOPED_TRACE(silenced ? "silenced" : "unsilenced");
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        // Set before firing, since the rig's silencer decides which of the two ranges the probe
        // gets.
        rig->haveSilencer = silenced;
        AimAlong(rig, Centre("Map/Building_01") - rig->GetTransform().Position());
        rig->playerShootController->Shoot();
        // The probe hears by the rig that fired, whatever the mission names meanwhile.
        Mission_X::Instance()->player = nullptr;
        engine::Engine::RunFor(rig->playerBulletController->throwBulletTime + 0.5, kDt);  // the bullet lands
        engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
        ASSERT_NE(pool, nullptr);
        engine::GameObject* probe = pool->Spawn("ImpactPoint");  // the one that listened, taken back
        ASSERT_NE(probe, nullptr);
        const Mission_X* m = Mission_X::Instance();
        // The rates are held as strings, one for each level, so the mission's level picks the
        // entry and stod turns it into a number. With a rate of 0.5 and a range of 20, the probe's
        // radius would have to be 10.
        const double rate = std::stod(m->missionReward->dataMission->BulletDetectionRate.value()[size_t(m->level)]);
        const PlayerShootController* shoot = rig->playerShootController;
        const float range = silenced ? shoot->impactDetectionRange_Silencer : shoot->impactDetectionRange_Normal;
        EXPECT_FLOAT_EQ(probe->GetComponent<ImpactPoint>()->radius, float(rate) * range);
    }
}

// Fires into the sky, so no kill stops the clock. A refused shot shows as an unchanged number of
// shot events and of bullets.
TEST_F(ShotTest, TheShotDelayRefusesAShotWithoutSoundOrBullet) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    AimAlong(rig, glm::vec3(0, 1, 0.05f));
    PlayerShootController* hub = rig->playerShootController;
    // The second call comes one frame, about 0.033 seconds, after the first. A delay above 0.1
    // guarantees that it falls inside the wait.
    ASSERT_GT(hub->shootDelay, 0.1f);
    const int bullets = rig->playerBulletController->CurrentBulletCount;
    engine::EventLog::Clear();
    hub->Shoot();
    engine::Engine::StepFrames(1, kDt);
    hub->Shoot();
    EXPECT_EQ(engine::EventLog::Find("shot").size(), 1u);
    EXPECT_EQ(rig->playerBulletController->CurrentBulletCount, bullets - 1);
    // Once the delay is over the same call works again. The log was not cleared in between, so the
    // totals become two events and two bullets fewer.
    engine::Engine::RunFor(hub->shootDelay + 0.1, kDt);
    hub->Shoot();
    EXPECT_EQ(engine::EventLog::Find("shot").size(), 2u);
    EXPECT_EQ(rig->playerBulletController->CurrentBulletCount, bullets - 2);
}

TEST_F(ShotTest, HalfASecondAfterAnUnsilencedShotTheTargetsHearIt) {
    using GameDefine::MissionType;
    struct Row { const char* name; bool silenced; MissionType type; bool heard; };
    const Row rows[] = {
        {"unsilenced", false, MissionType::Normal, true},
        {"silenced", true, MissionType::Normal, false},
        // The wave modes' crowds keep to their paths whatever the player fires.
        {"prison escape", false, MissionType::PrisonEscape, false},
        {"multi-kill", false, MissionType::MultiKill, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool silenced = row.silenced;
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        // The type is changed on the running mission before the shot, so one stage serves every
        // row.
        Mission_X::Instance()->missionType = row.type;
        // The boss is the one target; a citizen listens too but is not one.
        for (const char* path : {"Actors/Target_Boss", "Actors/Citizen_01"}) {
            engine::GameObject* actor = engine::GameObject::Find(path);
            ASSERT_NE(actor, nullptr);
            // Gives the actor a small graph that reacts to OnHit. Its graph_event entry is how the
            // test sees that the actor heard the shot.
            actor->AddComponent<engine::SceneGraph>()->SetContent(
                {{"events", {{"OnHit", nlohmann::json::array({{{"set", "heard"}, {"value", 1}}})}}}});
        }
        rig->haveSilencer = silenced;
        AimAlong(rig, glm::vec3(0, 1, 0.05f));
        engine::EventLog::Clear();
        rig->playerShootController->Shoot();
        // Reads the log afresh on each call and lists every object whose graph got OnHit, so a
        // listener that heard twice would be listed twice.
        auto heard = [] {
            std::vector<std::string> who;
            for (const auto& e : engine::EventLog::Find("graph_event"))
                if (e.fields.value("name", "") == "OnHit") who.push_back(e.fields.value("object", ""));
            return who;
        };
        // Nothing may be heard by 0.4 seconds, and the next 0.2 bring the total to 0.6, so the
        // reaction must fall between the two, around the half second.
        engine::Engine::RunFor(0.4, kDt);
        EXPECT_TRUE(heard().empty());
        engine::Engine::RunFor(0.2, kDt);
        // Comparing whole lists also proves that the citizen, who carries the same graph, was left
        // out.
        EXPECT_EQ(heard(), row.heard ? std::vector<std::string>{"Target_Boss"} : std::vector<std::string>{});
    }
}

}  // namespace
