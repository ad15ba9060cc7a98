// The UI parts the shipped content places, in the booted lobby: the core canvas sized for the screen by
// its 2D camera, the screens' buttons playing the common click, the top bar's hidden buttons taking no
// touch. Each was built once and carried by no content.
#include <algorithm>

#include "core/sound/GameSoundManager.h"
#include "core/ui/CanvasScalerFor2DCamera.h"
#include "core/ui/IgnoreUiRaycastWhenInactive.h"
#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

class ShippedUi : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        ASSERT_TRUE(Settle());
    }
    int Plays(const std::string& name) const {
        const auto names = core->gameSoundManager->Audio().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(ShippedUi, TheCoreCanvasIsSizedByItsTwoDCameraForTheScreen) {
    engine::Transform* canvas = ui->Main_UI_Canvas.Get();
    ASSERT_NE(canvas, nullptr);
    auto* scaler = canvas->GetGameObject()->GetComponent<CanvasScalerFor2DCamera>();
    ASSERT_NE(scaler, nullptr);
    ASSERT_NE(scaler->source2DCamera.Get(), nullptr);
    EXPECT_EQ(canvas->GetGameObject()->GetComponent<engine::CanvasScaler>(), nullptr);
    // Whatever the screen, the canvas is sized as the scaler's start left it for it.
    const float aspect = static_cast<float>(engine::Application::ScreenWidth()) / engine::Application::ScreenHeight();
    const glm::vec2 size = canvas->GetGameObject()->GetComponent<engine::RectTransform>()->sizeDelta;
    if (aspect > 1.5f) {
        EXPECT_EQ(scaler->source2DCamera->nativeResolutionHeight, 640);
        EXPECT_FLOAT_EQ(size.y, 642.0f);
        EXPECT_GE(size.x, 962.0f);
        EXPECT_LE(size.x, 1282.0f);
    } else {
        EXPECT_EQ(scaler->source2DCamera->nativeResolutionHeight, 768);
        EXPECT_EQ(size, glm::vec2(1154.0f, 650.0f));
    }
}

TEST_F(ShippedUi, AScreensButtonPlaysTheCommonClick) {
    core->gameSoundManager->Audio().ClearHistory();
    ASSERT_TRUE(Tap("UI_MainMenu", "Button_Setting"));
    EXPECT_EQ(Plays("SoundEffect_Button_Common"), 1);
    ASSERT_TRUE(Shown("UI_SettingMenu"));
}

TEST_F(ShippedUi, TheTopBarsHiddenBackButtonTakesNoTouch) {
    // The main screen hides its top bar's back button; the filter on it refuses touches while hidden.
    engine::Transform* back = Find("UI_MainMenu", "UI_TopMenu/Button_Back");
    ASSERT_NE(back, nullptr);
    auto* filter = back->GetGameObject()->GetComponent<IgnoreUiRaycastWhenInactive>();
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(back->GetGameObject()->ActiveInHierarchy());
    glm::vec2 at{0.0f};
    ASSERT_TRUE(engine::UIRaycast::TapPoint(back->GetGameObject(), at));
    EXPECT_FALSE(filter->IsRaycastLocationValid(at, nullptr));
    EXPECT_NE(engine::UIRaycast::TopAt(at), back->GetGameObject());
    back->GetGameObject()->SetActive(true);
    EXPECT_TRUE(filter->IsRaycastLocationValid(at, nullptr));
}

}  // namespace
