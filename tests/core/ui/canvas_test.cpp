// The canvas scaler on screens of several shapes, and the raycast filter, as the engine runs them.
#include <gtest/gtest.h>

#include "core/ui/CanvasScalerFor2DCamera.h"
#include "core/ui/IgnoreUiRaycastWhenInactive.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIView.h"

using engine::GameObject;

namespace {

class CanvasTest : public ::testing::Test {
protected:
    // The engine's state is static and shared by the tests in this process, so it is reset on both
    // sides of each one.
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace

TEST_F(CanvasTest, ScalerPicksTheCameraResolutionAndCanvasSizeFromTheAspectRatio) {
    struct Row {
        int w, h;
        int camW, camH;
        float canvasW, canvasH;
        float viewScale;
    };
    // Above 3:2 the canvas is 640 times the aspect ratio wide, plus 2: 1920/1080 gives 1137.78 + 2
    // = 1139.78, and 1502/1000 gives 961.28 + 2 = 963.28. For 2960/1440 the product is 1315.6,
    // hence the clamp. At 3:2 and below the size is fixed whatever the ratio, and the view scale
    // is 1152/960 = 1.2.
    const std::vector<Row> rows = {
        {1920, 1080, 960, 640, 1139.7778f, 642, 1.0f},  // 16:9
        {2960, 1440, 960, 640, 1282, 642, 1.0f},        // very wide: width clamped to 1280 before the 2
        {1502, 1000, 960, 640, 963.28f, 642, 1.0f},     // just wider than 3:2
        {960, 640, 1152, 768, 1154, 650, 1.2f},         // exactly 3:2 takes the squarer branch
        {1024, 768, 1152, 768, 1154, 650, 1.2f},        // 4:3 tablet
        {768, 1024, 1152, 768, 1154, 650, 1.2f},        // portrait
    };
    for (const Row& r : rows) {
        // The scaler acts only when it starts, so each row needs a fresh engine and new objects.
        engine::Engine::Reset();
        engine::Application::SetScreenSize(r.w, r.h);
        GameObject* camera = GameObject::Create("UICamera");
        auto* cam = camera->AddComponent<engine::Camera2D>();
        GameObject* canvas = GameObject::Create("UI_Canvas");
        auto* rect = canvas->AddComponent<engine::RectTransform>();
        auto* scaler = canvas->AddComponent<CanvasScalerFor2DCamera>();
        // Must be set before the first step, because that step starts the scaler and the camera is
        // not looked at again.
        scaler->source2DCamera = cam;
        engine::Engine::Step(1.0f / 30);  // the scaler acts when it starts

        const std::string what = std::to_string(r.w) + "x" + std::to_string(r.h);
        EXPECT_EQ(cam->nativeResolutionWidth, r.camW) << what;
        EXPECT_EQ(cam->nativeResolutionHeight, r.camH) << what;
        EXPECT_NEAR(rect->sizeDelta.x, r.canvasW, 0.01f) << what;
        EXPECT_NEAR(rect->sizeDelta.y, r.canvasH, 0.01f) << what;
        EXPECT_FLOAT_EQ(scaler->viewScale, r.viewScale) << what;

        // Acts once: a later change of screen is not followed.
        engine::Application::SetScreenSize(1000, 1000);
        engine::Engine::Step(1.0f / 30);
        // A square screen belongs to the squarer branch, so a second run would turn 640 into 768
        // in the first three rows. The last three expect 768 either way.
        EXPECT_EQ(cam->nativeResolutionHeight, r.camH) << what;
    }
}

// With no source camera the scaler still starts and takes the width from the screen's aspect
// ratio.
TEST_F(CanvasTest, ScalerWithoutCameraStillSizesTheCanvas) {
    engine::Application::SetScreenSize(1920, 1080);
    GameObject* canvas = GameObject::Create("UI_Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<CanvasScalerFor2DCamera>();
    engine::Engine::Step(1.0f / 30);
    EXPECT_NEAR(rect->sizeDelta.x, 1139.7778f, 0.01f);
}

TEST_F(CanvasTest, FilteredElementTakesTouchesOnlyWhileActiveInTheHierarchy) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* item = GameObject::Create("Item", panel);
    auto* filter = item->AddComponent<IgnoreUiRaycastWhenInactive>();
    auto* button = item->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_TRUE(filter->IsRaycastLocationValid({10, 10}, nullptr));
    EXPECT_TRUE(button->Click());
    // Hiding the parent is enough: the item's own flag stays on, but it is no longer active in the
    // hierarchy.
    panel->SetActive(false);
    EXPECT_FALSE(filter->IsRaycastLocationValid({10, 10}, nullptr));
    EXPECT_FALSE(engine::UIView::AcceptsTouch(item));
    EXPECT_FALSE(button->Click());
    // The panel comes back first, so the item's own flag is the only reason left for the refusal
    // below.
    panel->SetActive(true);
    item->SetActive(false);
    EXPECT_FALSE(filter->IsRaycastLocationValid({10, 10}, nullptr));
    // Only the click made while both objects were active reached the listener.
    EXPECT_EQ(clicks, 1);
}
