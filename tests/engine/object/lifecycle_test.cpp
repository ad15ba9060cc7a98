// Component lifecycle, activation, destruction and weak references, driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {
// Checks when component callbacks run and when objects, timers and routines end, by stepping the
// engine frame by frame and comparing a log of events. Recorder appends a line to the global log
// from each callback, and a test takes the log after each action, so an expected list holds just
// what happened since the last take. Awake and OnEnable run at once when a component is added to
// an active object, Start waits for the next frame, and destruction waits for a frame's end. The
// other small components create objects in mid-frame, stay silent, or hide their callbacks.
std::vector<std::string> g_log;

struct Recorder : Component {
    std::string id;
    std::string suffix;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    // The label is worked out at each call, so an id set after AddComponent applies only to later
    // events. Without an id it is the object's name plus the suffix: object A with suffix 1 logs
    // "A1.Awake".
    void Log(const std::string& what) { g_log.push_back((id.empty() ? Name() + suffix : id) + "." + what); }
};
// Distinct types so an object can carry two recorders that tell themselves apart from Awake on.
template <int N>
struct Numbered : Recorder {
    // Awake runs inside AddComponent, before the caller gets a pointer to set an id on, so the
    // suffix has to be there from construction.
    Numbered() { suffix = std::to_string(N); }
};

// Makes two objects with two components each during its Update of frame 1.
struct Spawner : Component {
    void Update() override {
        // Spawns in the first frame only; otherwise each further step would add objects and their
        // events to the log.
        if (Time::FrameCount() != 1) return;
        for (const char* name : {"A", "B"}) {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<Numbered<1>>();
            go->AddComponent<Numbered<2>>();
        }
    }
};

struct Quiet : Component {};

// Frame callbacks kept private, as some components do.
class Hidden : public Component {
public:
    int updates = 0, lates = 0;

private:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        g_log.clear();
    }
    void TearDown() override { Engine::Reset(); }
    // Empties the log as it hands it over. Calling it without using the result discards the events
    // of a test's setup.
    static std::vector<std::string> Take() {
        auto out = g_log;
        g_log.clear();
        return out;
    }
};

