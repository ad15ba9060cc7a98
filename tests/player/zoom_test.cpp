// Zoom: the field of view of each zoom level, the overlay switch, the slider's reading and the click
// debounce, over frames.
#include "engine/physics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/PlayerReloadController.h"
#include "player/ZoomUI.h"
#include "tests/player/RigFixture.h"

using ZoomTest = RigFixture;

namespace {
// Expects a child named MainCamera that carries a Camera: each lookup is dereferenced unchecked,
// so a rig built without it crashes here instead of failing an assertion.
engine::Camera* MainCam(Player* rig) {
    return rig->GetGameObject()
        ->GetTransform()
        .Find("MainCamera")
        ->GetGameObject()
        ->GetComponent<engine::Camera>();
}
}  // namespace

TEST_F(ZoomTest, FieldOfViewOfEachZoomLevel) {
    // The angles follow 2 * atan(tan(45° / 2) / zoom), so the image scales with the zoom and the
    // angle is not simply divided: at 2 that is 2 * atan(0.4142 / 2) = 23.402, not 22.5. The
    // values are rounded to three decimals, hence the tolerance.
    const std::pair<float, float> table[] = {{1, 45.0f},  {2, 23.402f}, {4, 11.824f}, {5, 9.471f},
                                             {8, 5.928f}, {10, 4.744f}, {15, 3.164f}, {20, 2.373f}};
    for (auto [z, fov] : table) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(zoom->FovForZoom(z), fov, 2e-3f);
        zoom->SetZoom(z);
        // FovForZoom gives the target angle at once, but the camera glides there over frames and
        // must settle before it is compared.
        Seconds(0.3);
        EXPECT_NEAR(MainCam(rig)->fieldOfView, fov, 2e-3f);
    }
}

TEST_F(ZoomTest, ScopeOverlayComesUpWithTheArmAndTheCrosshairReturnsAtOnce) {
    auto* scopeAim = engine::GameObject::Create("ScopeAim");
    auto* normalAim = engine::GameObject::Create("NormalAim");
    zoom->ScopeAim = scopeAim;
    zoom->NormalAim = normalAim;
    // Switched off by hand, so finding it active later proves that the zoom turned it on.
    scopeAim->SetActive(false);

    zoom->SetZoom(4);
    Frames(2);
    EXPECT_GT(MainCam(rig)->fieldOfView, 11.824f);  // still gliding
    EXPECT_FALSE(scopeAim->ActiveSelf());           // the arm is on its way up
    Seconds(0.25);
    EXPECT_TRUE(scopeAim->ActiveSelf());
    EXPECT_FALSE(normalAim->ActiveSelf());
    EXPECT_TRUE(zoom->isZoom);

    zoom->SetZoom(1);
    // No frame runs between SetZoom(1) and these checks, so the swap back has to happen inside the
    // call, unlike the way up.
    EXPECT_FALSE(scopeAim->ActiveSelf());
    EXPECT_TRUE(normalAim->ActiveSelf());
    EXPECT_TRUE(zoom->IsZoomAnim);  // the arm goes down in 0.2 s
    Seconds(0.25);
    EXPECT_FALSE(zoom->IsZoomAnim);
}

TEST_F(ZoomTest, ZoomingBackBeforeTheArmArrivesLeavesTheCrosshair) {
    auto* scopeAim = engine::GameObject::Create("ScopeAim");
    auto* normalAim = engine::GameObject::Create("NormalAim");
    zoom->ScopeAim = scopeAim;
    zoom->NormalAim = normalAim;
    scopeAim->SetActive(false);
    zoom->SetZoom(6);
    Frames(2);
    zoom->SetZoom(1);  // stops the arm's way up
    // Longer than the arm needs to rise, so a switch still pending from the first zoom would show
    // by now.
    Seconds(0.5);
    EXPECT_FALSE(scopeAim->ActiveSelf());
    EXPECT_TRUE(normalAim->ActiveSelf());
}

TEST_F(ZoomTest, ClickOncePerWholeStepWithinFourTenthsOfASecond) {
    zoom->SetZoom(3.2f);
    // Outlasts the debounce of any click made by the zoom to 3.2, so the base count starts from a
    // quiet state.
    Seconds(0.5);
    const int base = ClickCount();
    zoom->SetZoom(3.9f);
    EXPECT_EQ(ClickCount(), base);  // same whole step
    zoom->SetZoom(4.0f);
    EXPECT_EQ(ClickCount(), base + 1);
    Frames(3);
    zoom->SetZoom(5.0f);
    zoom->SetZoom(7.0f);
    EXPECT_EQ(ClickCount(), base + 1);  // debounced
    // Counted from the swallowed steps to 5 and 7, this alone exceeds 0.4 s, so the step to 8 may
    // click again.
    Seconds(0.45);
    zoom->SetZoom(8.0f);
    EXPECT_EQ(ClickCount(), base + 2);
}

