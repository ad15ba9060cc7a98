// Scene props as their graphs drive them, on the test clock: a pooled car's model drawn at every enable,
// the car's waypoint events, its effects taken back only by their exact names, a gliding object and its
// arrival, the helicopter rotor in slow motion, and the surfaces and light set up at load.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/CarProps.h"
#include "actors/SceneProps.h"
#include "engine/core/Engine.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/physics/Light.h"
#include "engine/pool/Pool.h"
#include "engine/time/Time.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Starts every test from a reset engine and an empty event log, with no stage loaded. The tests
// either instantiate a shipped prop or assemble a few objects by hand, then step the engine and
// read the result from the objects, the pool or the log.
class PropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::EventLog::Clear();
        // Set on every run after the reset, because the car and helicopter tests instantiate their
        // props from the built data.
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    }
    void TearDown() override { engine::Engine::Reset(); }

    // The mission's pool with one entry per name, each a plain object.
    static engine::SpawnPool* Pool(const std::vector<std::string>& entries) {
        // The object's name matters: the pool is looked up as GamePoolManager, and the props under
        // test are given no direct reference to it.
        auto* pool = engine::GameObject::Create("GamePoolManager")->AddComponent<engine::SpawnPool>();
        for (const std::string& name : entries) {
            // The template carries a suffix so that a search for the plain entry name cannot find
            // it in place of a spawned copy. It is switched off because it is only there to be
            // copied.
            engine::GameObject* original = engine::GameObject::Create(name + "_Original");
            original->SetActive(false);
            pool->AddTemplate(name, original);
        }
        return pool;
    }
    // Names come back in log order, so comparing the whole vector checks the order and the absence
    // of extras as well as the presence of each event.
    static std::vector<std::string> GraphEvents(const std::string& object) {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("object", "") == object) names.push_back(e.fields.value("name", ""));
        return names;
    }
};

TEST_F(PropsTest, APooledCarShowsANewlyDrawnModelAtEveryEnable) {
    engine::GameObject* car = engine::Resources::Instantiate("InGame/Props/Car");
    ASSERT_NE(car, nullptr);
    engine::Transform* model = car->GetTransform().Find("Model");
    std::vector<int64_t> seen;
    for (int enable = 0; enable < 6; ++enable) {
        SCOPED_TRACE(enable);
        car->SetActive(false);
        car->SetActive(true);
        engine::Engine::Step(kFrame);
        // Exactly one child means the model from the previous enable is gone and has not piled up
        // under the new one.
        ASSERT_EQ(model->ChildCount(), 1);
        const int64_t shown = model->GetChild(0)->GetGameObject()->InstanceId();
        // Instance ids tell objects apart, not kinds of model. The same prefab may be drawn twice
        // and still pass, as long as the object shown is a new one.
        for (int64_t earlier : seen) EXPECT_NE(earlier, shown);
        seen.push_back(shown);
        EXPECT_TRUE(car->GetComponent<engine::NavMeshAgent>()->Enabled());
        EXPECT_TRUE(car->GetComponent<engine::NavPathMover>()->Enabled());
    }
}

TEST_F(PropsTest, ACarWithNoModelsDrivesWithoutOne) {
    engine::GameObject* car = engine::Resources::Instantiate("InGame/Props/Car");
    ASSERT_NE(car, nullptr);
    // The list is emptied while the car is off, since the model is drawn on enabling. The next
    // enable then finds nothing to choose from, and must still leave the car able to drive.
    car->SetActive(false);
    car->GetComponent<CarSelector>()->carPrefabList.clear();
    car->SetActive(true);
    engine::Engine::Step(kFrame);
    EXPECT_EQ(car->GetTransform().Find("Model")->ChildCount(), 0);
    EXPECT_TRUE(car->GetComponent<engine::NavPathMover>()->Enabled());
}

