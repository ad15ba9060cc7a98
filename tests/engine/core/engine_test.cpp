// The frame loop's order, application events and a reset to a fresh world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/MainThread.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {
// The shared record that callbacks append to and tests compare. At namespace scope, even lambdas
// without captures can write to it.
std::vector<std::string> g_log;

// Lifecycle callbacks log a bare name, while the application ones put Name() in front, so a test
// with several objects can tell which one was called, as in "On.pause".
struct Stepper : Component {
    void Start() override { g_log.push_back("Start"); }
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }
    void OnApplicationPause(bool paused) override { g_log.push_back(Name() + (paused ? ".pause" : ".resume")); }
    void OnApplicationFocus(bool focused) override { g_log.push_back(Name() + (focused ? ".focus" : ".blur")); }
    void OnApplicationQuit() override { g_log.push_back(Name() + ".quit"); }
};

class EngineTest : public ::testing::Test {
protected:
    // The log is cleared after the reset, so entries written while an earlier world goes away
    // cannot reach the test.
    void SetUp() override {
        Engine::Reset();
        g_log.clear();
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
    GameObject* go = GameObject::Create("S");
    Stepper* s = go->AddComponent<Stepper>();
    MainThread::Post([] { g_log.push_back("posted"); });
    Timers::AfterFrames(1, [] { g_log.push_back("timer"); });
    // Both waits end within the single step below: NextFrame resumes between Update and
    // LateUpdate, EndOfFrame after LateUpdate.
    auto routine = []() -> Routine {
        co_await NextFrame();
        g_log.push_back("routine");
        co_await EndOfFrame();
        g_log.push_back("endOfFrame");
    };
    s->StartRoutine(routine());
    int hook = FrameHooks::Add(FramePhase::EndOfFrame, [] { g_log.push_back("hook"); });
    // Subscribed after the routine and the hook yet expected before both, so the log shows the
    // frame's own order and not the order of registration.
    Disposable d = Streams::EveryUpdate().Subscribe([] { g_log.push_back("stream"); });
    // A zero delay still lets the object live through the coming frame: it starts, updates and
    // late-updates, and OnDestroy is the last entry.
    GameObject::Destroy(go, 0.0);

    // 1/30 s at a 0.02 s fixed step: one physics step, but only started components get FixedUpdate.
    Engine::Step(1.0f / 30);
    FrameHooks::Remove(hook);
    EXPECT_EQ(g_log, (std::vector<std::string>{"posted", "timer", "Start", "Update", "stream", "routine", "LateUpdate",
                                               "endOfFrame", "hook", "OnDestroy"}));
    EXPECT_EQ(Time::FrameCount(), 1);
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    GameObject::Create("S")->AddComponent<Stepper>();
    // This step lets Start run, because a component that has not started gets no FixedUpdate and
    // would spoil the counts below.
    Engine::Step(0.02f);
    g_log.clear();
    Engine::Step(0.1f);  // five steps of 0.02
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "FixedUpdate"), 5);
    g_log.clear();
    Time::SetTimeScale(0.5f);
    // Scaled to 0.05 s this makes two steps of 0.02 s and leaves 0.01 s over, while the unscaled
    // delta stays 0.1 s.
    Engine::Step(0.1f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "FixedUpdate"), 2) << "0.05 s of game time";
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    g_log.clear();
    Time::SetTimeScale(1);
    // Unlimited, 10 s would need 500 fixed steps; 17 steps cover only 0.34 s.
    Engine::Step(10.0f);  // a stall does not flood the frame
    EXPECT_LE(std::count(g_log.begin(), g_log.end(), "FixedUpdate"), 17);
}

TEST_F(EngineTest, PauseFocusAndQuitReachActiveComponents) {
    GameObject::Create("On")->AddComponent<Stepper>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Stepper>();
    off->SetActive(false);
    Application::OnPause(true);
    Application::OnFocus(false);  // already lost with the pause
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_FALSE(Application::IsFocused());
    Application::OnPause(false);
    // Quitting first sends blur and pause, then quit. The second call adds nothing to the log, and
    // the inactive object never appears in it.
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(g_log, (std::vector<std::string>{"On.blur", "On.pause", "On.resume", "On.focus", "On.blur",
                                               "On.pause", "On.quit"}));
}

TEST_F(EngineTest, ApplicationSettingsHaveDefaultsAndResetToThem) {
    EXPECT_EQ(Application::Platform(), "Android");
    EXPECT_EQ(Application::SystemLanguage(), "English");
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    Application::SetScreenSize(2400, 1080);
    // Until a safe area is set, it follows the screen size.
    EXPECT_EQ(Application::SafeArea(), (Rect{0, 0, 2400, 1080}));
    Application::SetSafeArea(Rect{80, 0, 2240, 1080});
    Application::SetSystemLanguage("Korean");
    EXPECT_EQ(Application::SafeArea().x, 80);
    Engine::Reset();
    EXPECT_EQ(Application::SystemLanguage(), "English");
    EXPECT_EQ(Application::ScreenWidth(), 1920);
}

TEST_F(EngineTest, EventsCarryTheFrameAndSimulatedTime) {
    EventLog::Clear();
    // Three frames of 0.5 s give frame 3 and time 1.5, which binary floating point holds exactly.
    Engine::StepFrames(3, 0.5f);
    EventLog::Emit("probe", nlohmann::json::object(), "");
    const auto e = EventLog::Find("probe");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_DOUBLE_EQ(e[0].time, 1.5);
}

TEST_F(EngineTest, ResetGivesAFreshWorld) {
    Ref<GameObject> ref(GameObject::Create("Old"));
    int fired = 0;
    Timers::After(1, [&] { ++fired; });
    Disposable d = Streams::EveryUpdate().Subscribe([&] { ++fired; });
    MainThread::Post([&] { ++fired; });
    Time::SetTimeScale(0.25f);
    // Only 2 * 0.1 * 0.25 = 0.05 s of game time passes, so the one-second timer is still pending
    // at the reset.
    Engine::StepFrames(2, 0.1f);
    const int before = fired;
    Engine::Reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Two seconds at normal scale would reach the old timer's due time and run the old stream each
    // frame, so an unchanged count shows that both are gone.
    Engine::RunFor(2.0, 0.1f);
    EXPECT_EQ(fired, before);
    d.Dispose();  // a handle from the old world is harmless
}

TEST_F(EngineTest, StepUntilStopsWhenTheConditionHolds) {
    EXPECT_TRUE(Engine::StepUntil([] { return Time::FrameCount() == 7; }));
    EXPECT_EQ(Time::FrameCount(), 7);
    // The limit of 3 ends the wait: three more frames run, from 7 to 10, and the result is false.
    EXPECT_FALSE(Engine::StepUntil([] { return false; }, 3));
    EXPECT_EQ(Time::FrameCount(), 10);
}
}  // namespace
