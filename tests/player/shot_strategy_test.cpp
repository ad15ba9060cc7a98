// The three shot strategies on the first stage: which one a gun and a stage arm, a shotgun's volley of
// rays and a piercing bullet passing through the people on its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "devtools/RunnerGrants.h"
#include "engine/log/EventLog.h"
#include "engine/object/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/BuckshotActionManager.h"
#include "player/HitAction.h"
#include "player/Player.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "range/ShootingMark.h"
#include "tests/player/StageFixture.h"

namespace {

// Each case starts the mission, arms the rig with Arm, aims it and fires through FireOnce, then
// reads the outcome from the shot event, the mission's counts and the HitAction records left on
// the rig. Arm calls SetShootAction, and the tests install their own ray test or rule wrappers on
// the hub after it. FireOnce clears the event log first, so whatever is read from the log
// afterwards belongs to that shot and the time that follows it. The derived fixtures add a staged
// line of people, hits handed over in a chosen order, and a stage that is set for piercing.
class ShotStrategyTest : public StageFixture {
  protected:
    // Re-arms the rig as the stats would, with `gun` and the stage's piercing entry for its level.
    static void Arm(Player* rig, GameDefine::GunType gun, const std::string& pierce, int quantity = 1,
                    float spread = 0.0f) {
        Mission_X* mission = Mission_X::Instance();
        // The mission must already be running. A failure here returns from Arm alone and leaves
        // the rig with its former weapon.
        ASSERT_TRUE(mission->missionReward && mission->missionReward->dataMission);
        // The table column is indexed by level, so it needs level + 1 entries with the wanted one
        // last: at level 3 it becomes 0, 0, 0, pierce.
        std::vector<std::string> column(static_cast<size_t>(mission->level) + 1, "0");
        column.back() = pierce;
        mission->missionReward->dataMission->Pierce = column;
        PlayerShootController* hub = rig->playerShootController;
        hub->weaponType = gun;
        hub->oneShotQuantity = quantity;
        hub->bulletSpreadAngle = spread;
        // Comes last because the strategy is chosen here from the gun and the piercing entry
        // written above.
        hub->SetShootAction();
    }

    // Counts the calls of the rule's pellet and piercing checks, passing each on.
    static void CountRuleCalls(PlayerShootController* hub, int& calls) {
        for (PlayerShootController::HitOperation* op : {&hub->ModeShotGunAction, &hub->ModePenetrationAction}) {
            // The wrapper needs its own copy of the operation; going through the pointer would
            // make it call itself without end.
            PlayerShootController::HitOperation inner = *op;
            *op = [inner, &calls](HitAction* h) {
                // The counter is held by reference, so the caller's variable has to live as long
                // as this hub may fire.
                ++calls;
                // A check that was not set is still counted but not called.
                if (inner) inner(h);
            };
        }
    }

    static nlohmann::json FireOnce(Player* rig) {
        // Drops the events of earlier shots and of the mission's start, so the count of one below
        // speaks of this shot alone.
        engine::EventLog::Clear();
        rig->playerShootController->Shoot();
        engine::Engine::StepFrames(1, kStageDt);
        const auto shots = engine::EventLog::Find("shot");
        // A fatal assertion can't be used in a function that returns a value, so the failure is
        // recorded here and the function goes on.
        EXPECT_EQ(shots.size(), 1u);
        // Without a shot the caller gets an empty object, and its lookups fall back to the
        // defaults they name.
        return shots.empty() ? nlohmann::json::object() : shots[0].fields;
    }

