// The HUD holds the rig controllers it uses, handed over by the rig's loader: on a real stage its
// controls drive the rig, they stay harmless once the rig is gone, and the prison countdown's end stops
// the look it was given.
#include <gtest/gtest.h>

#include "engine/object/MeshRenderer.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/MissionReward.h"
#include "player/Button_Reload.h"
#include "player/Button_Shoot.h"
#include "player/Gun.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"
#include "player/ZoomUI.h"
#include "tests/player/StageFixture.h"

namespace {

class HudWiringTest : public StageFixture {
  protected:
    static engine::GameObject* HudPart(const std::string& path) {
        engine::Transform* t = Mission_X::Instance()->controlUI->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    // The knob `units` above the bottom of its track, read as a player's drag would leave it.
    static void KnobAt(ZoomUI* slider, float units) {
        slider->MoveSlider({0, slider->GuidePos_Down->anchoredPosition.y + units});
        slider->CheckZoom();
    }
};

TEST_F(HudWiringTest, TheControlsDriveTheRigTheLoaderBound) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    ZoomUI* slider = HudPart("ZoomUI")->GetComponent<ZoomUI>();
    KnobAt(slider, 1000);  // clamped to the top
    engine::Engine::StepFrames(2, kStageDt);
    EXPECT_GT(rig->playerZoomControoller->zoomCount, 1.0f);

    AimAlong(rig, {0.0f, 0.4f, 1.0f});  // into the sky: the shot ends nothing
    PlayerBulletController* bullets = rig->playerBulletController;
    const int before = bullets->CurrentBulletCount;
    ASSERT_TRUE(HudPart("Button_Shoot")->GetComponent<engine::Button>()->Click());
    engine::Engine::RunFor(rig->playerShootController->shootDelay + 0.1, kStageDt);
    EXPECT_EQ(bullets->CurrentBulletCount, before - 1);

    ASSERT_TRUE(HudPart("Button_Reload")->GetComponent<engine::Button>()->Click());
    engine::Engine::StepFrames(1, kStageDt);
    EXPECT_TRUE(rig->playerReloadController->reloading);
}

TEST_F(HudWiringTest, ControlsOfARigThatIsGoneDoNothing) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    ScopeAim* overlay = rig->playerZoomControoller->ScopeAim->GetComponent<ScopeAim>();
    ASSERT_NE(overlay, nullptr);
    engine::GameObject::Destroy(rig->GetGameObject());
    engine::Engine::StepFrames(1, kStageDt);
    ASSERT_EQ(Mission_X::Instance()->player.Get(), nullptr);

    engine::EventLog::Clear();
    ZoomUI* slider = HudPart("ZoomUI")->GetComponent<ZoomUI>();
    KnobAt(slider, 1000);
    EXPECT_GT(slider->CurrentZoom, 1.0f);  // the readout still follows the knob
    HudPart("Button_Shoot")->GetComponent<Button_Shoot>()->Shoot();
    HudPart("Button_Reload")->GetComponent<Button_Reload>()->ClickButton();
    overlay->MarkStep();
    engine::Engine::RunFor(1.0, kStageDt);
    EXPECT_TRUE(engine::EventLog::Find("shot").empty());
    EXPECT_TRUE(engine::EventLog::Find("reload").empty());
}

TEST_F(HudWiringTest, ThePrisonCountdownsEndStopsTheLook) {
    stage_ = "Mission_00_PrisonEscape_000";
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->playerRotationController->Enabled());
    Mission_X::Instance()->missionReward->dataMission->TimeLimit = std::vector<std::string>{"0"};
    Mission_X::Instance()->controlUI->controlUI_ModeUI->SetPrisonEscapeUI();
    engine::Engine::RunFor(1.0, kStageDt);
    EXPECT_EQ(Mission_X::Instance()->currentGamePlayState, GameDefine::GamePlayState::Fail);
    EXPECT_FALSE(rig->playerRotationController->Enabled());
}

// The mounted scope measures its eyepiece against the camera of the rig that mounted it, not whatever
// rig the mission names.
TEST_F(HudWiringTest, TheMountedScopeMeasuresFromItsOwnRigsCamera) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Scope* scope = rig->playerGunSelectController->gun->scope.Get();
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->ScopeRoot.Get(), nullptr);
    ASSERT_GT(scope->ScopeRoot->ChildCount(), 0u);
    Mission_X::Instance()->player = nullptr;
    scope->DebugZoomPos();
    const glm::vec3 expected = rig->playerCameraController->FPSCamera->GetTransform().Position() -
                               scope->ScopeRoot->GetChild(0)->Position();
    EXPECT_EQ(scope->FPSCameraPos_ScopeRootPos_WorldDistance, expected);
    EXPECT_NE(expected, glm::vec3(0.0f));
}

// The lens view placed on the mounted scope tells its lens how the player's eye stands to it.
TEST_F(HudWiringTest, TheMountedLensViewFollowsThePlayersEye) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    Scope* scope = rig->playerGunSelectController->gun->scope.Get();
    ASSERT_NE(scope, nullptr);
    ScopeView* view = scope->GetGameObject()->GetComponentInChildren<ScopeView>();
    ASSERT_TRUE(view && view->RearLens);
    engine::Engine::StepFrames(1, kStageDt);
    const auto* lens = view->RearLens->GetGameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(lens, nullptr);
    const glm::vec3 eye = engine::Camera::Main()->GetTransform().Position();
    EXPECT_NEAR(lens->material.GetFloat("_LensDistance"), glm::length(eye - view->RearLens->Position()), 1e-4f);
}

// The stage's glass reflects what the player's own camera sees, found by its name once the rig is there.
TEST_F(HudWiringTest, TheStageWindowReflectsThePlayersView) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    engine::GameObject* window = engine::GameObject::Find("Map/Building_02/Window_01");
    ASSERT_NE(window, nullptr);
    const engine::Transform* eye = rig->GetTransform().Find("MainCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(window->GetComponent<engine::PlanarMirror>()->camera.Get(),
              eye->GetGameObject()->GetComponent<engine::Camera>());
}

}  // namespace
