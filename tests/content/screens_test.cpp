/*
 * Checks three content components on object trees built by hand: the download bar, the bundle
 * download overlay and the resource load hook. A test creates the objects, fills in the
 * component's public fields itself, then calls the component or wakes it and reads the result back
 * from the texts, slider, rects and transforms. The engine world is shared by the whole process,
 * so the fixture resets it before and after a test, and the data root must point at the built data
 * before a hook can find its template.
 */
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include "content/AssetBundleDownloadingUI.h"
#include "content/DownloadProgressBar.h"
#include "content/ResourceLoadController.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

class ContentScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
    }
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(ContentScreens, ProgressBarTextsAndFill) {
    engine::GameObject* root = engine::GameObject::Create("Bar");
    auto* bar = root->AddComponent<DownloadProgressBar>();
    auto* perText = engine::GameObject::Create("PerText", root)->AddComponent<engine::Text>();
    auto* what = engine::GameObject::Create("What", root)->AddComponent<engine::Text>();
    auto* gauge = engine::GameObject::Create("Gauge", root)->AddComponent<engine::RectTransform>();
    engine::GameObject* end = engine::GameObject::Create("GaugePos", gauge->GetGameObject());
    // The light hangs beside the gauge, not under it, so the end point gets a distinct position
    // for the check after the loop to recognise.
    end->GetTransform().SetPosition({12, 3, 0});
    auto* light = engine::GameObject::Create("Light", root)->AddComponent<engine::RectTransform>();
    bar->perText = perText;
    bar->whatDownloadText = what;
    bar->loadingGauge = gauge;
    bar->gaugePos = &end->GetTransform();
    bar->loadingGaueLight = light;

    struct Case {
        int current, max;
        float per;
        std::string text;
        float width;
    };
    // A full gauge is 846 wide, shared equally among max files: 846 * (current - 1 + per) / max.
    // For 2/4 at 0.5 that is 846 * 1.5 / 4 = 317.25, while the text shows the current file's own
    // 50.00%.
    const std::vector<Case> cases = {
        {1, 1, 0.0f, "1/1 (0.00%)", 0.0f},     {2, 2, 1.0f, "2/2 (100.00%)", 846.0f},
        {2, 4, 0.5f, "2/4 (50.00%)", 317.25f}, {2, 4, 0.375f, "2/4 (37.50%)", 290.8125f},
        {1, 0, 0.0f, "1/0 (0.00%)", 0.0f},  // an empty start list must not divide by zero
    };
    for (const Case& c : cases) {
        bar->SetProgressText(c.current, c.max, c.per);
        EXPECT_EQ(perText->GetText(), c.text);
        EXPECT_FLOAT_EQ(gauge->sizeDelta.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(gauge->sizeDelta.y, 9.0f);
    }
    EXPECT_EQ(light->GetTransform().Position(), glm::vec3(12, 3, 0));
    bar->SetWhatDownloadText("chapter_0");
    EXPECT_EQ(what->GetText(), "chapter_0");
}

TEST_F(ContentScreens, OverlayStartsHiddenAndShowsItsPercentage) {
    engine::GameObject* root = engine::GameObject::Create("AssetBundleDownloading");
    auto* text = engine::GameObject::Create("ProgressText", root)->AddComponent<engine::Text>();
    auto* slider = engine::GameObject::Create("Slider", root)->AddComponent<engine::Slider>();
    auto* overlay = root->AddComponent<AssetBundleDownloadingUI>();
    overlay->progressText = text;
    overlay->slider = slider;
    // Nothing has called Hide yet: the overlay has to put its own root to sleep within this one
    // frame.
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_FALSE(root->ActiveSelf());
    overlay->Show();
    EXPECT_TRUE(root->ActiveSelf());
    // SetPercent takes a fraction from 0 to 1: 0.375 reaches the slider unchanged and the text as
    // 37.50, with a space before the sign that the bar's text does not have.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0.00 %"}, {0.375f, "37.50 %"}, {1.0f, "100.00 %"}};
    for (const auto& [per, want] : cases) {
        overlay->SetPercent(per);
        EXPECT_EQ(text->GetText(), want);
        EXPECT_FLOAT_EQ(slider->Value(), per);
    }
    overlay->Hide();
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(ContentScreens, LoadHookPlacesItsTemplateAndRefusesPathsOutsideTheResources) {
    engine::GameObject* hookObject = engine::GameObject::Create("Hook");
    // Switched off first, so the component cannot wake on being added, while its path, position
    // and scale are still unset.
    hookObject->SetActive(false);
    auto* hook = hookObject->AddComponent<ResourceLoadController>();
    hook->resourcePath = "PopUpPools/UI_PopUp_GameEnd";
    hook->pos = {1, 2, 3};
    hook->scale = {2, 2, 2};
    hook->active = false;
    int raised = 0;
    hook->onLoadItemCompleted.AddListener([&] { ++raised; });
    hookObject->SetActive(true);  // wakes: places the template
    ASSERT_EQ(hookObject->GetTransform().ChildCount(), 1);
    engine::GameObject* placed = hookObject->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_FALSE(placed->ActiveSelf());
    EXPECT_EQ(placed->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(placed->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    hook->Call_onLoadItemCompleted();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(placed->ActiveSelf());  // the event does not activate it

    // The third path begins in a valid folder but goes one level down and two up, ending above the
    // root, so testing only how a path starts would not catch it.
    for (const std::string bad : {"../scenes/01_MainCore", "/etc/passwd", "PopUpPools/../../x", ""}) {
        engine::GameObject* other = engine::GameObject::Create("Other");
        other->SetActive(false);
        other->AddComponent<ResourceLoadController>()->resourcePath = bad;
        other->SetActive(true);
        EXPECT_EQ(other->GetTransform().ChildCount(), 0) << bad;
    }
}

}  // namespace
