/*
 * Opens the level-up and new-chapter popups through the popup manager and wires their close
 * buttons. An instance works in one of two places: on the mission object it opens screens and
 * records them, on a screen's template it supplies the text reference and answers the taps. The
 * two level-up popups form a chain, because the handler that closes 02 opens 01.
 */
#include "screens/MissionDialogs.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "mission/Mission_X.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_PopUp_LevelUP)
ENGINE_REGISTER_COMPONENT(UI_PopUp_NewCityUnlock)

namespace {
UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
}  // namespace

void UI_PopUp_LevelUP::Describe(engine::FieldSet<UI_PopUp_LevelUP>& f) {
    f.Field("userLevel", &UI_PopUp_LevelUP::userLevel, engine::kOptional);
}

void UI_PopUp_LevelUP::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close_02", [this] { Click_Hide_02(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close_01", [this] { Click_Hide_01(); });
}

// Closing 02 runs on that screen's own instance, so without this redirect the 01 screen would be
// recorded on the template and the mission's instance would keep an old reference.
UI_PopUp_LevelUP* UI_PopUp_LevelUP::Keeper() {
    Mission_X* m = Mission_X::Instance();
    UI_PopUp_LevelUP* keeper = m ? m->ui_PopUp_LevelUP.Get() : nullptr;
    return keeper ? keeper : this;
}

void UI_PopUp_LevelUP::Show_PopUpLevelUP_02() {
    GameUtils::Log("Show_PopUpLevelUP_02");
    UIPopUpManager* r = Registry();
    engine::Transform* shown = r ? r->ShowAndReturn("UI_PopUp_LevelUP_02") : nullptr;
    // Written even when null, so a popup that could not be opened also clears the earlier
    // reference.
    Keeper()->ui_PopUp_LevelUP_02 = shown;
    // The level label is taken from the opened screen, since `userLevel` is set on the template
    // and not on the instance that opens it.
    auto* screen = shown ? shown->GetGameObject()->GetComponent<UI_PopUp_LevelUP>() : nullptr;
    MainCore* core = MainCore::Instance();
    if (LocalizationItem* level = screen ? screen->userLevel.Get() : nullptr; level && core && core->userSecureDataManager)
        level->SetText_UIText(core->userSecureDataManager->GetUserLevel());
}

void UI_PopUp_LevelUP::Show_PopUpLevelUP_01() {
    UIPopUpManager* r = Registry();
    Keeper()->ui_PopUp_LevelUP_01 = r ? r->ShowAndReturn("UI_PopUp_LevelUP_01") : nullptr;
}

void UI_PopUp_LevelUP::Click_Hide_02() {
    screenhelpers::Hide("UI_PopUp_LevelUP_02");
    Show_PopUpLevelUP_01();
}

void UI_PopUp_LevelUP::Click_Hide_01() { screenhelpers::Hide("UI_PopUp_LevelUP_01"); }

void UI_PopUp_NewCityUnlock::Describe(engine::FieldSet<UI_PopUp_NewCityUnlock>& f) {
    f.Field("newCity", &UI_PopUp_NewCityUnlock::newCity);
}

void UI_PopUp_NewCityUnlock::Awake() {
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide_01(); });
}

void UI_PopUp_NewCityUnlock::Show_PopUp_NewCityUnlock() {
    GameUtils::Log("Show_PopUp_NewCityUnlock");
    UIPopUpManager* r = Registry();
    auto* shown = r ? r->ShowAndGet<UI_PopUp_NewCityUnlock>("UI_PopUp_NewCityUnlock") : nullptr;
    if (!shown) return;
    Mission_X* m = Mission_X::Instance();
    if (m) m->ui_PopUp_NewCityUnlock = shown;
    if (LocalizationItem* name = shown->newCity.Get()) {
        // The key number is the chapter plus one: chapter 2 gives "ChapterName_3", and no mission
        // gives "ChapterName_1".
        name->key = "ChapterName_" + std::to_string((m ? m->chapter : 0) + 1);
        name->Init();
    }
}

void UI_PopUp_NewCityUnlock::Click_Hide_01() { screenhelpers::Hide("UI_PopUp_NewCityUnlock"); }