TEST_F(PropsTest, ACarPathOfNineWaypointsRaisesTheFirstEightEventsOnly) {
    auto* path = engine::GameObject::Create("CarPath")->AddComponent<engine::WaypointPath>();
    // Nine points one unit apart, with indices 0 to 8.
    for (int i = 0; i < 9; ++i) path->points.push_back({float(i), 0, 0});
    engine::GameObject* car = engine::GameObject::Create("Car");
    // Kept off while it is put together, so that the components wake with the path, the speed and
    // the graph already in place.
    car->SetActive(false);
    // At this speed a 1/30 s frame covers up to two units, so more than one waypoint can be passed
    // in a frame. The events must still come singly and in order.
    car->AddComponent<engine::NavMeshAgent>()->speed = 60.0f;
    auto* mover = car->AddComponent<engine::NavPathMover>();
    mover->pathContainer = path;
    nlohmann::json events = nlohmann::json::object();
    // The graph also declares event 8, with an empty action list like the rest. Its absence from
    // the log therefore comes from the component's limit of eight and not from a gap in the graph.
    for (int i = 0; i < 9; ++i) events["Action_NavMovePath_" + std::to_string(i)] = nlohmann::json::array();
    car->AddComponent<engine::SceneGraph>()->SetContent({{"events", events}});
    car->AddComponent<CarNavMoveEvent>();
    car->SetActive(true);
    mover->StartMove();
    engine::Engine::RunFor(2.0, kFrame);
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) expected.push_back("Action_NavMovePath_" + std::to_string(i));
    EXPECT_EQ(GraphEvents("Car"), expected);
}

TEST_F(PropsTest, CarEffectsStayWhereTheCarWasAndGoBackOnlyByTheirExactName) {
    engine::SpawnPool* pool = Pool({"VFX_CarSmoke", "VFX_CarExplosion"});
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->GetTransform().SetPosition({5, 0, 7});
    auto* logic = car->AddComponent<CarBoltLogic>();
    // The smoke appears within the call, while the explosion waits out its 1 s delay: it is still
    // unset just below and present after 1.1 s.
    logic->SetSmokeEffect(&car->GetTransform());
    logic->SetExplodeEffect(&car->GetTransform(), 1.0f);
    ASSERT_TRUE(logic->smoke);
    // Without a parent the effect cannot be carried off by a moving car. It has the car's position
    // only from the moment of spawning.
    EXPECT_EQ(logic->smoke->GetTransform().Parent(), nullptr);
    EXPECT_EQ(logic->smoke->GetTransform().Position(), glm::vec3(5, 0, 7));
    EXPECT_FALSE(logic->explode);
    engine::Engine::RunFor(1.1, kFrame);
    ASSERT_TRUE(logic->explode);
    // Names are matched by case and length: a capital letter or a trailing space matches nothing,
    // so both effects stay out.
    for (const char* other : {"Smoke", "EXPLODE", "smoke "}) logic->SetDespawnEffect(other);
    EXPECT_EQ(pool->CountSpawned(), 2);
    logic->SetDespawnEffect("smoke");
    EXPECT_EQ(pool->CountSpawned(), 1);
    EXPECT_FALSE(pool->IsSpawned(logic->smoke.Get()));
    logic->SetDespawnEffect("explode");
    EXPECT_EQ(pool->CountSpawned(), 0);
}

TEST_F(PropsTest, AGlideArrivesWithTheGlobalClockAndAForeignObjectIsNotTakenBack) {
    engine::SpawnPool* pool = Pool({"Balloon"});
    engine::GameObject* host = engine::GameObject::Create("Mover");
    // An empty action list lets the arrival event be raised and logged without setting anything
    // else off.
    host->AddComponent<engine::SceneGraph>()->SetContent({{"events", {{"MoveComplete", nlohmann::json::array()}}}});
    auto* glide = host->AddComponent<MovingObj>();
    glide->objectName = "Balloon";
    glide->movingTime = 2.0f;
    engine::Transform* balloon = glide->Spawn();
    ASSERT_NE(balloon, nullptr);
    // In slow motion the 2 s glide takes 4 s.
    engine::Time::SetTimeScale(0.5f);
    glide->Tween(balloon, {0, 10, 0}, {20, 10, 0});
    // At half speed 3.8 s advances the game clock by 1.9 s, short of the 2 s glide. The further
    // 0.4 s brings it to 2.1 s, just past the end.
    engine::Engine::RunFor(3.8, kFrame);
    EXPECT_TRUE(GraphEvents("Mover").empty());
    EXPECT_LT(balloon->Position().x, 20.0f);
    engine::Engine::RunFor(0.4, kFrame);
    EXPECT_EQ(GraphEvents("Mover"), std::vector<std::string>{"MoveComplete"});
    // Exact equality holds although the clock has overshot by about 0.1 s: the glide ends on its
    // target and not beyond it.
    EXPECT_EQ(balloon->Position(), glm::vec3(20, 10, 0));

    engine::GameObject* foreign = engine::GameObject::Create("Foreign");
    // This object did not come from the pool, so handing it in must leave it active. The balloon
    // did, and goes back.
    glide->DeSpawn(&foreign->GetTransform());
    EXPECT_TRUE(foreign->ActiveSelf());
    glide->DeSpawn(balloon);
    EXPECT_EQ(pool->CountSpawned(), 0);
}

