// Tweens driven by stepped frames: clocks, kill and completion, links to owners, shakes, paths, spins.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/config/Settings.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// Builds tweens through the static Tweens calls, moves time on with Engine::Step or
// Engine::RunFor, and reads the outcome through captured variables, transforms and Tween handles.
// Values change as frames are stepped, except where Kill(true) jumps to the end at once. The
// engine is state shared by the whole process, so the fixture resets it around every test. Sums of
// these frames carry rounding error, which is why runs meant to finish go a little past the
// duration.
constexpr float kDt = 1.0f / 30.0f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    // The test body's locals are already gone here, while unfinished tweens may still hold lambdas
    // that refer to them, so no frame may be stepped before this reset.
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TweenTest, ScaledStandsAtTimeScaleZeroUnscaledRuns) {
    float scaled = 0, unscaled = 0;
    int scaledDone = 0, unscaledDone = 0;
    Tweens::Value(0, 10, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear).OnComplete([&] { ++scaledDone; });
    Tweens::Value(0, 10, 1.0f, [&](float v) { unscaled = v; })
        .SetEase(Ease::Linear)
        .SetUnscaled()
        .OnComplete([&] { ++unscaledDone; });
    Time::SetTimeScale(0);
    Engine::RunFor(0.5, kDt);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 5.0f, 0.01f);
    Engine::RunFor(0.6, kDt);
    EXPECT_EQ(unscaled, 10.0f);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(scaledDone, 0);

    // The scaled tween has stood at 0 until now, so 1.0 s at half speed is 0.5 s of its own time,
    // giving 5; the next 1.1 s add 0.55 and carry it past its end.
    Time::SetTimeScale(0.5f);
    Engine::RunFor(1.0, kDt);
    EXPECT_NEAR(scaled, 5.0f, 0.01f) << "half speed";
    Engine::RunFor(1.1, kDt);
    EXPECT_EQ(scaled, 10.0f);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    GameObject* go = GameObject::Create("Arm");
    Transform& t = go->GetTransform();
    int completes = 0, kills = 0;
    Tween move = Tweens::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    move.OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_TRUE(move.IsPlaying());
    Engine::RunFor(0.5, kDt);
    const float x = t.LocalPosition().x;
    EXPECT_GT(x, 4.0f);
    EXPECT_LT(x, 6.0f);
    move.Kill();
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_FALSE(move.IsComplete());
    Engine::RunFor(1.0, kDt);
    EXPECT_EQ(t.LocalPosition().x, x) << "stopped where it was";
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    move.Kill();
    EXPECT_EQ(kills, 1) << "a second kill does nothing";

    Tween again = Tweens::LocalMove(t, {0, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    // No frame has run since this tween was made, so the jump to the end and the OnComplete call
    // both happen inside Kill itself.
    again.Kill(true);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(again.IsComplete());
    EXPECT_FALSE(Tween().IsPlaying()) << "an empty handle";
}

// A pooled bullet flies the same tween again and again: each flight starts where the bullet stands,
// runs its full length once per frame, calls its landing once, and nothing of the last flight is left.
TEST_F(TweenTest, AMoveMadeAgainFliesAsANewOneAndLandsOnce) {
    GameObject* go = GameObject::Create("Bullet");
    Transform& t = go->GetTransform();
    int landings = 0;
    std::vector<std::string> order;
    Tween flight;
    EXPECT_FALSE(Tweens::MoveAgain(flight, t, {10, 0, 0}, 1.0f)) << "the first flight is a new tween";
    // Set once, for the first flight only. Later calls to MoveAgain keep this callback, so
    // landings goes on counting across flights.
    flight.SetEase(Ease::Linear).OnComplete([&] {
        ++landings;
        order.push_back("flight");
    });
    Engine::RunFor(1.1, kDt);
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(flight.IsActive());

    // Made again: it starts afresh from where the bullet stands, after any tween made before it.
    t.SetPosition({0, 0, 5});
    order.clear();
    // Ends in the same frame as the 2 s flight below, so the order of the two entries shows which
    // one the engine ran first.
    Tweens::DelayedCall(2.0f, [&] { order.push_back("made before"); });
    ASSERT_TRUE(Tweens::MoveAgain(flight, t, {0, 0, 25}, 2.0f)) << "an ended move is reused";
    flight.SetEase(Ease::Linear);
    EXPECT_TRUE(flight.IsPlaying());
    EXPECT_FALSE(flight.IsComplete());
    EXPECT_EQ(flight.Elapsed(), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_TRUE(Tweens::IsTweening(&t));
    Engine::Step(kDt);
    // One frame is 1/30 s of a 2 s flight over 20 units: 5 + 20 / 60, about 5.33. A second advance
    // in the same frame would give 5.67.
    EXPECT_NEAR(t.Position().z, 5 + 20 * kDt / 2, 1e-4) << "from where it stood, advanced once";
    Engine::RunFor(1.0, kDt);
    EXPECT_NEAR(t.Position().z, 15.0f, 0.4f) << "halfway at half its length";
    EXPECT_EQ(landings, 1) << "the first landing is not called again";
    Engine::RunFor(1.1, kDt);
    EXPECT_EQ(landings, 2) << "its callback was kept";
    EXPECT_EQ(t.Position(), glm::vec3(0, 0, 25));
    EXPECT_EQ(order, (std::vector<std::string>{"made before", "flight"})) << "ending in one frame";

    // Ended by a kill in the frame it is made again, while the tween list still holds it: it must still
    // advance once a frame, not twice.
    ASSERT_TRUE(Tweens::MoveAgain(flight, t, {0, 0, 0}, 1.0f));
    flight.SetEase(Ease::Linear);
    Engine::Step(kDt);
    // Made after the flight's earlier use but before its reuse. If the reused tween kept its old
    // place in the list, it would run ahead of this call and the order check below would fail.
    Tweens::DelayedCall(1.0f, [&] { order.push_back("made before"); });
    flight.Kill(true);
    EXPECT_EQ(landings, 3);
    order.clear();
    ASSERT_TRUE(Tweens::MoveAgain(flight, t, {0, 0, 30}, 1.0f));
    flight.SetEase(Ease::Linear);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Engine::Step(kDt);
    Engine::Step(kDt);
    // Two frames at 30 units a second give 2; a tween held twice in the list would have reached 4.
    EXPECT_NEAR(t.Position().z, 30 * 2 * kDt, 1e-4) << "two frames, two steps";
    EXPECT_TRUE(Tweens::IsTweening(&t)) << "its owner still finds it";
    Engine::RunFor(1.0, kDt);
    EXPECT_EQ(landings, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"made before", "flight"})) << "it runs after what was made before";

    // A flight still under way is never taken over: a new one flies beside it.
    ASSERT_TRUE(Tweens::MoveAgain(flight, t, {0, 0, 0}, 1.0f));
    // A second handle to the running flight, needed because MoveAgain puts the new tween into the
    // variable it is given.
    Tween first = flight;
    EXPECT_FALSE(Tweens::MoveAgain(flight, t, {0, 0, 0}, 1.0f));
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 2);
}

