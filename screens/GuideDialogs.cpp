/*
 * Gives the guide, Tutorial 08 and quit dialogs their behaviour when shown and closed. The guides
 * share GuideDialog, where ScreenName supplies both the name to close and the name to record.
 * UI_PopUp_Tutorial08 and UI_PopUp_GameEnd stand apart from that base and close themselves by
 * fixed names. Player data and the popup registry are reached through MainCore at the time of each
 * call.
 */
#include "screens/GuideDialogs.h"

#include "armory/UI_ArmoryMenu_1.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/core/Application.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"
#include "lobby/UI_PlayMenu.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial_StartPack_Guide)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial_Wanted_Guide)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial_SpecialOperations_Guide)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial_PrisonBreaker_Guide)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial_CompletedMission10_Guide)
ENGINE_REGISTER_COMPONENT(UI_PopUp_Tutorial08)
ENGINE_REGISTER_COMPONENT(UI_PopUp_GameEnd)

namespace {
MainCore* Core() { return MainCore::Instance(); }
// Null while there is no MainCore, so callers test the result before use.
UserSecureDataManager* Progress() { return Core() ? Core()->userSecureDataManager : nullptr; }
UIPopUpManager* Registry() { return Core() ? Core()->uiPopUpManager : nullptr; }
}  // namespace

void GuideDialog::Awake() {
    // Without a UIPopUpVisible the close button still works, but the guide is never recorded as
    // seen.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
}

void GuideDialog::ShowCallback() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    // Works on a copy of the list, so the name counts as seen only once SetTutorialPopUp writes
    // the copy back.
    std::vector<std::string> seen = progress->GetTutorialPopUp();
    seen.push_back(ScreenName());
    progress->SetTutorialPopUp(seen);
}

void GuideDialog::Hide() { screenhelpers::Hide(ScreenName()); }

void UI_PopUp_Tutorial08::Describe(engine::FieldSet<UI_PopUp_Tutorial08>&) {}

void UI_PopUp_Tutorial08::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) visible->ShowCallback.AddListener([this] { ShowCallback(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
}

void UI_PopUp_Tutorial08::OnDestroy() { armoryTimer_.Dispose(); }

void UI_PopUp_Tutorial08::ShowCallback() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    // The rifle goes on the weapon list before it is selected, so the selection names a listed
    // weapon. Both happen on show, so they do not depend on how the dialog is closed.
    progress->AddBuyWeaponList("Key_SniperRifle_T0-1");
    progress->SetSelectedWeapon("Key_SniperRifle_T0-1");
}

void UI_PopUp_Tutorial08::Hide() {
    screenhelpers::Hide("UI_PopUp_Tutorial08");
    UIPopUpManager* r = Registry();
    if (!r) return;
    if (auto* hub = r->Get<UI_PlayMenu>("UI_PlayMenu")) hub->Click_Button_Armory();
    // Drops a wait left from an earlier close, so that at most one is pending.
    armoryTimer_.Dispose();
    // Five frames on, and only when the armory is still the open screen by then.
    armoryTimer_ = engine::Timers::AfterFrames(5, [] {
        // Fetched again because five frames have passed. If the armory is not found, for instance
        // because no play hub was there to open it, nothing happens.
        UIPopUpManager* registry = Registry();
        if (auto* armory = registry ? registry->Get<UI_ArmoryMenu_1>("UI_ArmoryMenu_1") : nullptr)
            armory->Click_Button_SniperRifle();
    });
}

void UI_PopUp_GameEnd::Describe(engine::FieldSet<UI_PopUp_GameEnd>&) {}

void UI_PopUp_GameEnd::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Hide(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Exit", [this] { Click_Exit(); });
}

void UI_PopUp_GameEnd::Hide() { screenhelpers::Hide("UI_PopUp_GameEnd"); }

void UI_PopUp_GameEnd::Click_Exit() {
    // Logged before Quit, so the event is sent while the game is still running.
    engine::EventLog::Emit("quit", nlohmann::json::object(), "the player quits the game");
    engine::Application::Quit();
}
