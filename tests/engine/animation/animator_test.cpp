// Animators playing a controller read from the data folder, stepped frame by frame; particle systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/time/Time.h"
#include "tests/support/TestFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Steps animators and particle systems in fixed frames of 0.1 s and checks their states, clocks
// and recorded history. The fixture writes controller files into a fresh data folder and points
// Paths at it, so MakeActor can load one by name; other tests hand a JSON document straight to the
// animator. Transitions are taken during Engine::Step, while Play and the choice of a blend motion
// show at once, which decides where a test must step before it checks. The particle tests share
// the fixture and compare each system's own time after every step.
constexpr float kDt = 0.1f;

// The starting values keep the actor in Idle: moving is false, ammo is 3 and not 0, and GetHitX is
// not above 45. "Die" is named only by its transition, not among the parameters. Death has no
// "next", so it holds once it ends, while GetHit and Reload return to Idle.
const char* kActor = R"({
  "parameters": {"GetHitX": 0.0, "moving": false, "ammo": 3},
  "layers": [
    {"name": "Base Layer", "default": "Idle",
     "states": [{"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Walk", "length": 1.0, "loop": true},
                {"name": "GetHit", "length": 0.5, "next": "Idle"},
                {"name": "Death", "length": 1.5},
                {"name": "Reload", "length": 0.3, "next": "Idle"}],
     "transitions": [{"from": "Any", "to": "Death", "trigger": "Die"},
                     {"from": "Idle", "to": "Walk", "bool": "moving", "value": true},
                     {"from": "Walk", "to": "Idle", "bool": "moving", "value": false},
                     {"from": "Idle", "to": "Reload", "int": "ammo", "equals": 0},
                     {"from": "Idle", "to": "GetHit", "float": "GetHitX", "greater": 45}]},
    {"name": "Arms", "default": "Lowered",
     "states": [{"name": "Lowered", "loop": true, "length": 1}, {"name": "Pistol Idle", "length": 2, "loop": true}]}
  ]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Kept so that TearDown can give later tests the root they expect.
        oldRoot_ = Paths::DataRoot();
        root_ = testsupport::FreshTestFolder("kestrane_animator_");
        // An ofstream does not create missing folders, so they must exist before the files are
        // written.
        fs::create_directories(root_ / "resources" / "Animators");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a controller is read from it.
        std::ofstream(root_ / "resources" / "Animators" / "Actor.json") << kActor;
        // Valid JSON, but its layer has no states: this tests a refused controller, not a parse
        // error.
        std::ofstream(root_ / "resources" / "Animators" / "Broken.json") << R"({"layers": [{"states": []}]})";
        Paths::SetDataRoot(root_.string());
    }
    void TearDown() override {
        // The folder goes last, after the engine is reset and the data root no longer points into
        // it.
        Engine::Reset();
        Paths::SetDataRoot(oldRoot_);
        testsupport::RemoveTestFolder(root_);
    }
    // The result of SetController is not checked here; the first test asserts that the controller
    // is present.
    static Animator* MakeActor() {
        auto* a = GameObject::Create("Actor")->AddComponent<Animator>();
        a->SetController("Actor");
        return a;
    }
    fs::path root_;
    std::string oldRoot_;
};

TEST_F(AnimatorTest, TriggersBoolsIntsAndFloatsMoveBetweenStates) {
    Animator* a = MakeActor();
    ASSERT_NE(a->Controller(), nullptr);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->CurrentStateName(1), "Lowered");

    a->SetBool("moving", true);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "transitions are taken in the frame's animator step";
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    a->SetBool("moving", false);
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    a->SetInteger("ammo", 0);
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Reload");
    // Put back before Reload ends, or Idle would meet the ammo condition and go straight into
    // Reload again.
    a->SetInteger("ammo", 3);
    // Reload lasts 0.3 s, so four frames of 0.1 s carry it past its end.
    Engine::StepFrames(4, kDt);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a non-looping state goes on to its next when it ends";

    a->SetFloat("GetHitX", 90);
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "GetHit");
    // Without this, a return to Idle would find GetHitX still above 45 and take GetHit again.
    a->SetFloat("GetHitX", 0);

    // The actor is in GetHit here, so Death is reached through the "Any" transition and not by way
    // of Idle.
    a->SetTrigger("Die");
    EXPECT_TRUE(a->IsTriggerSet("Die"));
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Death");
    EXPECT_FALSE(a->IsTriggerSet("Die")) << "a taken trigger is used up";
    EXPECT_FALSE(a->IsCurrentStateFinished());
    // Fifteen frames of 0.1 s are exactly Death's 1.5 s, so the end must count as reached despite
    // rounding in the sum.
    Engine::StepFrames(15, kDt);
    EXPECT_TRUE(a->IsCurrentStateFinished());
    EXPECT_EQ(a->CurrentStateName(), "Death") << "a state without a next stays when it ends";

    // A trigger nothing takes waits; a reset clears it.
    a->SetTrigger("Walk");
    Engine::Step(kDt);
    EXPECT_TRUE(a->IsTriggerSet("Walk"));
    a->ResetTrigger("Walk");
    EXPECT_FALSE(a->IsTriggerSet("Walk"));

    // Both layers share one list: their default states come first, in layer order, then the base
    // layer's moves. Going round in a looping state adds no entry.
    const std::vector<std::string> expected{"Idle", "Lowered", "Walk", "Idle", "Reload", "Idle", "GetHit", "Death"};
    EXPECT_EQ(a->StatesEntered(), expected);
}

