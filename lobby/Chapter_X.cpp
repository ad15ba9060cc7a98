#include "lobby/Chapter_X.h"

#include <cstdlib>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "lobby/SelectionTexts.h"
#include "lobby/UI_MissionMenu.h"
#include "mission/MissionLoadManager.h"
#include "range/Button_ShootingRange.h"

using GameDefine::MissionType;

Button_ModeTab::~Button_ModeTab() = default;

void Button_ModeTab::Describe(engine::FieldSet<Button_ModeTab>& f) {
    f.Field("chapterNum", &Button_ModeTab::chapterNum)
        .Field("missionType", &Button_ModeTab::missionType)
        .Field("ui_MissionMenu", &Button_ModeTab::ui_MissionMenu, engine::kSetByGame)
        .Field("buttonYes", &Button_ModeTab::buttonYes)
        .Field("buttonNo", &Button_ModeTab::buttonNo);
}

void Button_ModeTab::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        b->onClick.AddListener([self = engine::Ref<Button_ModeTab>(this)] {
            if (self) self->Click_Button();
        });
}

UI_MissionMenu* Button_ModeTab::Screen() {
    if (!ui_MissionMenu) {
        MainCore* core = MainCore::Instance();
        if (auto* menu = core && core->uiPopUpManager ? core->uiPopUpManager->Get<UI_MissionMenu>("UI_MissionMenu") : nullptr)
            ui_MissionMenu = engine::Ref<UI_MissionMenu>(menu);
    }
    return ui_MissionMenu.Get();
}

void Button_ModeTab::Click_Button() {
    const MissionLoadManager* s = selection::Selection();
    chapterNum = s ? s->currentChapter : 0;
    UI_MissionMenu* screen = Screen();
    MainCore* core = MainCore::Instance();
    if (!screen || !core || !core->gameDataManager) return;
    screen->SetMission(missionType);
    GameDataManager& settings = *core->gameDataManager;
    screen->SetLevel(settings.GetLastSelectLevel(settings.GetLastSelectChapter(), missionType));
    SelectOn();
}

void Button_ModeTab::SelectOn() {
    UI_MissionMenu* screen = Screen();
    const MissionLoadManager* s = selection::Selection();
    chapterNum = s ? s->currentChapter : 0;
    if (buttonYes) buttonYes->SetActive(true);
    if (buttonNo) buttonNo->SetActive(true);
    Chapter_X* page = screen ? screen->ChapterPage(chapterNum) : nullptr;
    if (!page) return;
    for (MissionType t : {MissionType::Normal, MissionType::Special, MissionType::PrisonEscape, MissionType::Wanted,
                          MissionType::MultiKill})
        if (Button_ModeTab* tab = page->Tab(t); tab && tab != this) tab->SelectOff();
}

void Button_ModeTab::SelectOff() {
    if (buttonNo) buttonNo->SetActive(true);
    if (buttonYes) buttonYes->SetActive(false);
}

void Button_ProgressTab::Describe(engine::FieldSet<Button_ProgressTab>& f) { f.Base<Button_ModeTab>(); }

void Button_ProgressTab::OnEnable() { Init(); }

void Button_ProgressTab::Init() {
    const MissionLoadManager* s = selection::Selection();
    UserSecureDataManager* progress = selection::Progress();
    chapterNum = s ? s->currentChapter : 0;
    engine::GameObject* bar = achivement.Get();
    if (!bar) return;
    const int cleared = progress ? progress->GetUserMaxStage(missionType, chapterNum) : -1;
    BalanceDataManager_v2* balance = selection::Balance();
    const char* key = missionType == MissionType::Special ? "Mode1_Count" : "Mode0_Count";
    const auto value = balance ? balance->GetData(key) : std::nullopt;
    const auto counts = value ? recordjson::TextList(recordjson::Parse(*value)) : std::nullopt;
    const int stages = counts && chapterNum >= 0 && static_cast<size_t>(chapterNum) < counts->size()
                           ? std::atoi((*counts)[static_cast<size_t>(chapterNum)].c_str())
                           : 0;
    // A chapter without stages shows an empty bar rather than an infinite one.
    const float fill = stages > 0 ? static_cast<float>(cleared + 1) / static_cast<float>(stages) : 0.0f;
    bar->GetTransform().SetLocalScale({fill, 1.0f, 1.0f});
}

