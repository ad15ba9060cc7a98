// The first stage of chapter 0 loaded as the runner loads it: the rig armed with the weapon from its
// bundle, then a drag across the view and a drag of the zoom knob, as a player's finger makes them.
#include <gtest/gtest.h>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerInput.h"
#include "devtools/RunnerMission.h"
#include "engine/input/Touch.h"
#include "engine/physics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerHolders.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerZoomControoller.h"
#include "player/ZoomUI.h"
#include "tests/core/BootFixture.h"

namespace {

class MissionRigTest : public BootFixture {
  protected:
    // A whole scripted drag, one RunnerDragStep per frame.
    static void ScriptedDrag(glm::vec2 from, float dx, float dy, int frames) {
        for (int i = 0; RunnerDragStepFrom(from, dx, dy, frames, i); ++i) engine::Engine::Step(1.0f / 30.0f);
        engine::Engine::StepFrames(2, 1.0f / 30.0f);
    }
};

TEST_F(MissionRigTest, ArmedRigLooksAndZoomsUnderAPlayersFinger) {
    ASSERT_TRUE(LoadMissionForChecks("Mission_00_Normal_000"));
    ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && Mission_X::Instance()->player; }));
    Player* rig = Mission_X::Instance()->player.Get();
    ASSERT_TRUE(StepUntil([rig] { return rig->isGameReadyComplete; }, 20));

    const auto armed = engine::EventLog::Find("weapon_armed");
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_FALSE(armed[0].fields.value("weapon", "").empty());
    EXPECT_GT(armed[0].fields.value("damage", 0), 0);
    EXPECT_FALSE(engine::EventLog::Find("bundle_loaded").empty() &&
                 engine::EventLog::Find("bundle_downloaded").empty());

    engine::Button* start =
        MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->Click());
    engine::Engine::StepFrames(3, 1.0f / 30.0f);

    PlayerRotationController* look = rig->playerRotationController;
    const float yaw0 = look->rotationX, pitch0 = look->rotationY;
    ScriptedDrag(engine::UIRaycast::ScreenSize() * 0.5f, 300, 60, 15);
    EXPECT_NEAR(look->rotationX, yaw0 + 25.0f, 1e-2f);
    EXPECT_NEAR(look->rotationY, pitch0 + 5.0f, 1e-2f);
    engine::Engine::RunFor(0.5, 1.0f / 30.0f);
    const auto looks = engine::EventLog::Find("look");
    ASSERT_FALSE(looks.empty());
    EXPECT_NEAR(looks.back().fields["yaw"].get<float>(), look->rotationX, 0.01f);

    // Up the zoom knob: the view zooms and does not turn.
    PlayerZoomControoller* zoom = rig->playerZoomControoller;
    ZoomUI* slider = zoom->zoomUI.Get();
    ASSERT_NE(slider, nullptr);
    // Where a finger lands on the knob (the part of it no other control covers).
    engine::GameObject* knobObject = slider->Button_Slider->GetGameObject();
    const engine::ScreenRect r = engine::UIRaycast::ScreenRectOf(slider->Button_Slider.Get());
    glm::vec2 knob{-1.0f};
    for (float t = 0.9f; t > 0.0f && knob.x < 0; t -= 0.1f) {
        const glm::vec2 p{r.Center().x, r.min.y + (r.max.y - r.min.y) * t};
        if (engine::UIRaycast::TopAt(p) == knobObject) knob = p;
    }
    ASSERT_GE(knob.x, 0.0f) << "the zoom knob is covered";
    const float pitch1 = look->rotationY;
    ScriptedDrag(knob, 0, 200, 10);
    engine::Engine::RunFor(0.5, 1.0f / 30.0f);
    EXPECT_GT(zoom->zoomCount, 1.0f);
    EXPECT_TRUE(zoom->isZoom);
    EXPECT_NEAR(look->rotationY, pitch1, 0.5f);  // only the scope's sway moves it
    const auto zooms = engine::EventLog::Find("zoom");
    ASSERT_FALSE(zooms.empty());
    EXPECT_NEAR(zooms.back().fields["level"].get<float>(), zoom->zoomCount, 0.01f);
    EXPECT_NEAR(zooms.back().fields["fov"].get<float>(), zoom->FovForZoom(zoom->zoomCount), 2e-3f);
    EXPECT_NEAR(zoom->MainCamera->fieldOfView, zoom->FovForZoom(zoom->zoomCount), 2e-3f);
}

}  // namespace
