// Bone hit targets graded by height and side, the simple hit points their direct hits take, and the
// threat zone that sends civilians, and only civilians, running with a scream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "actors/GetHitAnimation.h"
#include "actors/ThreatArea.h"
#include "actors/WeaponTarget.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "mission/GamePlayDataManager.h"
#include "tests/actors/ActorMissionFixture.h"

namespace {

// A model at the world's root with one body per bone at the given local points, and its hit animation.
struct Model {
    // Plain pointers that the tests never free. bones[i] belongs to the i-th point given to
    // MakeModel, and a new SetUp makes the whole struct out of date.
    engine::GameObject* root;
    engine::Animator* animator;
    std::vector<WeaponTarget*> bones;
};

// Adds no WeaponTarget itself: the tests expect one on each body once the model is active.
// withHealth false leaves out the Health component, which is the case where any direct hit means
// death.
Model MakeModel(const std::vector<glm::vec3>& bones, bool withHealth) {
    engine::GameObject* root = engine::GameObject::Create("Model");
    // Kept inactive while it is put together, so that activation finds every bone, body and joint
    // already in place.
    root->SetActive(false);
    auto* animator = root->AddComponent<engine::Animator>();
    if (withHealth) root->AddComponent<Health>();
    for (size_t i = 0; i < bones.size(); ++i) {
        engine::GameObject* bone = engine::GameObject::Create("Bone" + std::to_string(i), root);
        bone->GetTransform().SetLocalPosition(bones[i]);
        bone->AddComponent<engine::Rigidbody>();
        bone->AddComponent<engine::Joint>();
    }
    root->AddComponent<GetHitAnimation>();
    root->SetActive(true);
    Model m{root, animator, {}};
    // Relies on children being listed in the order they were created and on the bones being the
    // root's only children. Another child added before them would shift the indices.
    for (size_t i = 0; i < bones.size(); ++i)
        m.bones.push_back(root->GetTransform().Children()[i]->GetGameObject()->GetComponent<WeaponTarget>());
    return m;
}

class BoneTargetTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(BoneTargetTest, BonesAreGradedByHeightAndSide) {
    struct Row { const char* name; glm::vec3 at; float value; };
    const Row rows[] = {
        {"head height, left", {-0.2f, 2.1f, 0}, 2.0f},  {"chest, left", {-0.1f, 1.7f, 0}, 1.5f},
        {"chest, on the middle line", {0, 1.7f, 0}, 1.5f}, {"chest, right", {0.1f, 1.7f, 0}, -1.5f},
        {"hips, left", {0, 1.2f, 0}, 1.0f},             {"shin, left", {0, 0.4f, 0}, 0.5f},
        {"shin, right", {0.2f, 0.4f, 0}, -0.5f},
    };
    std::vector<glm::vec3> at;
    for (const Row& r : rows) at.push_back(r.at);
    Model model = MakeModel(at, true);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        // ASSERT, not EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(model.bones[i], nullptr);
        EXPECT_EQ(model.bones[i]->getHitAngleY, rows[i].value);
        EXPECT_EQ(model.bones[i]->hitAnimController.Get(), model.root->GetComponent<GetHitAnimation>());
        // The bodies follow the animation and the joints are quiet.
        auto* body = model.bones[i]->GetComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->isKinematic);
        EXPECT_EQ(body->maxDepenetrationVelocity, 0.1f);
        EXPECT_FALSE(model.bones[i]->GetComponent<engine::Joint>()->enablePreprocessing);
    }
}

// The first hit of 20 leaves 80, so the model starts with 100. The fifth brings it to 0 and
// switches the state from GetHit to Death; a sixth leaves it at 0, not -20.
TEST_F(BoneTargetTest, DirectHitsTakeHitPointsUntilTheDeathState) {
    struct Row { const char* name; bool health; std::vector<int> after; std::vector<std::string> states; };
    const Row rows[] = {
        {"five hits of 20, then one more", true, {80, 60, 40, 20, 0, 0},
         {"GetHit", "GetHit", "GetHit", "GetHit", "Death", "Death"}},
        {"no hit points: always death", false, {}, {"Death", "Death"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Model model = MakeModel({{0, 1.7f, 0}}, row.health);
        Health* health = model.root->GetComponent<Health>();
        std::vector<std::string> log;
        // The listener holds log by reference and log ends with the row, so nothing may hit this
        // model after that.
        if (health) health->OnHealthChangeEvent.AddListener([&log](const std::string& text) { log.push_back(text); });
        for (size_t i = 0; i < row.states.size(); ++i) {
            // The two points share x and y and differ only in z, which is why the horizontal angle
            // checked below comes out as exactly 0.
            model.bones[0]->DoDamage(20, glm::vec3(0, 1.7f, 0.1f), glm::vec3(0, 1.7f, 10));
            EXPECT_EQ(model.animator->CurrentStateName(), row.states[i]);
            if (health) {
                EXPECT_EQ(health->health, row.after[i]);
            }
        }
        if (health) {
            EXPECT_EQ(log.front(), "Health = 80");
        }
        // A shot from straight ahead.
        EXPECT_EQ(model.bones[0]->getHitAngleX, 0.0f);
        // The bone's height grade is handed on to the animator, also in the row without hit
        // points.
        EXPECT_EQ(model.animator->GetFloat("GetHitY"), 1.5f);
    }
}

class ThreatAreaTest : public ActorMissionFixture {};

TEST_F(ThreatAreaTest, OnlyACivilianWhoEntersScreamsAndRuns) {
    // screams serves only as a yes or no. Any value above zero means two screams after the first
    // entry and four after the second, as two bodies enter each time.
    struct Row { const char* name; const char* actor; bool runs; int screams; };
    const Row rows[] = {{"a civilian runs, screaming (again when it comes back)", "Citizen_01", true, 1},
                        {"a police officer does nothing", "Police_01", false, 0},
                        {"a target does nothing", "Target_Boss", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The mission fixture is already up when the test begins, so it is taken down before each
        // row builds a fresh stage.
        TearDown();
        SetUp();
        ASSERT_TRUE(m->gamePlayDataManager && m->gamePlayDataManager->haveCitizen);
        Actor* actor = Find(row.actor);
        ActorMoveController* move = Ready(actor);
        // The stage's own zone.
        engine::GameObject* zone = engine::GameObject::Find("ThreatArea");
        ASSERT_NE(zone, nullptr);
        StepSeconds(0.2);
        // Counted after the stage has run for a moment, so screams from before the entry do not
        // enter the differences.
        const int before = Screams();
        EXPECT_NE(actor->currentActorActionType, GameDefine::ActorActionType::RunAway);
        // It walks into the zone.
        actor->GetTransform().SetPosition(zone->GetTransform().Position());
        StepSeconds(0.2);
        EXPECT_EQ(actor->currentActorActionType == GameDefine::ActorActionType::RunAway, row.runs);
        EXPECT_EQ(Screams() - before, row.screams > 0 ? 2 : 0) << "head and body enter";
        // Leaving and coming back is a new entry; the mover refuses the second run-away.
        actor->GetTransform().SetPosition(zone->GetTransform().Position() + glm::vec3(0, 0, -20));
        StepSeconds(0.1);
        actor->GetTransform().SetPosition(zone->GetTransform().Position());
        StepSeconds(0.1);
        EXPECT_EQ(Screams() - before, row.screams > 0 ? 4 : 0);
        // After the second entry the civilian is still on its first run, so the refused call has
        // not interrupted it. The other two never began to move.
        EXPECT_EQ(move->currentNavMove->IsMoving(), row.runs);
    }
}

}  // namespace