TEST_F(LifecycleTest, ObjectsMadeInOneFrameAllWakeBeforeAnyStarts) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Engine::Step(0.1f);
    // The objects are born during Update, so their Awake and OnEnable run immediately in pairs,
    // but they get no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "B1.Awake",
                                                "B1.OnEnable", "B2.Awake", "B2.OnEnable"}));
    Engine::Step(0.1f);
    // Each phase finishes for all components before the next begins: four Starts, then four
    // Updates, then four LateUpdates, in creation order.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A1.Start", "A2.Start", "B1.Start", "B2.Start", "A1.Update", "A2.Update",
                                                "B1.Update", "B2.Update", "A1.LateUpdate", "A2.LateUpdate",
                                                "B1.LateUpdate", "B2.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndDisabledComponentDoesNotStart) {
    GameObject* parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the child's component is added to an
    // object that is already inactive and its Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    Engine::Step(0.1f);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    Recorder* off = GameObject::Create("Off")->AddComponent<Recorder>();
    // The component was added to an active object, so it has already woken and been enabled.
    // Disabling it before the next frame is what holds back its Start.
    off->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Off.Awake", "Off.OnEnable", "Off.OnDisable", "C.Awake", "C.OnEnable"}));
    Engine::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.Start", "C.Update", "C.LateUpdate"}));
    off->SetEnabled(true);
    Engine::Step(0.1f);
    // OnEnable is logged by SetEnabled itself; the delayed Start comes in the next frame, ahead of
    // that frame's Updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Off.OnEnable", "Off.Start", "C.Update", "Off.Update", "C.LateUpdate",
                                                "Off.LateUpdate"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
    Engine::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Off.Update", "Off.LateUpdate"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable"})) << "no second Awake or Start";
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Recorder>();
    GameObject* kid = GameObject::Create("Kid", root);
    kid->AddComponent<Recorder>();
    Ref<GameObject> rootRef(root);
    Ref<Recorder> kidComp(kid->GetComponent<Recorder>());
    Ref<Transform> kidTransform(&kid->GetTransform());
    Engine::Step(0.1f);
    Take();

    // Destroy is called between steps, so the whole of the next frame still runs for both objects.
    // At its end both OnDisable calls come before the first OnDestroy, parent before child each
    // time.
    GameObject::Destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the end of the frame";
    EXPECT_TRUE(root->IsDestroying());
    // Lookups by name drop the object as soon as it is marked, although references still reach it.
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    Engine::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Update", "Kid.Update", "Root.LateUpdate", "Kid.LateUpdate",
                                                "Root.OnDisable", "Kid.OnDisable", "Root.OnDestroy", "Kid.OnDestroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_EQ(kidComp.Get(), nullptr);
    EXPECT_EQ(kidTransform.Get(), nullptr);
    EXPECT_TRUE(rootRef.WasDestroyed());
    Engine::Step(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentStopsItsUpdatesAtOnce) {
    GameObject* go = GameObject::Create("X");
    Recorder* a = go->AddComponent<Recorder>();
    a->id = "a";
    go->AddComponent<Recorder>()->id = "b";
    Engine::Step(0.1f);
    Take();
    GameObject::Destroy(a);
    Engine::Step(0.1f);
    // Unlike a destroyed object, a destroyed component gets no further Update. Its OnDisable and
    // OnDestroy still wait for the frame's end, after the other component's LateUpdate.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    Ref<GameObject> ref(GameObject::Create("Later"));
    GameObject::Destroy(ref.Get(), 0.5);
    // The first run stops at 0.4 s, short of the 0.5 s delay, and the second carries on to 0.6 s.
    Engine::RunFor(0.4, 0.1f);
    EXPECT_TRUE(ref);
    Engine::RunFor(0.2, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentHandlesAreDisposedOnDisableAndDestroy) {
    GameObject* go = GameObject::Create("H");
    Quiet* q = go->AddComponent<Quiet>();
    int fired = 0;
    q->Disposables().Add(Timers::After(0.2, [&] { ++fired; }));
    q->Disposables().Add(Timers::Interval(0.1, [&] { ++fired; }));
    // Disabling disposes both timers. Left alive, they would fire within the second that follows.
    q->SetEnabled(false);
    EXPECT_EQ(q->Disposables().Count(), 0u);
    Engine::RunFor(1.0, 0.1f);
    EXPECT_EQ(fired, 0);

    q->SetEnabled(true);
    // Enabling again does not bring disposed handles back, so a new interval is added. Over 0.25 s
    // it ticks at 0.1 and 0.2; the next is due at 0.3, inside the 0.1 s frame in which the object
    // is destroyed.
    q->Disposables().Add(Timers::Interval(0.1, [&] { ++fired; }));
    Engine::RunFor(0.25, 0.05f);
    EXPECT_EQ(fired, 2);
    GameObject::Destroy(go);
    Engine::RunFor(1.0, 0.1f);
    // It ticks once more in the frame it is destroyed (destruction comes at that frame's end).
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(Timers::LiveCount(), 0u);
}

TEST_F(LifecycleTest, RoutinesOfAComponentStopWhenItsObjectGoesInactive) {
    GameObject* go = GameObject::Create("R");
    Quiet* q = go->AddComponent<Quiet>();
    int ticks = 0;
    // The routine has no end of its own, so a finished handle means something stopped it. Its
    // captures live in the lambda object, not in the coroutine, so the lambda is kept in a local
    // that outlasts the routines.
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = q->StartRoutine(loop());
    Engine::StepFrames(2, 0.1f);
    // One tick comes from starting the routine, which runs up to its first wait at once, and one
    // from each of the two frames.
    EXPECT_EQ(ticks, 3);
    go->SetActive(false);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(q->StartRoutine(loop()).IsDone()) << "refused while inactive";
    go->SetActive(true);
    RoutineHandle again = q->StartRoutine(loop());
    GameObject::Destroy(go);
    Engine::Step(0.1f);
    EXPECT_TRUE(again.IsDone());
}

TEST_F(LifecycleTest, PrivateFrameCallbacksAreStillCalled) {
    // C++ checks access on the type a call is made through, so a private override still runs when
    // called through the base class.
    Hidden* h = GameObject::Create("h")->AddComponent<Hidden>();
    Engine::StepFrames(3, 0.1f);
    EXPECT_EQ(h->updates, 3);
    EXPECT_EQ(h->lates, 3);
}

TEST_F(LifecycleTest, ComponentsWithoutFrameCallbacksStayOutOfTheFrameLists) {
    // Many quiet components cost nothing per frame: only overriding types are called.
    for (int i = 0; i < 100; ++i) GameObject::Create("q")->AddComponent<Quiet>();
    GameObject::Create("r")->AddComponent<Recorder>();
    // The first step uses up the recorder's Start, so the second shows only the per-frame
    // callbacks.
    Engine::Step(0.1f);
    Take();
    Engine::Step(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
}
}  // namespace
