// Objects made, destroyed, moved, switched on and off from inside the frame, for many frames.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

using namespace engine;

namespace {
// Runs 400 frames in which one component changes the object tree from inside its own Update, then
// checks that the tree still agrees with itself. Chaos draws objects from a list shared with the
// test and creates, destroys, reparents, reorders or toggles them, while Ticker counts updates
// that repeat within a frame or reach an inactive component. The test owns both the list and the
// random generator and must hand them to Chaos before the first step. After each step it drops
// dead references and compares every remaining object with its parents' flags; the two global
// counters are read once at the end.
int g_doubleUpdates = 0;
int g_updatesOfDead = 0;

struct Ticker : Component {
    // Starts below any frame number, so the first update is not taken for a repeat.
    int64_t lastFrame = -1;
    void Update() override {
        if (lastFrame == Time::FrameCount()) ++g_doubleUpdates;
        if (!IsActiveAndEnabled()) ++g_updatesOfDead;
        lastFrame = Time::FrameCount();
    }
    void OnEnable() override {
        // The callback captures this, so its handle goes into Disposables, which is emptied when
        // the component is disabled or destroyed. The 0.05 s delay is longer than one 1/30 s
        // frame, which leaves room for a toggle or destroy to land while the timer is pending.
        Disposables().Add(Timers::After(0.05, [this] { GetTransform().Translate({0, 1, 0}); }));
    }
};

struct Chaos : Component {
    std::mt19937* rng = nullptr;
    std::vector<Ref<GameObject>>* all = nullptr;
    void Update() override {
        std::uniform_int_distribution<int> op(0, 8);
        for (int k = 0; k < 3; ++k) {
            GameObject* pick = nullptr;
            if (!all->empty()) pick = (*all)[std::uniform_int_distribution<size_t>(0, all->size() - 1)(*rng)].Get();
            switch (op(*rng)) {
                case 0:
                case 1:
                case 8: {
                    // The first pass of each frame makes a root object; later passes put the new
                    // one under the pick unless that is being destroyed. Three of the nine
                    // operations create and one destroys an object, so the world grows.
                    const bool under = pick && !pick->IsDestroying() && k != 0;
                    GameObject* go = GameObject::Create("n", under ? pick : nullptr);
                    go->AddComponent<Ticker>();
                    all->push_back(go);
                    break;
                }
                case 2:
                    if (pick && pick != GetGameObject()) GameObject::Destroy(pick);
                    break;
                case 3:
                    if (pick && pick != GetGameObject()) pick->SetActive(!pick->ActiveSelf());
                    break;
                case 4:
                    if (pick)
                        if (auto* t = pick->GetComponent<Ticker>()) t->SetEnabled(!t->Enabled());
                    break;
                case 5:
                    if (pick && pick != GetGameObject()) {
                        GameObject* other = (*all)[std::uniform_int_distribution<size_t>(0, all->size() - 1)(*rng)].Get();
                        // The new parent may be null, the pick itself or something below it.
                        // Passes 0 and 2 keep the world pose, pass 1 the local values.
                        pick->GetTransform().SetParent(other ? &other->GetTransform() : nullptr, k % 2 == 0);
                    }
                    break;
                case 6:
                    if (pick)
                        if (auto* t = pick->GetComponent<Ticker>()) GameObject::Destroy(t);
                    break;
                case 7:
                    if (pick) pick->GetTransform().SetSiblingIndex(static_cast<int>((*rng)() % 4));
                    break;
                default:
                    break;
            }
        }
    }
};

TEST(Churn, ThousandsOfChangesFromInsideTheFrameKeepTheWorldConsistent) {
    Engine::Reset();
    std::mt19937 rng(12345);
    std::vector<Ref<GameObject>> all;
    Chaos* chaos = GameObject::Create("chaos")->AddComponent<Chaos>();
    chaos->rng = &rng;
    chaos->all = &all;
    for (int frame = 0; frame < 400; ++frame) {
        Engine::Step(1.0f / 30);
        // Destroyed objects go at the end of the step, so their references read null by now and
        // must leave the list before the loop below dereferences it.
        std::erase_if(all, [](const Ref<GameObject>& r) { return !r; });
        for (const auto& r : all) {
            GameObject* go = r.Get();
            // Active-in-hierarchy always agrees with the flags up the parents.
            bool expected = true;
            for (const Transform* t = &go->GetTransform(); t; t = t->Parent())
                expected = expected && t->GetGameObject()->ActiveSelf();
            ASSERT_EQ(go->ActiveInHierarchy(), expected);
        }
    }
    EXPECT_EQ(g_doubleUpdates, 0);
    EXPECT_EQ(g_updatesOfDead, 0);
    EXPECT_GT(all.size(), 10u) << "the world kept growing, so the churn touched many objects";
    Engine::Reset();
}
}  // namespace
