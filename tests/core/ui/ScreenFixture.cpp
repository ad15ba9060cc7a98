/*
 * Builds the small world the screen tests run in and the screens they open. Templates() holds the
 * screen documents, SetUp serves them through a document source, and the registry shows and hides
 * the screens made from them. Each screen carries a JournalScreen, which listens to the show and
 * hide callbacks beside it and writes both into one shared journal, so tests can check the order
 * of events across screens. SetUp empties that journal, and TearDown removes the source and resets
 * the engine.
 */
#include "tests/core/ui/ScreenFixture.h"

#include "engine/object/ComponentRegistry.h"

// Looked up by name on every call and not stored, since each test builds a new core object.
UIPopUpManager* JournalScreen::Registry() {
    engine::GameObject* core = engine::GameObject::Find("MainCore");
    return core ? core->GetComponent<UIPopUpManager>() : nullptr;
}

void JournalScreen::Describe(engine::FieldSet<JournalScreen>& f) {
    f.Field("showOnHide", &JournalScreen::showOnHide).Field("hideOthersOnShow", &JournalScreen::hideOthersOnShow);
}

void JournalScreen::Awake() {
    auto* visible = GetComponent<UIPopUpVisible>();
    if (!visible) return;
    // The journal entry is written before HideOthers, so the "hidden" lines that this causes come
    // after the screen's own "shown" line.
    visible->ShowCallback.AddListener([this] {
        ++shown;
        Journal().push_back("shown " + GetGameObject()->Name());
        if (hideOthersOnShow) Registry()->HideOthers(GetGameObject()->Name());
    });
    visible->HideCallback.AddListener([this] {
        ++hidden;
        // Notes whether the object is still active while its hidden event runs, so a test can tell
        // if the event comes before or after the object is switched off.
        activeWhenHidden = GetGameObject()->ActiveSelf();
        Journal().push_back("hidden " + GetGameObject()->Name());
        if (!showOnHide.empty()) Registry()->Show(showOnHide);
    });
}

ENGINE_REGISTER_COMPONENT(JournalScreen)

namespace {

// The extra fields go to JournalScreen. Without them they are an empty object, and the screen only
// journals.
nlohmann::json ScreenTemplate(const std::string& name, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json screen = {
        {"name", name},
        {"components",
         {{{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {40, 40}}}}},
          {{"type", "UIPopUpVisible"}},
          {{"type", "JournalScreen"}, {"fields", extra}}}},
        {"children",
         {{{"name", "Title"},
           {"components", {{{"type", "Text"}, {"fields", {{"text", "<b>" + name + " title</b>"}}}}}}}}},
    };
    return screen;
}

std::map<std::string, nlohmann::json> Templates() {
    std::map<std::string, nlohmann::json> t;
    for (const char* name : {"UI_MainMenu", "UI_PopUp_Energy", "UI_UserInfoMenu", "UI_SettingMenu",
                             "UI_MissionResultFailMenu"})
        t[name] = ScreenTemplate(name);
    // Opening this screen over UI_MainMenu journals "shown UI_PlayMenu", then "hidden
    // UI_MainMenu". Closing it journals "hidden UI_PlayMenu", then "shown UI_MainMenu".
    t["UI_PlayMenu"] = ScreenTemplate("UI_PlayMenu", {{"showOnHide", "UI_MainMenu"}, {"hideOthersOnShow", true}});

    nlohmann::json costum = ScreenTemplate("UI_Costum");
    // Each ref is spelled as the screen's name, a slash and the child's name, so the children
    // added below must keep exactly these names.
    costum["components"].push_back({{"type", "UI_Costum"},
                                    {"fields",
                                     {{"scrollViewCostumCategory", {{"ref", "UI_Costum/Category"}}},
                                      {"scrollViewCostumItem", {{"ref", "UI_Costum/Items"}}}}}});
    costum["children"].push_back({{"name", "Category"}, {"active", false}});
    costum["children"].push_back({{"name", "Items"}});
    t["UI_Costum"] = costum;

    nlohmann::json ranking = ScreenTemplate("UI_GlobalRanking");
    ranking["components"].push_back(
        {{"type", "UI_GlobalRanking"}, {"fields", {{"UI_PopUp_Waiting", {{"ref", "UI_GlobalRanking/Waiting"}}}}}});
    ranking["children"].push_back({{"name", "Waiting"}});
    t["UI_GlobalRanking"] = ranking;
    return t;
}

}  // namespace

void ScreenTest::SetUp() {
    engine::Engine::Reset();
    engine::EventLog::Clear();
    JournalScreen::Journal().clear();
    // Built once and shared by all tests. Being static, it also outlives the lambda below, which
    // uses it without a capture.
    static const std::map<std::string, nlohmann::json> templates = Templates();
    source_ = engine::SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
        const std::string prefix = "resources/PopUpPools/";
        // Only keys that begin with the prefix are answered: "resources/PopUpPools/UI_Costum" is
        // looked up as "UI_Costum". Other keys and unknown screens give nullopt.
        if (key.rfind(prefix, 0) != 0) return std::nullopt;
        auto it = templates.find(key.substr(prefix.size()));
        if (it == templates.end()) return std::nullopt;
        return nlohmann::json{{"object", it->second}};
    });

    core = engine::GameObject::Create("MainCore");
    canvas = engine::GameObject::Create("UI_Canvas", core);
    canvas->AddComponent<engine::RectTransform>()->sizeDelta = {1154, 650};
    engine::GameObject::Create("Top", canvas);  // the child that stays above every screen
    overlay = engine::GameObject::Create("NetworkLoadingUI", core);
    // The overlay starts inactive, and a test makes the registry busy by switching it on.
    overlay->SetActive(false);

    pools = core->AddComponent<PopUpPools>();
    registry = core->AddComponent<UIPopUpManager>();
    registry->Main_UI_Canvas = &canvas->GetTransform();
    registry->AddBusyOverlay(overlay);
    backKey = core->AddComponent<BackKeyManager>();
    // Runs a frame once everything is wired up, so the components start with the canvas and the
    // overlay already set.
    Step();
}

void ScreenTest::TearDown() {
    // Every SetUp adds a source, so each test takes its own away by the id it was given.
    engine::SceneManager::RemoveDocumentSource(source_);
    engine::Engine::Reset();
}
