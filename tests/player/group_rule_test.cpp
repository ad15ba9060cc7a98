// The group kill rule on the prison-escape stage: every target's death lowers the count, the last one
// rides the bullet; drums count hits but are no targets; the shooters' player-dead timers light the
// danger notice until they die, and a decided mission cancels them all. Last, the single-target rule's
// look-ahead on the first stage.
#include <gtest/gtest.h>

#include <string>

#include "actors/Actor.h"
#include "engine/log/EventLog.h"
#include "engine/object/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/MissionFlow_End.h"
#include "mission/Mission_X.h"
#include "player/HitAction.h"
#include "player/KillGroupModeManager.h"
#include "player/KillmodeManager.h"
#include "player/Player.h"
#include "player/PlayerShootController.h"
#include "tests/player/StageFixture.h"

namespace {

// Drives the group kill rule end to end with five targets that hold still. Start brings up the
// mission and places them, so it must run before Person, Make or RayOnto can find an actor. Shots
// then take one of two paths: FireAt aims and fires through the shoot controller, while RayOnto
// yields bare hits that a test hands straight to the mode actions or to CheckLastShot. Outcomes
// are read back from shared mission state, namely the result counts, the rule's targetsLeft and
// the event log, so tests that loop over cases reset what they compare.
class GroupRuleTest : public StageFixture {
  protected:
    // The base set-up runs first, so nothing it does can overwrite the stage name chosen here
    // before Start calls StartMission.
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_PrisonEscape_000";
    }

    // Returns null when the mission yields no rig, and then places nobody; callers assert on the
    // result before they touch an actor.
    Player* Start() {
        Player* rig = StartMission();
        if (!rig) return nullptr;
        PlaceGroup();
        FireAlongTheRigsRay(rig);
        return rig;
    }

    // The stage's own inmates come in waves; these tests want a fixed group standing still.
    static void PlaceGroup() {
        // The name completes the "Actors/" path that Person and the rays look up; turn is used as
        // the rotation about the vertical axis.
        struct Spot {
            const char* name;
            glm::vec3 at;
            float turn;
        };
        const Spot spots[] = {{"Target_Boss", {12, 0, 80}, 180}, {"Inmate_01", {4, 0, 76}, 150},
                              {"Inmate_02", {18, 0, 86}, 90},    {"Inmate_03", {-4, 0, 90}, 270},
                              {"Inmate_04", {22, 0, 70}, 200}};
        engine::GameObject* actors = engine::GameObject::Find("Actors");
        // ASSERT macros return from the enclosing function without a value, which is why this
        // helper is void and reports a missing parent or prefab itself.
        ASSERT_NE(actors, nullptr);
        for (const Spot& spot : spots) {
            engine::GameObject* go = engine::Resources::Instantiate("InGame/Actors/Person", &actors->GetTransform());
            ASSERT_NE(go, nullptr);
            go->SetName(spot.name);
            go->GetTransform().SetPosition(spot.at);
            go->GetTransform().SetLocalEulerAngles({0, spot.turn, 0});
            go->GetComponent<Actor>()->actorID = GameDefine::ActorID::Target;
        }
        // The frame runs after name, place and kind are set, so whatever the new actors do in it
        // already sees their final values.
        engine::Engine::StepFrames(1, kStageDt);
    }

    static KillGroupModeManager* Rule() { return KillGroupModeManager::Instance(); }
    // Hands out a reference, so a test can zero the live counts as well as read them.
    static Mission_ResultData& Counts() { return Mission_X::Instance()->missionResultData; }
    // Null when no actor of that name is in the scene at the moment of the call.
    static Actor* Person(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Actors/" + name);
        return go ? go->GetComponent<Actor>() : nullptr;
    }