TEST_F(AnimatorTest, PlayStartsANamedStateInTheFirstLayerThatHasIt) {
    Animator* a = MakeActor();
    // Only the second layer has this state, so the base layer must stay in Idle.
    EXPECT_TRUE(a->Play("Pistol Idle"));
    EXPECT_EQ(a->CurrentStateName(1), "Pistol Idle");
    EXPECT_EQ(a->CurrentStateName(0), "Idle");
    EXPECT_EQ(a->NormalizedTime(1), 0.0f);

    // Layer -1 searches the layers for the name, and 0.5 is a fraction of the state's length:
    // Death starts 0.75 s in.
    EXPECT_TRUE(a->Play("Death", -1, 0.5f));
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-6);
    // Four frames make 0.4 s of the 0.75 s left; four more make 0.8 s and pass the end.
    Engine::StepFrames(4, kDt);
    EXPECT_FALSE(a->IsCurrentStateFinished());
    Engine::StepFrames(4, kDt);
    EXPECT_TRUE(a->IsCurrentStateFinished()) << "0.75 s left of 1.5 s";
    EXPECT_TRUE(a->Play("Death"));
    EXPECT_EQ(a->NormalizedTime(), 0.0f) << "playing again starts from the beginning";

    EXPECT_FALSE(a->Play("Fly"));
    EXPECT_FALSE(a->Play("Death", 1)) << "not on that layer";
    EXPECT_EQ(a->GetLayerIndex("Arms"), 1);

    int plays = 0;
    for (const auto& r : a->History())
        if (r.kind == AnimatorRecord::Kind::Play) ++plays;
    // Pistol Idle and Death twice. The two refused plays leave no record.
    EXPECT_EQ(plays, 3);
}

TEST_F(AnimatorTest, ClockAndBrokenControllers) {
    Animator* scaled = MakeActor();
    Animator* unscaled = MakeActor();
    // Both actors share one engine and one time scale, so this flag is the only difference between
    // them.
    unscaled->unscaledTime = true;
    scaled->Play("Death");
    unscaled->Play("Death");
    Time::SetTimeScale(0);
    // Twenty frames are 2 s of unscaled time, enough for the 1.5 s of Death; at scale 0 the other
    // actor gets none of it.
    Engine::StepFrames(20, kDt);
    EXPECT_EQ(scaled->NormalizedTime(), 0.0f);
    EXPECT_TRUE(unscaled->IsCurrentStateFinished());

    auto* broken = GameObject::Create("B")->AddComponent<Animator>();
    // The two failures differ: "Broken" has a file with unusable content, "Missing" has no file at
    // all.
    EXPECT_FALSE(broken->SetController("Broken"));
    EXPECT_FALSE(broken->SetController("Missing"));
    // Still usable: plays are taken and ended at once, parameters kept.
    EXPECT_TRUE(broken->Play("Anything"));
    EXPECT_TRUE(broken->IsCurrentStateFinished());
    broken->SetFloat("GetHitY", 1.5f);
    EXPECT_EQ(broken->GetFloat("GetHitY"), 1.5f);
}

