// The headless widgets as screens use them: built from template documents, touched like a player would,
// listed as a player would see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIView.h"

using namespace engine;

namespace {

// Builds widgets from a JSON template or by hand, then works them through calls that stand for a
// player's touches and key presses. UIView finds and lists them by their place in the object tree,
// so active flags, names and child order decide what it reports. Clicks and slider changes call
// their handlers before returning, while injected keys and destroyed objects take effect when
// Engine::Step runs a frame. The fixture resets the shared engine around every test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// A touch veto on whatever object carries it, switchable by the test.
class Veto : public Component, public RaycastFilter {
public:
    // Starts out refusing, so merely adding the component blocks a touch until a test sets this.
    bool allow = false;
    bool IsRaycastLocationValid(glm::vec2, const Camera2D*) const override { return allow; }
};

// Each child is there for a rule: Hidden starts inactive, Gauge carries an image and a slider on
// one object, Mesh has text that is not UI text, and Button_Ok takes its caption from a child. The
// order of the children is the order in which the listing is expected.
const char* kDialog = R"({"object": {
  "name": "Dialog",
  "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
  "children": [
    {"name": "Title", "components": [{"type": "Text", "fields": {"text": "<color=#ff0000>Energy</color> low", "fontSize": 32, "font": "Main"}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Text", "fields": {"text": "never seen"}}]},
    {"name": "Gauge", "components": [{"type": "Image", "fields": {"sprite": "bar", "fillAmount": 0.25}},
                                      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true}}]},
    {"name": "Mesh", "components": [{"type": "TextMesh", "fields": {"text": "3D", "fontSize": 20, "characterSize": 0.5}}]},
    {"name": "Buttons", "children": [
      {"name": "Button_Ok", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "SdfText", "fields": {"text": "<b>OK</b>", "fontSize": 24.5}}]}]},
      {"name": "Button_Off", "components": [{"type": "Button", "fields": {"interactable": false}}]}
    ]}
  ]}})";

GameObject* MakeDialog() { return Resources::InstantiateDocument(nlohmann::json::parse(kDialog)); }

}  // namespace

TEST_F(UiTest, TemplateFieldsReachTheWidgets) {
    GameObject* dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    const Transform& t = dialog->GetTransform();

    const auto* title = t.Find("Title")->GetGameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "<color=#ff0000>Energy</color> low");  // markup kept
    EXPECT_EQ(title->PlainText(), "Energy low");
    EXPECT_EQ(title->FontSize(), 32);
    EXPECT_EQ(title->GetFont(), Font{"Main"});

    const auto* mesh = t.Find("Mesh")->GetGameObject()->GetComponent<TextMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->fontSize, 20);
    EXPECT_FLOAT_EQ(mesh->characterSize, 0.5f);
    // A text mesh is no UI text: a localizer asking for the UI text must not get it.
    EXPECT_EQ(t.Find("Mesh")->GetGameObject()->GetComponent<Text>(), nullptr);

    const auto* sdf = t.Find("Buttons/Button_Ok/Label")->GetGameObject()->GetComponent<SdfText>();
    ASSERT_NE(sdf, nullptr);
    EXPECT_FLOAT_EQ(sdf->fontSize, 24.5f);

    const auto* image = t.Find("Gauge")->GetGameObject()->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "bar");
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_FALSE(t.Find("Buttons/Button_Off")->GetGameObject()->GetComponent<Button>()->IsInteractable());

    const auto* rect = RectTransform::Of(dialog);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMax, glm::vec2(1, 1));
}

TEST_F(UiTest, VisibleListsWhatAPlayerSeesInDrawingOrder) {
    GameObject* dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    Slider* slider = dialog->GetTransform().Find("Gauge")->GetGameObject()->GetComponent<Slider>();
    slider->SetValueWithoutNotify(4);

    // Hidden is missing because it is inactive, and Gauge gives a single line although it carries
    // two components. A text keeps its markup in the listing, while a button's caption is
    // stripped, so the bold label shows as plain OK.
    const std::vector<std::string> expected = {
        "text Dialog/Title \"<color=#ff0000>Energy</color> low\"",
        "slider Dialog/Gauge \"4\"",
        "text Dialog/Mesh \"3D\"",
        "button Dialog/Buttons/Button_Ok \"OK\"",  // its caption is not listed again as a text
        "button Dialog/Buttons/Button_Off \"\" (disabled)",
    };
    EXPECT_EQ(UIView::Describe(dialog), expected);
    EXPECT_EQ(UIView::MainText(dialog), "Energy low");

    dialog->GetTransform().Find("Title")->GetGameObject()->SetActive(false);
    // With the title off, the mesh text is chosen. The OK label has the larger font size, 24.5
    // against 20, but it is a button's caption and is not the one returned.
    EXPECT_EQ(UIView::MainText(dialog), "3D");
    dialog->SetActive(false);
    EXPECT_TRUE(UIView::Visible(dialog).empty());
    EXPECT_EQ(UIView::MainText(dialog), "");
    // The flag lets an inactive root be read, but children switched off themselves stay out: the
    // title, still inactive, does not come back.
    EXPECT_EQ(UIView::MainText(dialog, true), "3D");
}