    // The actors the rule damaged, by name, sorted.
    static std::vector<std::string> HitActors() {
        std::vector<std::string> names;
        // Repeated hits on one actor stay in the list as repeated names, so a double hit shows up
        // in the comparisons.
        for (const auto& e : engine::EventLog::Find("actor_hit")) names.push_back(e.fields.value("actor", ""));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Hands out a reference to the running mission's data, so each call reads the counts as they
    // stand at that moment.
    static const Mission_ResultData& Counts() { return Mission_X::Instance()->missionResultData; }
};

struct ChoiceCase {
    const char* name;
    GameDefine::GunType gun;
    const char* pierce;
    const char* strategy;
};

class StrategyChoice : public ShotStrategyTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StrategyChoice, TheGunAndTheStageChooseTheShot) {
    const ChoiceCase& c = GetParam();
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, c.gun, c.pierce);
    // Nearly straight up, where the ray meets nothing, so each row counts one miss whatever the
    // strategy.
    AimAlong(rig, glm::vec3(0, 1, 0.05f));
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("strategy", ""), c.strategy);
    EXPECT_EQ(shot.value("rays", 0), 1);
    EXPECT_EQ(Counts().miss, 1);
}

// An empty entry counts as no piercing, the same as 0. The shotgun fires its volley even where the
// stage sets piercing, so the gun is decided before the stage's entry.
INSTANTIATE_TEST_SUITE_P(
    Guns, StrategyChoice,
    ::testing::Values(ChoiceCase{"rifle", GameDefine::GunType::SniperRifle, "0", "Normal"},
                      ChoiceCase{"rifle_empty_entry", GameDefine::GunType::SniperRifle, "", "Normal"},
                      ChoiceCase{"rifle_piercing", GameDefine::GunType::SniperRifle, "1", "Penetration"},
                      ChoiceCase{"pistol_piercing", GameDefine::GunType::Pistol, "1", "Penetration"},
                      ChoiceCase{"shotgun", GameDefine::GunType::ShotGun, "0", "Buckshot"},
                      ChoiceCase{"shotgun_piercing", GameDefine::GunType::ShotGun, "1", "Buckshot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotStrategyTest, AVolleyCountsOneHitWhateverNumberOfPelletsStrikes) {
    struct Case {
        const char* name;
        int quantity;
        int rays, ruleCalls, perActor;
    };
    // The quantity includes the centre ray: 1 fires it alone and 3 adds two pellets. With no
    // spread they all lie on one line and strike the same actor.
    for (const Case& c : {Case{"centre ray alone", 1, 1, 1, 1}, Case{"three rays, no spread", 3, 3, 3, 3}}) {
        SCOPED_TRACE(c.name);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        Arm(rig, GameDefine::GunType::ShotGun, "0", c.quantity, 0.0f);
        int calls = 0;
        // Wrapped after Arm, so the counters sit on the checks that the armed hub holds when it
        // fires.
        CountRuleCalls(rig->playerShootController, calls);
        AimAlong(rig, Centre("Actors/Target_Boss/Body") - rig->GetTransform().Position());
        const nlohmann::json shot = FireOnce(rig);
        EXPECT_EQ(shot.value("strategy", ""), "Buckshot");
        EXPECT_TRUE(shot.value("hit", false));
        EXPECT_EQ(shot.value("rays", 0), c.rays);
        EXPECT_EQ(calls, c.ruleCalls);
        EXPECT_EQ(Counts().hit, 1);
        EXPECT_EQ(Counts().miss, 0);
        // The rig can carry more than one of these components, and the last in the list is taken
        // as the one just armed.
        const auto* volley = rig->GetGameObject()->GetComponents<BuckshotActionManager>().back();
        const std::vector<HitShotGun>& struck = volley->hitAction->hitShotGun;
        // Hits are grouped by actor: three pellets on the boss make one entry with a count of 3
        // and three stored ray hits, while the mission counts a single hit.
        ASSERT_EQ(struck.size(), 1u);
        EXPECT_EQ(struck[0].hits_Count, c.perActor);
        EXPECT_EQ(struck[0].hits_Raycast.size(), static_cast<size_t>(c.perActor));
        EXPECT_EQ(struck[0].hit_Target->GetGameObject()->Name(), "Target_Boss");
    }
}

TEST_F(ShotStrategyTest, PelletsIntoNothingAreDroppedAndTheVolleyIsOneMiss) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::ShotGun, "0", 8, 6.0f);
    AimAlong(rig, glm::vec3(0, 1, 0.05f));
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("rays", 0), 1) << "only the centre ray is kept, for its sky flight";
    // The default is the opposite of what is expected, so an event that lacks the field fails as
    // well.
    EXPECT_FALSE(shot.value("hit", true));
    EXPECT_EQ(Counts().miss, 1);
    EXPECT_EQ(Counts().hit, 0);
}