void Button_Mission::Describe(engine::FieldSet<Button_Mission>& f) {
    f.Base<Button_ProgressTab>().Field("normal_achivement", &Button_Mission::achivement);
}
void Button_SpecialMission::Describe(engine::FieldSet<Button_SpecialMission>& f) {
    f.Base<Button_ProgressTab>().Field("special_achivement", &Button_SpecialMission::achivement);
}
void Button_PrisonEscapeMode::Describe(engine::FieldSet<Button_PrisonEscapeMode>& f) { f.Base<Button_ModeTab>(); }
void Button_MultiKillMode::Describe(engine::FieldSet<Button_MultiKillMode>& f) { f.Base<Button_ModeTab>(); }
void Button_WantedMode::Describe(engine::FieldSet<Button_WantedMode>& f) { f.Base<Button_ModeTab>(); }

void Button_WantedMode::Click_Button() {
    GameUtils::Log("Button_WantedMission / Click_Button ()");
    MainCore* core = MainCore::Instance();
    if (core && core->gameDataManager) {
        GameDataManager& settings = *core->gameDataManager;
        GameUtils::Log("Click_Button lastSelectedLevel: " +
                       std::to_string(settings.GetLastSelectLevel(settings.GetLastSelectChapter(), missionType)));
    }
    Button_ModeTab::Click_Button();
}

void Button_WantedMode::SelectOn() {
    GameUtils::Log("Button_WantedMission / SelectOn ()");
    Button_ModeTab::SelectOn();
}

Chapter_X::~Chapter_X() = default;

void Chapter_X::Describe(engine::FieldSet<Chapter_X>& f) {
    f.Field("button_Mission", &Chapter_X::button_Mission, engine::kOptional)
        .Field("button_SpecialMission", &Chapter_X::button_SpecialMission, engine::kOptional)
        .Field("button_PrisonEscapeMode", &Chapter_X::button_PrisonEscapeMode, engine::kOptional)
        .Field("button_WantedMode", &Chapter_X::button_WantedMode, engine::kOptional)
        .Field("button_MultiKillMode", &Chapter_X::button_MultiKillMode, engine::kOptional)
        .Field("button_ShootingRange", &Chapter_X::button_ShootingRange, engine::kOptional);
}

Button_ModeTab* Chapter_X::Tab(MissionType missionType) const {
    switch (missionType) {
        case MissionType::Normal: return button_Mission.Get();
        case MissionType::Special: return button_SpecialMission.Get();
        case MissionType::PrisonEscape: return button_PrisonEscapeMode.Get();
        case MissionType::Wanted: return button_WantedMode.Get();
        case MissionType::MultiKill: return button_MultiKillMode.Get();
        default: return nullptr;
    }
}

void Chapter_X::SelectType(MissionType missionType) {
    GameUtils::Log(GetGameObject()->Name() + " / SelectType () / " + GameDefine::ToString(missionType));
    for (MissionType t : {MissionType::Normal, MissionType::Special, MissionType::PrisonEscape, MissionType::Wanted,
                          MissionType::MultiKill}) {
        Button_ModeTab* tab = Tab(t);
        if (!tab) continue;
        if (t == missionType) {
            if (tab->buttonYes) tab->buttonYes->SetActive(true);
            if (tab->buttonNo) tab->buttonNo->SetActive(true);
        } else {
            tab->SelectOff();
        }
    }
}

ENGINE_REGISTER_COMPONENT(Button_ModeTab)
ENGINE_REGISTER_COMPONENT(Button_Mission)
ENGINE_REGISTER_COMPONENT(Button_SpecialMission)
ENGINE_REGISTER_COMPONENT(Button_PrisonEscapeMode)
ENGINE_REGISTER_COMPONENT(Button_WantedMode)
ENGINE_REGISTER_COMPONENT(Button_MultiKillMode)
ENGINE_REGISTER_COMPONENT(Chapter_X)