    // A copy of an inmate turned into another kind, standing at `at`.
    static Actor* Make(const std::string& name, GameDefine::ActorID kind, glm::vec3 at, bool drum = false) {
        // The copy is made from a placed inmate, so Start must have succeeded first. It also
        // brings the "Body" child that the rays aim at.
        engine::GameObject* inmate = engine::GameObject::Find("Actors/Inmate_01");
        engine::GameObject* copy = engine::Resources::Instantiate(inmate, inmate->GetTransform().Parent());
        copy->SetName(name);
        copy->GetTransform().SetPosition(at);
        Actor* actor = copy->GetComponent<Actor>();
        actor->actorID = kind;
        // A drum here is still an inmate's body with its energy and hit check; these two tags,
        // along with the kind passed in, are what set it apart.
        if (drum) {
            actor->hitObject = GameDefine::HitObject::Object;
            actor->objectType = GameDefine::ETCObjectType::Drum;
        }
        engine::Engine::StepFrames(1, kStageDt);
        return actor;
    }

    // The rig's ray onto `path`, as the strategies would hand it on.
    static engine::RaycastHit RayOnto(Player* rig, const std::string& path) {
        const glm::vec3 from = rig->GetTransform().Position();
        engine::RaycastHit hit;
        // A function that returns a value cannot use ASSERT, so a miss is recorded as a failure
        // and the hit is still returned.
        EXPECT_TRUE(engine::Physics::Raycast(from, glm::normalize(Centre(path) - from), hit, 1000.0f)) << path;
        return hit;
    }

    // Steps a single frame after the shot and does not wait out the shoot delay; a caller that
    // fires again has to let that time pass itself.
    static void FireAt(Player* rig, const std::string& path) {
        AimAlong(rig, Centre(path) - rig->GetTransform().Position());
        rig->playerShootController->Shoot();
        engine::Engine::StepFrames(1, kStageDt);
    }

    // Gives the level of the newest notice, or an empty string when none has been logged since the
    // log was last cleared.
    static std::string LastNotice() {
        const auto notices = engine::EventLog::Find("danger_notice");
        return notices.empty() ? "" : notices.back().fields.value("level", "");
    }
};

TEST_F(GroupRuleTest, TheKillThatLeavesNoTargetTakesTheFinalKill) {
    Player* rig = Start();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(Rule(), nullptr) << "the prison escape binds the group rule";
    Mission_X::Instance()->missionType = GameDefine::MissionType::MultiKill;
    // Five targets stand, but the count is forced to 3 so that the third kill is the deciding one:
    // the loop expects 2, 1 and then 0 left.
    Rule()->targetsLeft = 3;
    ControlUI_ModeUI* mode = Mission_X::Instance()->controlUI->controlUI_ModeUI.Get();

    const char* targets[] = {"Inmate_01", "Target_Boss", "Inmate_04"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(targets[i]);
        FireAt(rig, std::string("Actors/") + targets[i] + "/Body");
        EXPECT_FALSE(Person(targets[i])->isLive);
        EXPECT_EQ(Counts().hit, i + 1);
        EXPECT_EQ(Rule()->targetsLeft, 2 - i);
        EXPECT_EQ(mode->Text_TargetsLeft->GetText(), std::to_string(2 - i));
        // Only the third shot, i == 2, may be flagged as the last, stop time and decide the
        // mission; the first two must leave time scale 1 and the state None.
        const bool last = i == 2;
        EXPECT_EQ(rig->playerShootController->LastShot, last);
        EXPECT_EQ(engine::Time::TimeScale(), last ? 0.0f : 1.0f);
        EXPECT_EQ(Mission_X::Instance()->currentGamePlayState,
                  last ? GameDefine::GamePlayState::Success : GameDefine::GamePlayState::None);
        // Waits past the shoot delay so the next shot can go off. After the last kill the time
        // scale is 0 and no further shot follows.
        if (!last) engine::Engine::RunFor(rig->playerShootController->shootDelay + 0.2, kStageDt);
    }
}