TEST_F(ShotStrategyTest, TwelveRaysOnAWallAreNumberedToElevenAndCountOneMiss) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    // No spread sends all twelve rays the same way, so none of them misses the wall and gets
    // dropped.
    Arm(rig, GameDefine::GunType::ShotGun, "0", 12, 0.0f);
    AimAlong(rig, Centre("Map/Building_01") - rig->GetTransform().Position());
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("rays", 0), 12);
    EXPECT_EQ(shot.value("object", ""), "Building_01");
    const auto* volley = rig->GetGameObject()->GetComponents<BuckshotActionManager>().back();
    // Numbering starts at zero with the centre ray, so the twelfth ray is 11; the record keeps the
    // number of the last one.
    EXPECT_EQ(volley->hitAction->index, "11");
    // A wall is no actor, so it gets no entry here, and the volley as a whole counts one miss
    // instead of twelve.
    EXPECT_TRUE(volley->hitAction->hitShotGun.empty());
    EXPECT_EQ(Counts().miss, 1);
}

TEST_F(ShotStrategyTest, ARefusedVolleyStillClearsTheFinalKillFlag) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::ShotGun, "0", 3, 6.0f);
    AimAlong(rig, glm::vec3(0, 1, 0.05f));
    // This accepted shot starts the delay, and just one frame passes before the next press.
    FireOnce(rig);
    PlayerShootController* hub = rig->playerShootController;
    hub->LastShot = true;
    // The first shot's event is still in the log and would hide that the second press fired
    // nothing.
    engine::EventLog::Clear();
    hub->Shoot();  // inside the shot delay
    EXPECT_TRUE(engine::EventLog::Find("shot").empty());
    EXPECT_FALSE(hub->LastShot);
}

class PiercingTest : public ShotStrategyTest {
  protected:
    // Puts the citizen on the line from the rig to the boss, halfway, so one bullet passes both.
    static void CitizenBeforeTheBoss(Player* rig) {
        engine::GameObject* citizen = engine::GameObject::Find("Actors/Citizen_01");
        ASSERT_NE(citizen, nullptr);
        const glm::vec3 from = rig->GetTransform().Position();
        const glm::vec3 boss = Centre("Actors/Target_Boss/Body");
        // The way from the body's centre to the actor's root. Adding it to the midpoint puts the
        // body's centre on the line of fire; with a root 1 unit below that centre, the root is
        // placed 1 unit below the midpoint.
        const glm::vec3 offset = citizen->GetTransform().Position() - Centre("Actors/Citizen_01/Body");
        citizen->GetTransform().SetPosition(from + (boss - from) * 0.5f + offset);
    }
};

TEST_F(PiercingTest, TheBulletPassesEveryoneOnItsLineAndTheRuleGetsThemOnce) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::SniperRifle, "1");
    int calls = 0;
    CountRuleCalls(rig->playerShootController, calls);
    CitizenBeforeTheBoss(rig);
    AimAlong(rig, Centre("Actors/Target_Boss/Body") - rig->GetTransform().Position());
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("strategy", ""), "Penetration");
    // In the order the ray test returns them, which is not by distance.
    std::vector<std::string> pierced = shot.value("pierced", std::vector<std::string>{});
    std::sort(pierced.begin(), pierced.end());
    EXPECT_EQ(pierced, (std::vector<std::string>{"Citizen_01", "Target_Boss"}));
    EXPECT_EQ(shot.value("actor", ""), "Citizen_01") << "the nearest one is the last one the bullet is shown at";
    // Two people are struck but the rule is called once, with one record that holds both, unlike a
    // volley, where it is called for each pellet that strikes an actor.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(HitActors(), (std::vector<std::string>{"Citizen_01", "Target_Boss"}));
}

