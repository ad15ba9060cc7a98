// The look turned by drags: sensitivity, zoom divisor, invert, time scale, the rest-limit wrap and the
// events a player would read.
#include "engine/log/EventLog.h"
#include "engine/time/Time.h"
#include "player/PlayerRotationGun.h"
#include "tests/player/RigFixture.h"

using LookTest = RigFixture;

TEST_F(LookTest, DragTurnsByPixelsOverSensitivityAndZoom) {
    struct Case {
        const char* name;
        glm::vec2 drag;
        float zoomCount;
        float timeScale;
        bool invert;
        float yaw, pitch;
    };
    const Case cases[] = {
        {"30 px right, no scope", {30, 0}, 1, 1, false, 2.5f, 0},
        {"30 px right, 10x scope", {30, 0}, 10, 1, false, 0.25f, 0},
        {"30 px up", {0, 30}, 1, 1, false, 0, 2.5f},
        {"30 px up, inverted", {0, 30}, 1, 1, true, 0, -2.5f},
        {"30 px right, inverted: yaw unchanged", {30, 0}, 1, 1, true, 2.5f, 0},
        {"half time scale", {30, 0}, 1, 0.5f, false, 1.25f, 0},
        {"time scale 0 drops the drag", {30, 30}, 1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look->SetRotation({0, 0});
        look->breathHolderVal = 0;  // no sway: only the drag turns the view
        settings->SetIsYAxisInvert(c.invert);
        zoom->SetZoom(c.zoomCount);
        Frames(8);
        engine::Time::SetTimeScale(c.timeScale);
        Drag(c.drag.x, c.drag.y, 6);
        engine::Time::SetTimeScale(1);
        EXPECT_NEAR(look->rotationX, c.yaw, 1e-3f);
        EXPECT_NEAR(look->rotationY, c.pitch, 1e-3f);
        zoom->SetZoom(1);
    }
}

TEST_F(LookTest, RecoilAddsToTheDragBeforeScaling) {
    engine::Touches::Down(0, {100, 100});
    Frames(1);
    engine::Touches::MoveTo(0, {118, 100});
    look->AddRotationDelta({12, 0});  // a kick gathered in the same frame as the drag
    Frames(1);
    EXPECT_NEAR(look->rotationX, (12 + 18) * 0.25f / 3.0f, 1e-3f);
    engine::Touches::Up(0);
    Frames(2);
    EXPECT_NEAR(look->rotationX, (12 + 18) * 0.25f / 3.0f, 1e-3f);
}

TEST_F(LookTest, TheRigTurnsRightAndUpForPositiveYawAndPitch) {
    Drag(360, 120, 10);  // 30 and 10 degrees
    const glm::vec3 f = rigObject->GetTransform().Forward();
    EXPECT_GT(f.x, 0.4f);
    EXPECT_GT(f.y, 0.1f);
}

TEST_F(LookTest, RestLimitsWrapWithinOneTurnAndClampTheYaw) {
    look->SetDefaultRotationByDetail({10, 0}, 30, 30, 20, 20);
    EXPECT_FLOAT_EQ(look->minimumX, -20);
    EXPECT_FLOAT_EQ(look->maximumX, 40);
    EXPECT_FLOAT_EQ(look->rotationX, 10);

    look->SetDefaultRotationByDetail({350, 0}, 30, 30, 20, 20);
    EXPECT_FLOAT_EQ(look->minimumX, -40);
    EXPECT_FLOAT_EQ(look->maximumX, 20);
    EXPECT_FLOAT_EQ(look->rotationX, 350);  // the yaw itself is not shifted...
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationX, 20);  // ...and is clamped on the next frame

    look->SetDefaultRotationByDetail({0, -50}, 10, 10, 20, 20);
    EXPECT_FLOAT_EQ(look->minimumY, -70);
    EXPECT_FLOAT_EQ(look->maximumY, -30);
}