TEST_F(UiTest, ButtonTakesATouchOnlyWhenAPlayerCouldTouchIt) {
    GameObject* dialog = MakeDialog();
    ASSERT_NE(dialog, nullptr);
    Button* ok = UIView::FindButton(dialog, "Button_Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(UIView::FindButton(dialog, "Buttons/Button_Ok"), ok);
    EXPECT_EQ(UIView::FindButton(dialog, "Button_None"), nullptr);
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });

    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        bool clicked;
    };
    GameObject* buttons = dialog->GetTransform().Find("Buttons")->GetGameObject();
    Veto* veto = nullptr;
    // The rows run in order on one dialog, and each undo has to leave the button touchable for the
    // next row. The filter is never removed: its undo only sets allow to true, and the last row
    // then checks that a filter which agrees does not block the click.
    const std::vector<Case> cases = {
        {"plain", [] {}, [] {}, true},
        {"parent inactive", [&] { buttons->SetActive(false); }, [&] { buttons->SetActive(true); }, false},
        {"not interactable", [&] { ok->SetInteractable(false); }, [&] { ok->SetInteractable(true); }, false},
        {"component disabled", [&] { ok->SetEnabled(false); }, [&] { ok->SetEnabled(true); }, false},
        {"filter above refuses", [&] { veto = buttons->AddComponent<Veto>(); }, [&] { veto->allow = true; }, false},
        {"filter above allows", [] {}, [] {}, true},
    };
    for (const Case& c : cases) {
        const int before = clicks;
        c.arrange();
        EXPECT_EQ(ok->Click(), c.clicked) << c.what;
        // Counts from the start of this row, so a refused click has to leave the handler uncalled
        // as well as return false.
        EXPECT_EQ(clicks - before, c.clicked ? 1 : 0) << c.what;
        c.undo();
    }
}

TEST_F(UiTest, ClickHandlersMayChangeTheHandlerList) {
    GameObject* go = GameObject::Create("B");
    Button* b = go->AddComponent<Button>();
    int first = 0;
    int added = 0;
    b->onClick.AddListener([&] {
        ++first;
        b->onClick.AddListener([&] { ++added; });
    });
    // Runs second in the same click and empties the list, including the handler that the first one
    // has just added, hence the final count of 0.
    b->onClick.AddListener([&] { b->onClick.RemoveAllListeners(); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 0);  // added during the click: runs from the next one
    EXPECT_EQ(b->onClick.ListenerCount(), 0u);
}

TEST_F(UiTest, AListenerHandleRemovesOnlyItsHandlerEvenMidClickAndMayOutliveTheButton) {
    GameObject* go = GameObject::Create("B");
    Button* b = go->AddComponent<Button>();
    std::vector<std::string> ran;
    // Declared before the first handler because that lambda refers to it; the real handle is
    // assigned only after the first handler is registered, yet before the click that uses it.
    engine::Disposable second;
    engine::Disposable first = b->onClick.AddListener([&] {
        ran.push_back("first");
        second.Dispose();
    });
    second = b->onClick.AddListener([&] { ran.push_back("second"); });
    b->onClick.AddListener([&] { ran.push_back("third"); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"})) << "a handler disposed mid-click does not run";
    EXPECT_EQ(b->onClick.ListenerCount(), 2u);

    first.Dispose();
    // Disposing twice must do no more than once: the third handler is still there for the next
    // click.
    first.Dispose();
    ran.clear();
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(ran, (std::vector<std::string>{"third"}));

    engine::Disposable late = b->onClick.AddListener([&] { ran.push_back("late"); });
    GameObject::Destroy(go);
    Engine::Step(1.0f / 30);
    late.Dispose();  // the button is gone: nothing to remove, nothing touched
    EXPECT_FALSE(late.IsLive());
}

TEST_F(UiTest, SliderKeepsItsValueInRange) {
    GameObject* go = GameObject::Create("S");
    Slider* s = go->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Clamped to 10, which is reported; the second 12 clamps to the same value. Then -3 becomes 0,
    // and with whole numbers on, 2.6 rounds to 3, so three events arrive from four calls.
    s->SetValue(12);
    s->SetValue(12);  // unchanged: no event
    s->SetValue(-3);
    s->wholeNumbers = true;
    s->SetValue(2.6f);
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 3}));
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.3f);
    s->SetInteractable(false);
    EXPECT_FALSE(s->Drag(5));
    EXPECT_FLOAT_EQ(s->Value(), 3);
}