// Pool copies of one template all bear its name; each is still a person of its own.
TEST_F(PiercingTest, TwoCopiesOfOneTemplateAreBothPierced) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::SniperRifle, "1");
    CitizenBeforeTheBoss(rig);
    engine::GameObject* citizen = engine::GameObject::Find("Actors/Citizen_01");
    engine::GameObject* copy = engine::Resources::Instantiate(citizen, citizen->GetTransform().Parent());
    ASSERT_NE(copy, nullptr);
    // Gives the copy exactly the citizen's name, so the two can be told apart by the object alone
    // and not by name.
    copy->SetName(citizen->Name());
    const glm::vec3 from = rig->GetTransform().Position();
    // Halfway to the citizen, who stands halfway to the boss, so the copy is about a quarter of
    // the way along the line.
    copy->GetTransform().SetPosition(from + (citizen->GetTransform().Position() - from) * 0.5f);
    AimAlong(rig, Centre("Actors/Target_Boss/Body") - from);
    const nlohmann::json shot = FireOnce(rig);
    std::vector<std::string> pierced = shot.value("pierced", std::vector<std::string>{});
    std::sort(pierced.begin(), pierced.end());
    EXPECT_EQ(pierced, (std::vector<std::string>{"Citizen_01", "Citizen_01", "Target_Boss"}));
}

TEST_F(PiercingTest, AWallStopsTheBulletBeforeThoseBehindIt) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::SniperRifle, "1");
    CitizenBeforeTheBoss(rig);
    AimAlong(rig, Centre("Actors/Target_Boss/Body") - rig->GetTransform().Position());
    engine::RaycastHit citizen;
    const engine::Transform& t = rig->GetTransform();
    // The rig is already aimed, so its forward direction is the line of fire, and the nearest hit
    // on it gives the distance to the citizen's front.
    ASSERT_TRUE(engine::Physics::Raycast(t.Position(), t.Forward(), citizen, 1000.0f));
    // A thin wall just behind the citizen, well before the boss.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetTag("Building");
    wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(6.0f, 6.0f, 0.02f));
    // Turns the wall's thin side along the line of fire, so its face meets the bullet squarely.
    wall->GetTransform().SetRotation(glm::quatLookAt(-t.Forward(), glm::vec3(0, 1, 0)));
    // The face lies about 0.29 units behind the point where the ray enters the citizen, so the
    // citizen's hit comes before the wall's and the boss's comes after it.
    wall->GetTransform().SetPosition(t.Position() + t.Forward() * (citizen.distance + 0.3f));
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("pierced", std::vector<std::string>{}), std::vector<std::string>{"Citizen_01"});
    // The log keeps filling while the bullet flies, so a late hit on the boss would still be found
    // below.
    engine::Engine::RunFor(3.0, kStageDt);
    const std::vector<std::string> hit = HitActors();
    EXPECT_EQ(std::count(hit.begin(), hit.end(), "Target_Boss"), 0) << "the boss behind the wall is untouched";
}

TEST_F(PiercingTest, AShotIntoTheWallAloneIsOneMiss) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::SniperRifle, "1");
    AimAlong(rig, Centre("Map/Building_01") - rig->GetTransform().Position());
    const nlohmann::json shot = FireOnce(rig);
    EXPECT_EQ(shot.value("object", ""), "Building_01");
    // The placeholder default makes a missing field fail; with an empty default it would pass as
    // if nothing had been pierced.
    EXPECT_TRUE(shot.value("pierced", std::vector<std::string>{"?"}).empty());
    EXPECT_EQ(Counts().miss, 1);
}

}  // namespace