TEST_F(AnimatorTest, ABlendStatePlaysTheMotionNearestItsTwoFloatsAsTheyAreNow) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
      "parameters": {"GetHitX": 0.0, "GetHitY": 0.0, "ammo": 3},
      "layers": [{"states": [{"name": "Idle", "loop": true, "length": 1},
                             {"name": "Death", "length": 1.5, "blend": {"x": "GetHitX", "y": "GetHitY", "motions": [
                               {"name": "Front_Low", "at": [0, 0.5]}, {"name": "Front_High", "at": [0, 1.5]},
                               {"name": "Left", "at": [-90, 1]}, {"name": "Back", "at": [180, 1]}]}}]}]})");
    Animator* a = GameObject::Create("Actor")->AddComponent<Animator>();
    ASSERT_TRUE(a->SetControllerDocument(doc));
    EXPECT_EQ(a->CurrentMotionName(), "Idle") << "a plain state is its own motion";
    struct Row { float x, y; const char* motion; };
    // In the last row x is 60 away from both front motions, so y decides: 1.2 is 0.3 from
    // Front_High and 0.7 from Front_Low.
    const Row rows[] = {{0, 0.6f, "Front_Low"}, {0, 1.4f, "Front_High"}, {-90, 0.5f, "Left"}, {180, 1.5f, "Back"},
                        {60, 1.2f, "Front_High"}};
    // Played once and never stepped: the motion has to follow the floats at the moment it is asked
    // for, not those of the moment the state began.
    a->Play("Death");
    for (const Row& row : rows) {
        a->SetFloat("GetHitX", row.x);
        a->SetFloat("GetHitY", row.y);
        EXPECT_EQ(a->CurrentMotionName(), row.motion) << row.x << ", " << row.y;
    }

    // A blend must name declared floats and list motions with their places.
    const char* broken[] = {
        R"({"x": "Nope", "y": "GetHitY", "motions": [{"name": "M", "at": [0, 0]}]})",
        R"({"x": "ammo", "y": "GetHitY", "motions": [{"name": "M", "at": [0, 0]}]})",
        R"({"x": "GetHitX", "y": "GetHitY", "motions": []})",
        R"({"x": "GetHitX", "y": "GetHitY", "motions": [{"name": "M", "at": [0]}]})",
    };
    // In order: a name that is not declared, a parameter declared as an integer, an empty motion
    // list, and a place with one coordinate instead of two.
    for (const char* blend : broken) {
        SCOPED_TRACE(blend);
        // A fresh copy of the good document each time, so the blend is the only thing that can
        // cause the refusal.
        nlohmann::json bad = doc;
        bad["layers"][0]["states"][1]["blend"] = nlohmann::json::parse(blend);
        EXPECT_FALSE(GameObject::Create("B")->AddComponent<Animator>()->SetControllerDocument(bad));
    }
}

TEST_F(AnimatorTest, UndeclaredParametersReadAsZeroAndAnotherControllerStartsFresh) {
    // "crouch" is read by a condition but never declared; "Any" back to the current state is not
    // re-entered without a trigger.
    const auto doc = nlohmann::json::parse(R"({
      "parameters": {"armed": true},
      "layers": [{"default": "A",
        "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
        "transitions": [{"from": "Any", "to": "A", "bool": "armed", "value": true},
                        {"from": "A", "to": "B", "bool": "crouch", "value": false}]}]})");
    auto* a = GameObject::Create("Guard")->AddComponent<Animator>();
    ASSERT_TRUE(a->SetControllerDocument(doc));
    EXPECT_FALSE(a->GetBool("crouch"));
    EXPECT_FALSE(a->IsTriggerSet("crouch"));
    // The "Any" transition comes first and its condition holds, but it leads to the current state,
    // so it is passed over and A to B is taken.
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "B") << "an undeclared bool reads false";
    // From B the same "Any" transition leads elsewhere and is taken.
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "A");
    // Closes the way from A to B, so the next frames would show any re-entry of A as extra entries
    // in the list below.
    a->SetBool("crouch", true);
    a->SetFloat("extra", 2.0f);  // a name no condition reads
    Engine::StepFrames(3, kDt);
    EXPECT_EQ(a->CurrentStateName(), "A");
    EXPECT_EQ(a->GetFloat("extra"), 2.0f);
    const std::vector<std::string> expected{"A", "B", "A"};
    EXPECT_EQ(a->StatesEntered(), expected);

    // The file controller's conditions read its own parameters, and nothing set before carries over.
    ASSERT_TRUE(a->SetController("Actor"));
    // It was set to true above, so false shows that the old values were dropped with the old
    // controller.
    EXPECT_FALSE(a->GetBool("crouch"));
    EXPECT_EQ(a->GetFloat("extra"), 0.0f);
    a->SetBool("moving", true);
    Engine::Step(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, ParticleSystemsPlayWithTheirChildren) {
    GameObject* fx = GameObject::Create("SniperFire");
    auto* root = fx->AddComponent<ParticleSystem>();
    // Made a child of the effect, which is how Stop(true) and Play(true) on the root reach it.
    GameObject* child = GameObject::Create("Sparks", fx);
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->loop = false;
    sparks->duration = 0.5f;
    sparks->useUnscaledTime = true;
    EXPECT_TRUE(root->IsPlaying()) << "plays on awake";

    root->Stop(true);
    EXPECT_FALSE(sparks->IsPlaying());
    root->Play(true);
    EXPECT_TRUE(sparks->IsPlaying());
    Time::SetTimeScale(0);
    // Six frames are 0.6 s of unscaled time, past the child's 0.5 s. The root runs on scaled time,
    // so it keeps playing with its clock at 0.
    Engine::StepFrames(6, kDt);
    EXPECT_FALSE(sparks->IsPlaying()) << "an unscaled burst ends while the world stands";
    EXPECT_TRUE(root->IsPlaying());
    EXPECT_EQ(root->Time(), 0.0f);
}

}  // namespace