TEST_F(TweenTest, MadeInAFrameAdvancesFromTheNext) {
    struct Starter : Component {
        float value = 0;
        bool made = false;
        void Update() override {
            if (made) return;
            made = true;
            // The lambda captures this, so the link ties the tween's life to the component that it
            // writes to.
            Tweens::Value(0, 1, 1.0f, [this](float v) { value = v; }).SetEase(Ease::Linear).SetLink(this);
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    Engine::Step(kDt);
    EXPECT_EQ(s->value, 0.0f);
    Engine::Step(kDt);
    EXPECT_NEAR(s->value, kDt, 1e-5);
}

TEST_F(TweenTest, DiesQuietlyWithItsOwner) {
    GameObject* bullet = GameObject::Create("Bullet");
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    // Needs no SetLink because a move is tied to the transform it drives; the plain value below
    // has no such target and is linked to an object by hand.
    Tween move = Tweens::Move(bullet->GetTransform(), {0, 0, 100}, 1.0f).OnComplete([&] { ++calls; });
    Tween value = Tweens::Value(0, 1, 1.0f, [&](float) { ++calls; }).SetLink(owner).OnKill([&] { ++calls; });
    Engine::Step(kDt);
    GameObject::Destroy(bullet);
    GameObject::Destroy(owner);
    Engine::Step(kDt);  // destroyed at the end of this frame
    // Taken only now, because the setter runs in ordinary frames and OnKill may run as the owner
    // goes; what counts is that nothing is called later.
    const int atDestroy = calls;
    Engine::RunFor(2.0, kDt);
    EXPECT_EQ(calls, atDestroy) << "no callback after the owners went";
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    move.Kill(true);  // harmless on a dead target
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    GameObject* a = GameObject::Create("A");
    Tweens::LocalScale(a->GetTransform(), {2, 2, 2}, 1.0f);
    Tweens::LocalMove(a->GetTransform(), {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&a->GetTransform()));
    EXPECT_EQ(Tweens::Kill(&a->GetTransform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a->GetTransform()));
}

TEST_F(TweenTest, ShakeFadesAndEndsAtItsStart) {
    // The view kick: a 2D offset whose changes are handed on as deltas; a full shake adds up to nothing.
    glm::vec3 v(0.0f), sum(0.0f);
    float largest = 0;
    bool leftPlane = false;
    Tween shake = Tweens::Shake([&] { return v; },
                                [&](glm::vec3 x) {
                                    // Adds old minus new before v is overwritten, so the sum
                                    // telescopes to start minus current: offsets 0, 12, -5, 0 add
                                    // -12, 17 and -5, which is 0.
                                    sum += v - x;
                                    v = x;
                                    largest = std::max(largest, glm::length(x));
                                    leftPlane |= x.z != 0;
                                },
                                0.5f, glm::vec3(30, 30, 0), 10, 90, true);
    Engine::RunFor(0.25, kDt);
    EXPECT_GT(glm::length(v), 0.0f);
    EXPECT_TRUE(shake.IsPlaying());
    Engine::RunFor(0.3, kDt);
    EXPECT_FALSE(shake.IsPlaying());
    EXPECT_NEAR(glm::length(v), 0.0f, 1e-4);
    EXPECT_NEAR(glm::length(sum), 0.0f, 1e-3);
    // Each axis stays within 30, so the farthest corner is 30 times the root of 2, about 42.4. The
    // lower bound after it keeps a shake that never moved from passing.
    EXPECT_LE(largest, 30.0f * std::sqrt(2.0f) + 1e-3f);
    EXPECT_GT(largest, 1.0f);
    EXPECT_FALSE(leftPlane);

    // A position shake stopped early leaves the offset it had; the setting gives the same shake each time (draws are
    // the launch's unless the setting fixes them).
    engine::Settings::Set("random.seed", "7");
    auto run = [] {
        // Restarts the engine inside the run so that both shakes begin from the same state. The
        // seed was set before this and has to survive the reset.
        Engine::Reset();
        GameObject* go = GameObject::Create("Scope");
        Tween s = Tweens::ShakePosition(go->GetTransform(), 0.5f, 30);
        Engine::RunFor(0.2, kDt);
        s.Kill();
        return go->GetTransform().Position();
    };
    const glm::vec3 first = run();
    EXPECT_GT(glm::length(first), 0.0f);
    EXPECT_EQ(run(), first);
    // The setting outlives Engine::Reset, so the fixture would not remove it and later tests would
    // draw from this seed.
    engine::Settings::Erase("random.seed");
}

TEST_F(TweenTest, PathGoesThroughItsPointsToTheEnd) {
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform().SetLocalPosition({0, 0, 0});
    std::vector<glm::vec3> seen;
    const std::vector<glm::vec3> points{{0, 0, 10}, {10, 0, 10}, {10, 5, 0}};
    // The points leave out the start, which is the camera's place at the origin. The straight legs
    // measure 10, 10 and about 11.2, so over 30 frames the camera moves a little more than 1 unit
    // a frame, and the waypoint limit of 1.2 is about one such step.
    Tween p = Tweens::Path(cam->GetTransform(), points, 1.0f, PathType::CatmullRom, true)
                  .SetEase(Ease::Linear)
                  .SetUnscaled()
                  .OnUpdate([&] { seen.push_back(cam->GetTransform().LocalPosition()); });
    Time::SetTimeScale(0);
    Engine::RunFor(1.1, kDt);
    EXPECT_TRUE(p.IsComplete());
    EXPECT_NEAR(glm::distance(cam->GetTransform().LocalPosition(), points.back()), 0.0f, 1e-4);
    for (const auto& w : points) {
        float nearest = 1e9f;
        for (const auto& s : seen) nearest = std::min(nearest, glm::distance(s, w));
        EXPECT_LT(nearest, 1.2f) << "the path passes its waypoints";
    }
    // Even speed: equal time steps cover similar lengths along the curve.
    float minStep = 1e9f, maxStep = 0;
    // Leaves out the first step and the last two, near the ends of the tween. Writing i + 2 on the
    // left avoids an unsigned wrap when there are fewer than two samples.
    for (size_t i = 2; i + 2 < seen.size(); ++i) {
        const float d = glm::distance(seen[i], seen[i - 1]);
        minStep = std::min(minStep, d);
        maxStep = std::max(maxStep, d);
    }
    EXPECT_LT(maxStep / minStep, 1.3f);
}

TEST_F(TweenTest, EndlessSpinAddsToOtherTurns) {
    GameObject* go = GameObject::Create("Rot");
    Tween spin = Tweens::LocalRotateBy(go->GetTransform(), {0, 0, 90}, 0.5f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1)
                     .SetUnscaled();
    Time::SetTimeScale(0);
    Engine::RunFor(1.25, 0.05f);  // two and a half loops: 225 degrees
    EXPECT_TRUE(spin.IsPlaying());
    EXPECT_NEAR(go->GetTransform().LocalEulerAngles().z, 225.0f, 0.5f);
    EXPECT_EQ(spin.CompletedLoops(), 2);
    spin.Kill();
    Engine::RunFor(0.5, 0.05f);
    EXPECT_NEAR(go->GetTransform().LocalEulerAngles().z, 225.0f, 0.5f);

    int completes = 0;
    float v = 0;
    // Two loops of 0.2 s end at 0.4 s, inside the run below. OnComplete belongs to the whole
    // tween, not to each loop, and SetUnscaled is needed because the time scale is still 0.
    Tweens::Value(0, 1, 0.2f, [&](float x) { v = x; }).SetLoops(2, LoopType::Yoyo).SetUnscaled().OnComplete([&] {
        ++completes;
    });
    Engine::RunFor(0.5, 0.05f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 0.0f) << "a yoyo of two loops ends where it began";
}

TEST_F(TweenTest, EasingCurvesStartAndEndInPlace) {
    // Walks the enum by number, so it covers the curves whose values lie from Unset to InOutBack.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5) << e;
    }
    EXPECT_EQ(Evaluate(Ease::Unset, 0.3f), Evaluate(kDefaultEase, 0.3f));
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_EQ(Evaluate(Ease::Linear, 2.0f), 1.0f) << "out of range is clamped";
}

}  // namespace
