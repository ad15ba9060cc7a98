/*
 * Turns button presses on two title-scene screens into quitting, opening the store page or moving
 * on to the main menu. Awake binds the buttons by their path below the component's transform, so
 * the child names in the scene must match those strings. The update panel's close button leads
 * onward, whereas closing the ban screen ends the game.
 */
#include "net/UI_VersionCheck.h"

#include "core/GameUtils.h"
#include "core/data/LocalizationItem.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Text.h"
#include "net/StartMenu.h"
#include "net/TitlePanel.h"

ENGINE_REGISTER_COMPONENT(UI_VersionCheck)
ENGINE_REGISTER_COMPONENT(UI_PopUp_AccountHalt)

void UI_VersionCheck::Describe(engine::FieldSet<UI_VersionCheck>& f) { f.Field("storeLink", &UI_VersionCheck::storeLink); }

void UI_VersionCheck::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Close(); });
    titleui::BindClick(GetTransform(), "Panel/Button_MoveStore", [this] { Click_MoveStore(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Exit", [this] { Click_Exit(); });
    // Inactive once its buttons are bound, so the panel stays out of sight until it is shown.
    GetGameObject()->SetActive(false);
}

void UI_VersionCheck::Show() { titleui::ShowPanel(*this); }
void UI_VersionCheck::Hide() { titleui::HidePanel(*this); }

void UI_VersionCheck::Click_Close() {
    Hide();
    if (StartMenu* m = StartMenu::Instance()) m->Call_MainMenu();
}

void UI_VersionCheck::Click_MoveStore() { engine::Links::Open(engine::Settings::Get("title.storeLink", storeLink)); }

void UI_VersionCheck::Click_Exit() { engine::Application::Quit(); }

void UI_PopUp_AccountHalt::Describe(engine::FieldSet<UI_PopUp_AccountHalt>& f) {
    f.Field("commentText", &UI_PopUp_AccountHalt::commentText);
}

void UI_PopUp_AccountHalt::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
}

void UI_PopUp_AccountHalt::SetComments(const std::string& text) {
    engine::Text* t = commentText.Get();
    if (!t) return;
    if (auto* item = t->GetGameObject()->GetComponent<LocalizationItem>()) {
        item->SetText_UIText(text);
        return;
    }
    // Without a LocalizationItem, the first text found is kept as the template and each call fills
    // a fresh copy. With "Halted: {0}", the comments "A" then "B" show "Halted: A" then "Halted:
    // B"; refilling the displayed text would find no "{0}" the second time.
    if (format_.empty()) format_ = t->GetText();
    std::string out = format_;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, text);
    t->SetText(out);
}

void UI_PopUp_AccountHalt::Hide() {
    GameUtils::Log("UI_PopUp_AccountHalt / Hide()");
    engine::Application::Quit();
}