namespace {

// The hits the ray test hands back, in the order given and at the distances given, so the piercing
// walk can be checked against any order the physics may return.
struct GivenHit {
    const char* path;
    float distance;
};

class GivenHitsTest : public ShotStrategyTest {
  protected:
    static void Give(Player* rig, const std::vector<GivenHit>& given) {
        std::vector<engine::RaycastHit> hits;
        const glm::vec3 from = rig->GetTransform().Position();
        for (const GivenHit& g : given) {
            engine::RaycastHit h;
            const glm::vec3 to = Centre(g.path);
            engine::Collider* c = engine::GameObject::Find(g.path)->GetComponent<engine::Collider>();
            // Casting against this one collider yields a genuine hit on it, whatever else stands
            // in between.
            ASSERT_TRUE(engine::Physics::RaycastCollider(*c, from, glm::normalize(to - from), 1000.0f, h)) << g.path;
            // Only the distance is replaced, so the hit may claim a distance that doesn't agree
            // with its point.
            h.distance = g.distance;
            hits.push_back(h);
        }
        rig->playerShootController->RaycastAll = [hits](const glm::quat&, float, std::vector<engine::RaycastHit>& out) {
            out = hits;
        };
    }
};

TEST_F(GivenHitsTest, EachActorKeepsItsFirstHitAndTheWallCutsStrictlyBehindIt) {
    struct Row {
        const char* name;
        std::vector<GivenHit> hits;
        std::vector<std::string> pierced;
        std::string zone;  // the zone the kept hit struck
        int misses;
    };
    // In the first row the head comes first in the list though the body is nearer, 49 against 50,
    // and the head is kept: list order decides. The other rows set the wall at 40: an actor at 40
    // is still pierced, one at 40.01 is not.
    const Row rows[] = {
        {"head and body of one actor", {{"Actors/Target_Boss/Head", 50}, {"Actors/Target_Boss/Body", 49}},
         {"Target_Boss"}, "Head", 0},
        {"an actor exactly at the wall", {{"Actors/Citizen_01/Body", 40}, {"Map/Building_01", 40}}, {"Citizen_01"}, "Body", 1},
        {"an actor just behind the wall", {{"Map/Building_01", 40}, {"Actors/Citizen_01/Body", 40.01f}}, {}, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        Arm(rig, GameDefine::GunType::SniperRifle, "1");
        Give(rig, row.hits);
        const nlohmann::json shot = FireOnce(rig);
        EXPECT_EQ(shot.value("pierced", std::vector<std::string>{"?"}), row.pierced);
        const auto* record = rig->GetGameObject()->GetComponents<HitAction>().back();
        // Fatal on purpose, as the zone check below reads the first element.
        ASSERT_EQ(record->hitPenetration.hits_Target.size(), row.pierced.size());
        // An empty zone marks the row in which no actor is kept, so there is no element to look
        // at.
        if (!row.zone.empty()) {
            EXPECT_EQ(record->hitPenetration.hits_Target[0].GetGameObject()->Name(), row.zone);
        }
        EXPECT_EQ(Counts().miss, row.misses) << "a civilian counts a miss through the rule";
    }
}

// The piercing shot tests its ray before the recoil puts the scope overlay back at rest; the others after.
TEST_F(GivenHitsTest, OnlyThePiercingShotTestsItsRayBeforeTheRecoil) {
    for (const char* pierce : {"1", "0"}) {
        SCOPED_TRACE(pierce);
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        Arm(rig, GameDefine::GunType::SniperRifle, pierce);
        engine::GameObject* overlay = rig->playerZoomControoller->ScopeAim.Get();
        ASSERT_NE(overlay, nullptr);
        // With the scope up the recoil acts on the overlay, which is what makes the order of the
        // two steps visible.
        rig->playerZoomControoller->zoomCount = 4.0f;
        // Any place off the origin would do: a ray test that runs first sees 7, one that runs
        // after the recoil sees 0.
        overlay->GetTransform().SetPosition(glm::vec3(7.0f, 0.0f, 0.0f));
        std::vector<float> seen;
        engine::Ref<engine::GameObject> o(overlay);
        rig->playerShootController->RaycastAll = [o, &seen](const glm::quat&, float, std::vector<engine::RaycastHit>& out) {
            // -1 matches neither expected value, so an overlay that no longer exists fails the
            // check.
            seen.push_back(o ? o->GetTransform().Position().x : -1.0f);
            out.clear();
        };
        FireOnce(rig);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::string(pierce) == "1" ? 7.0f : 0.0f);
    }
}

// The piercing stage: two targets in a row in the open, civilians in front of a wall with a target behind.
class PiercingStageTest : public ShotStrategyTest {
  protected:
    void SetUp() override {
        ShotStrategyTest::SetUp();
        // Chosen before the test body starts the mission, so the rig and its piercing come from
        // this stage's own data and Arm is not used.
        stage_ = "Mission_00_Normal_004";
    }
    // The stage asks for an attack of 145: the starter rifle's body shot leaves its targets standing.
    Player* StartArmed() {
        engine::SceneManager::LoadScene("01_MainCore", engine::LoadMode::Single);
        // Returns null if the core isn't initialised in time, and the test stops on that; the
        // grant and the mission start come only after it.
        if (!StepUntil([] { return MainCore::Instance() && MainCore::Instance()->IsInitialized(); })) return nullptr;
        std::string error;
        EXPECT_TRUE(TryGrantForChecks("weapon", "Key_SniperRifle_T1-1", &error)) << error;
        return StartMission();
    }
};

TEST_F(PiercingStageTest, OneBulletThroughTheRowWinsAndTheWallShieldsTheTargetBehindIt) {
    struct Row {
        const char* name;
        const char* aimAt;
        std::vector<std::string> pierced;
        std::vector<std::string> dead;  // after the landing
        const char* result;
    };
    const Row rows[] = {
        {"two targets in a row", "Actors/Target_Boss/Body", {"Target_02", "Target_Boss"}, {"Target_02", "Target_Boss"},
         "Success"},
        {"civilians before the wall", "Actors/Citizen_01/Body", {"Citizen_01", "Citizen_02"}, {"Citizen_01", "Citizen_02"},
         "Fail"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row gets a new mission, because the people killed in one row must be alive again
        // in the next.
        Player* rig = StartArmed();
        ASSERT_NE(rig, nullptr);
        FireAlongTheRigsRay(rig);
        AimAlong(rig, Centre(row.aimAt) - rig->GetTransform().Position());
        const nlohmann::json shot = FireOnce(rig);
        EXPECT_EQ(shot.value("strategy", ""), "Penetration") << "the stage's table row sets piercing";
        std::vector<std::string> pierced = shot.value("pierced", std::vector<std::string>{});
        std::sort(pierced.begin(), pierced.end());
        EXPECT_EQ(pierced, row.pierced);
        // Leaves time for the bullet to land and for the mission to give its result; both are read
        // from the same log below.
        engine::Engine::RunFor(8.0, kStageDt);
        std::vector<std::string> dead;
        for (const auto& e : engine::EventLog::Find("actor_dead")) dead.push_back(e.fields.value("actor", ""));
        std::sort(dead.begin(), dead.end());
        EXPECT_EQ(dead, row.dead) << "Target_03 behind the wall is untouched";
        const auto results = engine::EventLog::Find("mission_result");
        // Must be fatal, since reading the last element of an empty list is undefined.
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back().fields.value("state", ""), row.result);
    }
}

}  // namespace