class ZoomSliderTest : public RigFixture {
  protected:
    void SetUp() override {
        RigFixture::SetUp();
        auto* track = engine::GameObject::Create("ZoomUI");
        track->AddComponent<engine::RectTransform>()->sizeDelta = {40, 300};
        auto rect = [&](const char* name, float y) {
            auto* go = engine::GameObject::Create(name, track);
            auto* r = go->AddComponent<engine::RectTransform>();
            r->anchoredPosition = {0, y};
            return r;
        };
        slider = track->AddComponent<ZoomUI>();
        slider->GuidePos_Down = rect("GuidePos_Down", -150);
        slider->GuidePos_Up = rect("GuidePos_Up", 150);
        slider->Button_Slider = rect("Button_Slider", 0);
        slider->ZoomLineText = engine::GameObject::Create("ZoomLine", track)->AddComponent<engine::Text>();
        rig->WireHud({.zoomUI = slider});
        // With the guides 300 units apart, a maximum of 10 makes 30 units of knob height worth one
        // zoom level.
        slider->MaxZoom = 10;
        slider->Init();
    }
    // Takes a height above the lower guide, which sits at -150: 45 becomes y = -105 and reads as
    // 45 / 300 * 10 = 1.5. MoveSlider only places the knob; CheckZoom passes the reading on to the
    // view.
    void KnobAt(float unitsAboveBottom) {
        slider->MoveSlider({0, -150 + unitsAboveBottom});
        slider->CheckZoom();
    }
    ZoomUI* slider = nullptr;
};

TEST_F(ZoomSliderTest, KnobHeightReadsAsZoomAndReadout) {
    EXPECT_FLOAT_EQ(slider->CurrentZoom, 1);
    EXPECT_EQ(slider->ZoomLineText->GetText(), "1x");
    KnobAt(30);
    EXPECT_FLOAT_EQ(zoom->zoomCount, 1);
    KnobAt(45);
    EXPECT_FLOAT_EQ(zoom->zoomCount, 1.5f);
    // The readout drops the fraction, while the zoom itself keeps 1.5.
    EXPECT_EQ(slider->ZoomLineText->GetText(), "1x");
    Seconds(0.3);
    EXPECT_NEAR(MainCam(rig)->fieldOfView, 30.874f, 2e-3f);
    KnobAt(1000);  // above the top: put back on the track
    EXPECT_FLOAT_EQ(slider->Button_Slider->anchoredPosition.y, 150);
    EXPECT_FLOAT_EQ(zoom->zoomCount, 10);
    EXPECT_EQ(slider->ZoomLineText->GetText(), "10x");
    // Held at the lower guide the height reads 0, which is raised to the minimum zoom of 1.
    KnobAt(-500);
    EXPECT_FLOAT_EQ(zoom->zoomCount, 1);
}

TEST_F(ZoomSliderTest, DuringAReloadTheSliderMovesButTheViewDoesNot) {
    rig->playerReloadController->reloading = true;
    KnobAt(240);
    EXPECT_EQ(slider->ZoomLineText->GetText(), "8x");
    EXPECT_FLOAT_EQ(zoom->zoomCount, 1);
    rig->playerReloadController->reloading = false;
    // The knob is not moved again: CheckZoom alone must pick up the height left from the reload,
    // 240 / 30 = 8.
    slider->CheckZoom();
    EXPECT_FLOAT_EQ(zoom->zoomCount, 8);
}

TEST_F(ZoomSliderTest, ZoomEventsFollowTheSlider) {
    engine::EventLog::Clear();
    // Heights up to 28 all read as 1, and 32 to 120 give 23 different zooms, so one event per
    // change would break the limit of 8 below.
    for (int y = 0; y <= 120; y += 4) {
        KnobAt(static_cast<float>(y));
        Frames(1);
    }
    // Leaves time for an event held back during the drag, so that the last one logged carries the
    // final zoom, 120 / 30 = 4.
    Seconds(0.5);
    const auto events = engine::EventLog::Find("zoom");
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.size(), 8u);  // a slider dragged for a second
    EXPECT_NEAR(events.back().fields["level"].get<float>(), 4.0f, 1e-3f);
    EXPECT_NEAR(events.back().fields["fov"].get<float>(), 11.824f, 2e-3f);
}
