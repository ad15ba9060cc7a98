// The HUD holds the rig controllers it uses, handed over by the rig's loader: on a real stage its
// controls drive the rig, they stay harmless once the rig is gone, and the prison countdown's end stops
// the look it was given.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/MissionReward.h"
#include "player/Button_Reload.h"
#include "player/Button_Shoot.h"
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

}  // namespace