namespace {

// Centre ray on a wall, the first pellet into nothing, the second on the boss: the pellet into nothing
// is not numbered, so the boss's pellet goes to the rule as "01".
TEST_F(GivenHitsTest, APelletIntoNothingTakesNoNumber) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Arm(rig, GameDefine::GunType::ShotGun, "0", 3, 6.0f);
    AimAlong(rig, glm::vec3(0, 1, 0.05f));  // the probes along the pellets meet nothing
    const glm::vec3 from = rig->GetTransform().Position();
    auto onto = [&](const char* path) {
        engine::RaycastHit h;
        engine::Collider* c = engine::GameObject::Find(path)->GetComponent<engine::Collider>();
        EXPECT_TRUE(engine::Physics::RaycastCollider(*c, from, glm::normalize(Centre(path) - from), 1000.0f, h));
        return std::vector<engine::RaycastHit>{h};
    };
    // The answers are given in the order of the calls: the centre ray, then the two pellets.
    const std::vector<std::vector<engine::RaycastHit>> answers = {onto("Map/Building_01"), {},
                                                                  onto("Actors/Target_Boss/Body")};
    int call = 0;
    PlayerShootController* hub = rig->playerShootController;
    hub->RaycastAll = [&](const glm::quat&, float, std::vector<engine::RaycastHit>& out) {
        // The remainder wraps the counter, so a further call starts again at the first answer and
        // doesn't read past the end.
        out = answers[static_cast<size_t>(call++ % 3)];
    };
    std::vector<std::string> ruleIndexes;
    // Copied before the hub's operation is replaced, so the wrapper below passes the call on to
    // the real rule and not to itself.
    PlayerShootController::HitOperation rule = hub->ModeShotGunAction;
    hub->ModeShotGunAction = [&, rule](HitAction* h) {
        // The number is noted during the call because the record is shared by the whole volley and
        // its index changes from ray to ray.
        ruleIndexes.push_back(h->index);
        rule(h);
    };
    const nlohmann::json shot = FireOnce(rig);
    // Three rays were asked for and the one that met nothing is left out.
    EXPECT_EQ(shot.value("rays", 0), 2);
    EXPECT_EQ(shot.value("object", ""), "Building_01") << "the centre ray";
    EXPECT_EQ(ruleIndexes, std::vector<std::string>{"01"});
    const auto* volley = rig->GetGameObject()->GetComponents<BuckshotActionManager>().back();
    ASSERT_EQ(volley->hitAction->hitShotGun.size(), 1u);
    // One pellet on the boss makes the whole volley a hit, even though the centre ray struck a
    // wall.
    EXPECT_EQ(Counts().hit, 1);
    EXPECT_EQ(Counts().miss, 0);
}

}  // namespace