TEST_F(LookTest, AYawReachingAFullTurnResetsToZero) {
    look->breathHolderVal = 0;
    look->SetRotation({359, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationX, 359);
    Drag(12, 0, 2);  // +1 degree: exactly a full turn
    EXPECT_NEAR(look->rotationX, 0, 1e-3f);
}

TEST_F(LookTest, RestRotationWaitsForTheScopeBehindTheStartRotation) {
    std::vector<std::string> order;
    zoom->OnSetZoomPos_Complete.push_back([&] { order.push_back("start"); });
    look->SetDefaultRotationByDetail({40, 5}, 30, 30, 20, 20);
    EXPECT_FLOAT_EQ(look->rotationX, 0);  // waiting
    zoom->SetZoomPos();
    EXPECT_EQ(order, std::vector<std::string>{"start"});
    EXPECT_FLOAT_EQ(look->rotationX, 40);
    EXPECT_FLOAT_EQ(look->rotationY, 5);
    EXPECT_TRUE(zoom->OnSetZoomPos_Complete.empty());
}

TEST_F(LookTest, ASecondFingerDoesNotTurnTheView) {
    engine::Touches::Down(0, {100, 100});
    Frames(2);
    engine::Touches::Drag(1, {600, 300}, {660, 300}, 5);
    Frames(8);
    EXPECT_FLOAT_EQ(look->rotationX, 0);
    engine::Touches::Up(0);
    Frames(2);
    Drag(30, 0, 3, 1);  // once the first lifts, the next finger to touch is followed
    EXPECT_NEAR(look->rotationX, 2.5f, 1e-3f);
}

TEST_F(LookTest, SwayOnlyWhileScopedAndScaledByTheBreathGain) {
    look->breathHolderVal = 1.4f;
    Frames(30);
    EXPECT_EQ(look->rotationX, 0);  // scope down: a resting view stays exactly still
    zoom->SetZoom(4);
    Frames(120);
    EXPECT_NE(look->rotationX, 0);
    EXPECT_LE(std::abs(look->noisedeltaX), 2.0f);

    zoom->SetZoom(1);
    Frames(2);
    look->SetRotation({0, 0});
    look->breathHolderVal = 0;  // a weapon of stability 1 or more
    zoom->SetZoom(4);
    Frames(60);
    EXPECT_NEAR(look->rotationX, 0, 1e-6f);
}

TEST_F(LookTest, LookEventsAreThrottledAndEndOnTheFinalView) {
    engine::EventLog::Clear();
    Drag(600, 0, 60);  // two seconds of dragging
    Seconds(0.5);
    const auto events = engine::EventLog::Find("look");
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.size(), 10u);  // at most about four a second
    EXPECT_NEAR(events.back().fields["yaw"].get<float>(), 50.0f, 0.01f);
    engine::EventLog::Clear();
    Seconds(1);
    EXPECT_TRUE(engine::EventLog::Find("look").empty());  // nothing changes, nothing is said
}

TEST_F(LookTest, ArmLeansWithTheLatestDragFrameAndSettles) {
    PlayerRotationGun* arm = rig->playerRotationGun;
    ASSERT_NE(arm, nullptr);
    engine::Transform& armT = *arm->playerArm;
    const glm::quat rest = arm->playerArmRotation;
    settings->SetIsYAxisInvert(true);  // the arm lag is never inverted
    engine::Touches::Down(0, {300, 300});
    Frames(1);
    engine::Touches::MoveTo(0, {310, 306});  // 10 right, 6 up: 5 degrees right, 3 degrees down
    Frames(1);
    EXPECT_FLOAT_EQ(arm->rotationX, 5);
    EXPECT_FLOAT_EQ(arm->rotationY, -3);
    engine::Touches::Up(0);
    Seconds(0.15);
    const glm::quat lean = rest * glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(-3.0f), glm::vec3(-1, 0, 0));
    EXPECT_GT(std::abs(glm::dot(armT.LocalRotation(), lean)), 0.99999f);
    Seconds(0.5);  // no further drag: back to rest
    EXPECT_GT(std::abs(glm::dot(armT.LocalRotation(), rest)), 0.999999f);

    arm->StartReloadRotation();
    Seconds(0.3);
    const glm::quat reloadPose = armT.LocalRotation();
    Drag(40, 0, 4);
    EXPECT_GT(std::abs(glm::dot(armT.LocalRotation(), reloadPose)), 0.999999f);  // the pose holds...
    EXPECT_GT(look->rotationX, 3.0f);                                            // ...while the view turns
    arm->EndReloadRotation();
    Seconds(0.3);
    EXPECT_GT(std::abs(glm::dot(armT.LocalRotation(), rest)), 0.999999f);
}