TEST_F(UiTest, RectOffsetsMoveOneCornerAndKeepTheOther) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* root = canvas->AddComponent<RectTransform>();
    root->sizeDelta = {1000, 500};
    GameObject* screen = GameObject::Create("Screen", canvas);
    auto* rect = screen->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // An off-centre pivot with a nonzero position and size makes the test strict: a setter that
    // changed only the position, or only the size, would drag the other corner along.
    rect->pivot = {0.25f, 0.5f};
    // On stretched anchors the size is a difference from the parent, so this rect is 1000 - 40 =
    // 960 wide and 500 - 20 = 480 high.
    rect->sizeDelta = {-40, -20};
    rect->anchoredPosition = {5, 7};

    const glm::vec2 max = rect->OffsetMax();
    rect->SetOffsetMin({0, 0});
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->OffsetMax(), max);
    rect->SetOffsetMax({0, 0});
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(0, 0));
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(0, 0));
    // Zero offsets on corner anchors: the screen fills the canvas.
    EXPECT_EQ(rect->RectSize(), glm::vec2(1000, 500));
    EXPECT_EQ(rect->sizeDelta, glm::vec2(0, 0));
}

TEST_F(UiTest, ScalerFollowsWidthHeightOrABlend) {
    GameObject* go = GameObject::Create("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({1920, 1080}), 1.0f);  // constant pixel size
    scaler->uiScaleMode = CanvasScaler::ScaleWithScreenSize;
    scaler->referenceResolution = {960, 640};
    struct Row {
        float match;
        glm::vec2 screen;
        float scale;
    };
    // Match 0 takes the width ratio, 1920 / 960 = 2, and match 1 the height ratio, 1080 / 640 =
    // 1.6875. The blend is geometric: ratios 2 and 1 at 0.5 give the root of 2, where a plain
    // average would give 1.5.
    for (const Row& r : std::vector<Row>{{0, {1920, 1080}, 2.0f}, {1, {1920, 1080}, 1.6875f},
                                        {0.5f, {1920, 1280}, 2.0f}, {0.5f, {1920, 640}, 1.41421356f}})
    {
        scaler->matchWidthOrHeight = r.match;
        EXPECT_NEAR(scaler->ScaleFactorFor(r.screen), r.scale, 1e-5) << r.match;
    }
    EXPECT_FLOAT_EQ(scaler->ScaleFactorFor({0, 0}), 1.0f);
}

TEST_F(UiTest, MarkupIsStrippedOnlyWhereItIsATag) {
    // The row with two comparisons is the telling one: removing whatever stands between an opening
    // and a closing angle bracket would eat the middle of that sentence.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<size=40>Big</size>", "Big"},
        {"<color=#00ff00ff>x</color>", "x"},
        {"3 < 5 and 7 > 2", "3 < 5 and 7 > 2"},
        {"<3 hearts", "<3 hearts"},
        {"unclosed <b", "unclosed <b"},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(StripMarkup(in), out) << in;
}

TEST_F(UiTest, InjectedKeysLandInTheNextFrame) {
    // Only queues the key; the next step makes it down and held, the one after makes it up, and
    // the third clears that.
    Input::PressBack();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // not before the frame starts
    Engine::Step(1.0f / 30);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Engine::Step(1.0f / 30);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Engine::Step(1.0f / 30);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // Two taps before a frame: two presses, on two frames.
    Input::PressBack();
    Input::PressBack();
    int downs = 0;
    // Six frames leave room for two full presses, each needing a frame to go down and one to come
    // up. Were the taps merged, the sum would be 1.
    for (int i = 0; i < 6; ++i) {
        Engine::Step(1.0f / 30);
        downs += Input::GetKeyDown(KeyCode::Escape);
    }
    EXPECT_EQ(downs, 2);

    Input::PressKey(KeyCode::Escape);
    // Reset comes between the queued press and the frame that would have delivered it, so the
    // press must be dropped.
    Engine::Reset();
    Engine::Step(1.0f / 30);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // a fresh world has no held keys
    EXPECT_EQ(KeyCodeFromName("Back"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Nope"), KeyCode::None);
}