namespace {

// The shooting range's fresh ray after the piercing walk: a range target it meets becomes the record's hit.
TEST_F(ShotStrategyTest, OnlyInTheShootingRangeAPiercingShotRecordsTheRangeTargetItMeets) {
    for (const auto type : {GameDefine::MissionType::ShootingRange, GameDefine::MissionType::Normal}) {
        const bool range = type == GameDefine::MissionType::ShootingRange;
        SCOPED_TRACE(range ? "range" : "normal");
        Player* rig = StartMission();
        ASSERT_NE(rig, nullptr);
        Arm(rig, GameDefine::GunType::SniperRifle, "1");
        // Aims at empty sky first; the target is then placed 20 units along this direction and is
        // the one thing on the ray.
        AimAlong(rig, glm::vec3(0, 1, 0.05f));
        const engine::Transform& t = rig->GetTransform();
        engine::GameObject* mark = engine::GameObject::Create("RangeTarget");
        mark->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2.0f));
        mark->AddComponent<ShootingMark>();
        mark->GetTransform().SetPosition(t.Position() + t.Forward() * 20.0f);
        engine::Engine::StepFrames(1, kStageDt);
        // Changed after the mission has started, so both passes are set up alike and differ just
        // in the type seen by the shot.
        Mission_X::Instance()->missionType = type;
        FireOnce(rig);
        const auto* record = rig->GetGameObject()->GetComponents<HitAction>().back();
        // In a normal mission the record's hit stays empty though the same target stands on the
        // ray, so the piercing walk alone does not record it.
        EXPECT_EQ(record->hit.GetGameObject(), range ? mark : nullptr);
    }
}

}  // namespace