// Effects taken from a pool and put back in any order: each one switched off stops where it is, even
// after another has taken its place in the live list, and the others advance once a frame.
TEST_F(AnimatorTest, EffectsSwitchedOffInAnyOrderStopAndTheRestAdvanceOnce) {
    std::vector<GameObject*> fx;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 5; ++i) {
        fx.push_back(GameObject::Create("Impact_" + std::to_string(i)));
        systems.push_back(fx.back()->AddComponent<ParticleSystem>());
    }
    Engine::Step(kDt);
    // Values are listed in order of creation, whatever order the live list has reached by then.
    const auto expectTimes = [&](const std::vector<float>& want) {
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(fx[i]->Name());
            EXPECT_NEAR(systems[i]->Time(), want[i], 1e-4f);
        }
    };
    expectTimes({0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    fx[0]->SetActive(false);  // the last one takes its place
    fx[4]->SetActive(false);  // found at its new place
    fx[2]->SetActive(false);
    Engine::Step(kDt);
    // The three switched off hold 0.1. An effect skipped or advanced twice because of the
    // reordering would miss 0.2.
    expectTimes({0.1f, 0.2f, 0.1f, 0.2f, 0.1f});
    fx[4]->SetActive(true);  // plays from the start again
    fx[1]->SetActive(false);
    Engine::Step(kDt);
    // The last effect reads 0.1 because it began again at 0; had it gone on from its old time it
    // would read 0.2.
    expectTimes({0.1f, 0.2f, 0.1f, 0.3f, 0.1f});
    fx[3]->SetActive(false);
    fx[4]->SetActive(false);
    // Nothing is live any more: a step over the emptied list must change no clock.
    Engine::Step(kDt);
    expectTimes({0.1f, 0.2f, 0.1f, 0.3f, 0.1f});
}

// Only playing systems are advanced: a burst that ends in a frame leaves the others to advance once in
// that frame, a stopped or idle system keeps its time until played, and one played while switched off
// starts on being switched on.
TEST_F(AnimatorTest, StoppedFinishedAndIdleSystemsAdvanceOnlyOncePlayedAgain) {
    std::vector<GameObject*> fx;
    std::vector<ParticleSystem*> systems;
    for (const char* name : {"Burst", "Flash", "Spark", "Smoke", "Idle"}) {
        fx.push_back(GameObject::Create(name));
        // Switched off before the system is added, so the settings below are in place when it
        // wakes. On an active object it would already be playing by then.
        fx.back()->SetActive(false);
        systems.push_back(fx.back()->AddComponent<ParticleSystem>());
    }
    systems[0]->loop = false;
    systems[0]->duration = 0.15f;
    systems[4]->playOnAwake = false;
    for (GameObject* go : fx) go->SetActive(true);
    // Checks clock and playing flag together, since a stopped system and one waiting to start can
    // show the same time.
    const auto expectTimes = [&](const std::vector<float>& want, const std::vector<bool>& playing) {
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(fx[i]->Name());
            EXPECT_NEAR(systems[i]->Time(), want[i], 1e-4f);
            EXPECT_EQ(systems[i]->IsPlaying(), playing[i]);
        }
    };
    Engine::Step(kDt);
    expectTimes({0.1f, 0.1f, 0.1f, 0.1f, 0.0f}, {true, true, true, true, false});
    systems[2]->Stop(false);
    Engine::Step(kDt);  // the burst ends here
    // The burst's 0.15 s run out within the second frame, and its clock keeps the full 0.2 instead
    // of being cut to the duration. The systems after it must still advance exactly once.
    expectTimes({0.2f, 0.2f, 0.1f, 0.2f, 0.0f}, {false, true, false, true, false});
    Engine::Step(kDt);
    expectTimes({0.2f, 0.3f, 0.1f, 0.3f, 0.0f}, {false, true, false, true, false});
    // Playing again restarts the clock: the burst goes from 0.2, and the spark from 0.1, to 0 and
    // then one frame on to 0.1.
    systems[0]->Play(false);
    systems[2]->Play(false);
    systems[4]->Play(false);
    fx[3]->SetActive(false);
    systems[3]->Play(false);  // switched off: waits
    Engine::Step(kDt);
    // The smoke counts as playing although its object is off, but its clock was set back to 0 and
    // does not move until the object is on.
    expectTimes({0.1f, 0.4f, 0.1f, 0.0f, 0.1f}, {true, true, true, true, true});
    fx[3]->SetActive(true);  // plays on awake: from the start
    Engine::Step(kDt);
    // The burst passes its 0.15 s a second time and stops again, while the smoke has had its first
    // frame.
    expectTimes({0.2f, 0.5f, 0.2f, 0.1f, 0.2f}, {false, true, true, true, true});
}