TEST_F(GroupRuleTest, ADrumCountsAsAHitButNotAsATarget) {
    Player* rig = Start();
    ASSERT_NE(rig, nullptr);
    Actor* drum = Make("Drum_01", GameDefine::ActorID::MapObject, glm::vec3(8, 0, 60), true);
    // The drum is struck four times over the rows (1 + 2 + 1), and its energy must outlast them
    // all.
    drum->actorEnergy->currentEnergy = 100000;
    Make("Bystander_01", GameDefine::ActorID::Citizen, glm::vec3(-8, 0, 60));
    Actor* boss = Person("Target_Boss");
    const int left = Rule()->targetsLeft;
    PlayerShootController* hub = rig->playerShootController;
    HitAction* record = rig->GetGameObject()->GetComponents<HitAction>().back();

    struct Row {
        const char* name;
        std::vector<const char*> rays;  // what each ray or pierced hit strikes
        bool pierce;
        int hits, misses;
        int drumPellets;
        std::vector<const char*> damagedAtOnce;  // persons
    };
    // Carried from row to row, so each row checks just the damage of its own pellets.
    int32_t drumEnergy = drum->actorEnergy->currentEnergy;
    // The piercing row shows the split: the drum gives the one hit, the civilian behind the same
    // shot gives the one miss, though the civilian is damaged too.
    const Row rows[] = {
        {"single ray on a drum", {"Drum_01"}, false, 1, 0, 1, {}},
        {"volley: two pellets on a drum, one on a target", {"Drum_01", "Drum_01", "Target_Boss"}, false, 2, 0, 2,
         {"Target_Boss"}},
        {"piercing a drum and a civilian", {"Drum_01", "Bystander_01"}, true, 1, 1, 1, {"Bystander_01"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Refilled for each row so that the volley's pellet wounds the boss without killing him; a
        // death would lower targetsLeft and spoil the check below.
        boss->actorEnergy->currentEnergy = 100000;
        Counts().hit = Counts().miss = 0;
        engine::EventLog::Clear();
        if (row.pierce) {
            // The same record serves every row, so hits left from an earlier shot must go before
            // new ones are added.
            record->hitPenetration.hits_Target.clear();
            for (const char* name : row.rays)
                record->hitPenetration.hits_Target.push_back(RayOnto(rig, std::string("Actors/") + name + "/Body"));
            hub->ModePenetrationAction(record);
            EXPECT_TRUE(record->hitPenetration.targetHit) << "a drum makes it a target shot";
        } else if (row.rays.size() == 1) {
            record->hit = RayOnto(rig, std::string("Actors/") + row.rays[0] + "/Body");
            hub->ModeAction(record);
        } else {
            // A volley is handed on one pellet at a time, each overwriting the record's hit before
            // the call.
            for (const char* name : row.rays) {
                record->hit = RayOnto(rig, std::string("Actors/") + name + "/Body");
                hub->ModeShotGunAction(record);
            }
        }
        EXPECT_EQ(Counts().hit, row.hits);
        EXPECT_EQ(Counts().miss, row.misses);
        std::vector<std::string> damaged;
        // Read before any time passes, so this sees immediate damage only. The drum never appears
        // in these events; its damage is checked through its energy.
        for (const auto& e : engine::EventLog::Find("actor_hit")) damaged.push_back(e.fields.value("actor", ""));
        EXPECT_EQ(damaged, std::vector<std::string>(row.damagedAtOnce.begin(), row.damagedAtOnce.end()));
        EXPECT_EQ(drum->actorEnergy->currentEnergy, drumEnergy - row.drumPellets * Rule()->currentGunDamage)
            << "a drum's damage is not delayed";
        drumEnergy = drum->actorEnergy->currentEnergy;
        EXPECT_EQ(Rule()->targetsLeft, left);
        // Lets delayed effects of this row play out before the next one zeroes the counts and
        // clears the log.
        engine::Engine::RunFor(6.0, kStageDt);
    }
}

TEST_F(GroupRuleTest, ShootersLightTheDangerNoticeUntilTheLastOneGoes) {
    ASSERT_NE(Start(), nullptr);
    Mission_X::Instance()->missionType = GameDefine::MissionType::MultiKill;
    Actor* first = Person("Inmate_01");
    Actor* second = Person("Inmate_02");
    first->StartShootPlayer();
    second->StartShootPlayer();
    EXPECT_EQ(Rule()->PlayerDeadTimerCount(), 2u);
    EXPECT_EQ(LastNotice(), "Level_2");

    // One shooter leaves by dying and the other by being destroyed; both ways must drop the timer.
    // The notice stays at Level_2 while one timer remains.
    first->Dead();
    EXPECT_EQ(Rule()->PlayerDeadTimerCount(), 1u);
    EXPECT_EQ(LastNotice(), "Level_2");

    engine::GameObject::Destroy(second->GetGameObject());
    // Destruction is checked after a frame, whereas the death above takes effect within the call.
    engine::Engine::StepFrames(1, kStageDt);
    EXPECT_EQ(Rule()->PlayerDeadTimerCount(), 0u);
    EXPECT_EQ(LastNotice(), "None");
    // Runs a second beyond the default shoot time: a timer that had survived its shooter would
    // have run out by now, and the mission must still be undecided.
    engine::Engine::RunFor(Actor::kDefaultShootTime + 1.0, kStageDt);
    EXPECT_EQ(Mission_X::Instance()->currentGamePlayState, GameDefine::GamePlayState::None);
}

TEST_F(GroupRuleTest, ADecidedMissionCancelsEveryTimerAndLeavesTheNotice) {
    ASSERT_NE(Start(), nullptr);
    Actor* first = Person("Inmate_01");
    Actor* second = Person("Inmate_02");
    first->StartShootPlayer();
    second->StartShootPlayer();
    ASSERT_EQ(Rule()->PlayerDeadTimerCount(), 2u);
    // Decides the mission directly, with both timers still running and no target killed.
    engine::GameObject::Find("MissionFlow_End")->GetComponent<MissionFlow_End>()->MissionSuccess();
    engine::EventLog::Clear();

    // The next call finds the mission decided: every timer goes, including one added now.
    Person("Inmate_03")->StartShootPlayer();
    EXPECT_EQ(Rule()->PlayerDeadTimerCount(), 0u);
    // The handles are checked as well as the count, since an empty list alone would not show that
    // the timers themselves had stopped.
    EXPECT_FALSE(first->playerDeadTimer.IsLive());
    EXPECT_FALSE(second->playerDeadTimer.IsLive());
    EXPECT_FALSE(Person("Inmate_03")->playerDeadTimer.IsLive());
    const auto notices = engine::EventLog::Find("danger_notice");
    EXPECT_TRUE(notices.empty() || notices.back().fields.value("level", "") == "Level_2")
        << "only the shooter's own notice, none from the rule";
}

// The look-ahead tests, which nothing in play calls: would this shot leave no target?
TEST_F(GroupRuleTest, TheLookAheadCountsTheTargetsADrumWouldTakeWithIt) {
    Player* rig = Start();
    ASSERT_NE(rig, nullptr);
    KillGroupModeManager* rule = Rule();
    Actor* drum = Make("Drum_01", GameDefine::ActorID::MapObject, glm::vec3(12, 0, 77), true);
    drum->actorEnergy->currentEnergy = 1;
    // Measured between the placed points, the boss is 3 from the drum and Inmate_01 about 8.1,
    // both inside 9; the next nearest, Inmate_02, is about 10.8 away.
    drum->actorHitCheck->radius_Drum = 9.0f;  // the boss and Inmate_01 only
    const engine::RaycastHit onDrum = RayOnto(rig, "Actors/Drum_01/Body");
    const engine::RaycastHit onBoss = RayOnto(rig, "Actors/Target_Boss/Body");

    struct Row {
        const char* name;
        int left;
        const engine::RaycastHit* hit;
        bool last;
    };
    // A shot is the last when the targets it would take reach the number left: the boss alone is
    // 1, the drum's blast 2, so the drum passes with two left and fails with three.
    const Row rows[] = {{"one left, lethal on a target", 1, &onBoss, true},
                        {"two left, lethal on a target", 2, &onBoss, false},
                        {"two left, a drum taking two", 2, &onDrum, true},
                        {"three left, a drum taking two", 3, &onDrum, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rule->targetsLeft = row.left;
        EXPECT_EQ(rule->CheckLastShot(*row.hit), row.last);
    }
    EXPECT_EQ(rule->CheckExplodeDrum(drum->GetTransform(), 9.0f), 2);

    HitPenetration pierced;
    // The blast takes the boss and Inmate_01, and the pierced hit names the boss again. Counting
    // him twice would give 3 and wrongly pass with three left.
    pierced.hits_Target = {onDrum, onBoss};
    rule->targetsLeft = 3;
    EXPECT_FALSE(rule->CheckLastShot(pierced)) << "the boss, in the blast and pierced, counts once";
    rule->targetsLeft = 2;
    EXPECT_TRUE(rule->CheckLastShot(pierced));
    // Each of the two pierced calls raises it twice, once after the drum (2 taken) and once after
    // the boss (still 2), giving 4. The single-hit rows above add nothing.
    EXPECT_EQ(Counts().doubleKillCount, 4) << "raised after each pierced hit from two on";
    EXPECT_TRUE(Person("Target_Boss")->isLive) << "nothing is applied";
}

}  // namespace

namespace {

// The single-target rule's look-ahead on the first stage: one living target, the boss.
class SingleRuleLookAheadTest : public StageFixture {};

TEST_F(SingleRuleLookAheadTest, OnlyALethalHitOnTheLastLivingTargetIsTheLastShot) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    KillmodeManager* rule = engine::GameObject::FindObjectsOfType<KillmodeManager>().front();
    const glm::vec3 from = rig->GetTransform().Position();
    auto onto = [&](const char* path) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(from, glm::normalize(Centre(path) - from), hit, 1000.0f)) << path;
        return hit;
    };
    const engine::RaycastHit boss = onto("Actors/Target_Boss/Body"), citizen = onto("Actors/Citizen_01/Body");
    Actor* target = engine::GameObject::Find("Actors/Target_Boss")->GetComponent<Actor>();

    struct Row {
        const char* name;
        int32_t bossEnergy;
        bool onBoss, onCitizen, pierced;
    };
    // The citizen alone is false in both rows, so the pierced result must follow the boss: true at
    // 1 energy, false at a million.
    const Row rows[] = {{"lethal", 1, true, false, true}, {"not lethal", 1'000'000, false, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target->actorEnergy->currentEnergy = row.bossEnergy;
        EXPECT_EQ(rule->CheckLastShot(boss), row.onBoss);
        EXPECT_EQ(rule->CheckLastShot(citizen), row.onCitizen) << "a bystander is no target";
        HitPenetration record;
        // The bystander comes first, so the check has to look past a hit that is no target to
        // reach the boss.
        record.hits_Target = {citizen, boss};
        EXPECT_EQ(rule->CheckLastShot(record), row.pierced);
    }
    EXPECT_EQ(Mission_X::Instance()->missionResultData.doubleKillCount, 0) << "one target counts no double kill";
    EXPECT_TRUE(target->isLive) << "nothing is applied";
    // The same actor passes when the list holds it and fails against an empty list.
    EXPECT_TRUE(KillmodeManager::CheckTargetActor(target, {target}));
    EXPECT_FALSE(KillmodeManager::CheckTargetActor(target, {}));
}

}  // namespace