TEST_F(PropsTest, TheRotorKeepsItsRateInSlowMotion) {
    engine::GameObject* heli = engine::Resources::Instantiate("InGame/Props/Helicopter");
    ASSERT_NE(heli, nullptr);
    engine::Transform* rotor = heli->GetTransform().Find("Propeller_Main");
    engine::Transform* tail = heli->GetTransform().Find("Propeller_Tail");
    const glm::quat tailAt = tail->LocalRotation();
    engine::Time::SetTimeScale(0.25f);
    // Once turning, 300 degrees a second of real time: 1.2 s brings it back round.
    engine::Engine::RunFor(1.0, kFrame);
    // Follows where the rotor's local x axis points, which shows the turn because the spin is
    // about another axis.
    const glm::vec3 was = rotor->LocalRotation() * glm::vec3(1, 0, 0);
    // 0.6 s at 300 degrees a second is 180 degrees. Were the rotor on the slowed clock, it would
    // have turned just 45.
    engine::Engine::RunFor(0.6, kFrame);
    const glm::vec3 half = rotor->LocalRotation() * glm::vec3(1, 0, 0);
    engine::Engine::RunFor(0.6, kFrame);
    const glm::vec3 round = rotor->LocalRotation() * glm::vec3(1, 0, 0);
    const auto degrees = [](glm::vec3 a, glm::vec3 b) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN, hence the clamp.
        return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
    };
    // One frame turns the rotor 10 degrees, so the tolerance allows for a single frame more or
    // less. The angle has no sign, and the half-turn reading is what rules out a rotor that stands
    // still.
    EXPECT_NEAR(degrees(was, half), 180.0f, 10.0f);
    EXPECT_NEAR(degrees(was, round), 0.0f, 10.0f);
    EXPECT_EQ(tail->LocalRotation(), tailAt);
}

TEST_F(PropsTest, SurfacesGoOffAtLoadAndTheDynamicLightCopiesTheBakedOne) {
    engine::GameObject* baked = engine::GameObject::Create("Baked");
    baked->GetTransform().SetPosition({1, 50, 2});
    baked->GetTransform().SetEulerAngles({50, 30, 0});
    auto* bakedLight = baked->AddComponent<engine::Light>();
    bakedLight->intensity = 1.4f;
    bakedLight->color = {1, 0.9f, 0.8f, 1};
    engine::GameObject* dynamic = engine::GameObject::Create("Dynamic");
    dynamic->AddComponent<engine::Light>();
    // The source light is assigned after the component is added, so the copy has to happen later,
    // in the engine step below.
    dynamic->AddComponent<DynamicDirectionalLightSetting>()->staticLight = bakedLight;
    auto* surface = engine::GameObject::Create("Street")->AddComponent<engine::NavMeshSurface>();
    engine::GameObject* switcher = engine::GameObject::Create("Switch");
    // Off until its list is filled, because the controller deals with its surfaces when it starts
    // up. Afterwards it switches itself off too.
    switcher->SetActive(false);
    auto* controller = switcher->AddComponent<NavMeshSurfaceController>();
    controller->surfaces.emplace_back(surface);
    switcher->SetActive(true);
    engine::Engine::Step(kFrame);
    EXPECT_FALSE(surface->Enabled());
    EXPECT_FALSE(controller->Enabled());
    const engine::Light* light = dynamic->GetComponent<engine::Light>();
    EXPECT_EQ(light->intensity, 1.4f);
    EXPECT_EQ(light->color, bakedLight->color);
    EXPECT_EQ(dynamic->GetTransform().Position(), glm::vec3(1, 50, 2));
}

}  // namespace
