#include "screens/MissionScreens.h"

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "core/data/DataMission.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_TopMenu.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"
#include "player/NormalAim.h"
#include "player/Player.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionInfoMenu_Button_MissionStart)
ENGINE_REGISTER_COMPONENT(UI_MissionPauseMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionPauseMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultFailMenu)
ENGINE_REGISTER_COMPONENT(UI_MissionResultFailMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_1)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_Mode)
ENGINE_REGISTER_COMPONENT(UI_MissionResultSuccessMenu_2)
ENGINE_REGISTER_COMPONENT(UI_MissionTargetReport)

namespace {

UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

GameSoundManager* Sound() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameSoundManager : nullptr;
}

DataModeProgress ModeProgress(const Mission_X& m) {
    UserSecureDataManager* progress = Progress();
    return progress ? progress->GetModeProgressData(m.chapter, m.missionType) : DataModeProgress{};
}

std::string Localized(const std::string& key) {
    MainCore* core = MainCore::Instance();
    LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr;
    if (!loc) return std::string();
    auto item = loc->GetData(loc->LanguageName(), key);
    return item ? item->Localization_Data : std::string();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// ---- MissionScreen ----

void MissionScreen::OnEnable() {
    if (announcing_) Announce();
}

void MissionScreen::OnDisable() {
    if (!shown_) return;
    shown_ = false;
    if (UIPopUpManager* r = Registry()) r->HideInPlace(ScreenName());
}

void MissionScreen::Announce() {
    announcing_ = true;
    if (!GetGameObject()->ActiveInHierarchy() || shown_) return;
    shown_ = true;
    if (UIPopUpManager* r = Registry()) r->ShowInPlace(ScreenName(), GetGameObject());
}

// ---- UI_MissionInfoMenu ----

void UI_MissionInfoMenu::Describe(engine::FieldSet<UI_MissionInfoMenu>& f) {
    f.Field("uiTopMenu", &UI_MissionInfoMenu::uiTopMenu)
        .Field("stageName", &UI_MissionInfoMenu::stageName)
        .Field("missionText", &UI_MissionInfoMenu::missionText)
        .Field("hintText", &UI_MissionInfoMenu::hintText);
}

void UI_MissionInfoMenu_Mode::Describe(engine::FieldSet<UI_MissionInfoMenu_Mode>& f) {
    f.Base<UI_MissionInfoMenu>();
}

void UI_MissionInfoMenu::Awake() {
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        // Both variants sit on one screen object; only the one the mission took answers.
        visible->ShowCallback.AddListener([this] {
            Mission_X* m = Mission_X::Instance();
            if (!m || m->ui_MissionInfoMenu.Get() == this) ShowCallback();
        });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
}

void UI_MissionInfoMenu::ShowCallback() {
    SetView();
    if (UI_TopMenu* top = uiTopMenu.Get()) {
        if (engine::GameObject* b = top->Button_Back.Get()) b->SetActive(false);
        if (engine::GameObject* b = top->Button_Shop.Get()) b->SetActive(false);
    }
}

void UI_MissionInfoMenu::SetLocalized(engine::Text* text, const std::string& key) {
    if (!text) return;
    text->SetText(Localized(key));
    MainCore* core = MainCore::Instance();
    if (core && core->localizationDataManager_v2) core->localizationDataManager_v2->SetFont_UIText(text, 0);
}

void UI_MissionInfoMenu::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    const std::string stem = "C" + std::to_string(m->chapter) + "_M" + std::to_string(GameDefine::ToInt(m->missionType)) +
                             "_S" + std::to_string(m->level);
    SetLocalized(stageName.Get(), stem + "_Name");
    SetLocalized(hintText.Get(), stem + "_Hint");
    SetLocalized(missionText.Get(), stem + "_Text");
}

void UI_MissionInfoMenu::SetView_MissionData(const DataMission&) {}

void UI_MissionInfoMenu_Mode::SetView() {
    Mission_X* m = Mission_X::Instance();
    if (!m) return;
    const std::string stem = "C" + std::to_string(m->chapter) + "_M" + std::to_string(GameDefine::ToInt(m->missionType)) +
                             "_Random";
    SetLocalized(stageName.Get(), stem + std::to_string(ModeProgress(*m).MissionInfoIndex) + "_Name");
    SetLocalized(hintText.Get(), stem + std::to_string(ModeProgress(*m).MissionInfoIndex) + "_Hint");
    SetLocalized(missionText.Get(), stem + std::to_string(ModeProgress(*m).MissionInfoIndex) + "_Text");
}

void UI_MissionInfoMenu_Mode::SetView_MissionData(const DataMission& dataMission) {
    Mission_X* m = Mission_X::Instance();
    engine::Text* hint = hintText.Get();
    if (!m || !hint) return;
    const std::string key = "C" + std::to_string(m->chapter) + "_M" + std::to_string(GameDefine::ToInt(m->missionType)) +
                            "_Random" + std::to_string(ModeProgress(*m).MissionInfoIndex) + "_Hint";
    auto entry = [&](const DataMission::Column& column) {
        const int index = ModeProgress(*m).MissionDataIndex;
        const std::string* v = index >= 0 ? DataMission::At(column, static_cast<size_t>(index)) : nullptr;
        return v ? *v : std::string();
    };
    if (m->missionType == GameDefine::MissionType::PrisonEscape) {
        std::string text = Localized(key);
        ReplaceAll(text, "{0}", entry(dataMission.TimeLimit));
        hint->SetText(text);
        std::string current = hint->GetText();
        ReplaceAll(current, "{1}", entry(dataMission.KillTargetCount));
        hint->SetText(current);
    } else if (m->missionType == GameDefine::MissionType::MultiKill) {
        std::string text = Localized(key);
        ReplaceAll(text, "{0}", entry(dataMission.KillTargetCount));
        hint->SetText(text);
    }
}

// ---- UI_MissionInfoMenu_Button_MissionStart ----

void UI_MissionInfoMenu_Button_MissionStart::Describe(engine::FieldSet<UI_MissionInfoMenu_Button_MissionStart>& f) {
    f.Field("mission_X", &UI_MissionInfoMenu_Button_MissionStart::mission_X);
}

void UI_MissionInfoMenu_Button_MissionStart::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickButton(); });
}

void UI_MissionInfoMenu_Button_MissionStart::ClickButton() {
    if (!mission_X) mission_X = Mission_X::Instance();
    Mission_X* m = mission_X.Get();
    if (!m) return;
    Player* player = m->player.Get();
    // The rig is still being armed: the player may tap again later.
    if (!player || !player->isGameReadyComplete) return;

    engine::EventLog::Emit("mission_start",
                           {{"chapter", m->chapter}, {"missionType", GameDefine::ToString(m->missionType)}, {"level", m->level}},
                           "mission start: " + m->GetGameObject()->Name());
    if (engine::GameObject* flow = m->B_MissionFlows_Start.Get()) engine::Graphs::TriggerEvent(flow, "MissionStart");
    if (GameSoundManager* sound = Sound()) {
        sound->AllStop_BGM();
        sound->Play_ES_InGame_Voice_MissionStart();
    }
    if (PlayerReloadController* reload = player->playerReloadController; reload && reload->ReloadSoundAction)
        reload->ReloadSoundAction();
    if (ControlUI* hud = m->controlUI.Get()) {
        hud->SetTutorial();
        if (ControlUI_ModeUI* mode = hud->controlUI_ModeUI.Get()) mode->SetModeUI();
    }
    if (PlayerZoomControoller* zoom = player->playerZoomControoller) {
        if (engine::GameObject* crosshair = zoom->NormalAim.Get()) {
            crosshair->SetActive(true);
            if (auto* aim = crosshair->GetComponent<NormalAim>()) aim->Init();
        }
    }
    if (m->missionType == GameDefine::MissionType::MultiKill || m->missionType == GameDefine::MissionType::Wanted ||
        m->missionType == GameDefine::MissionType::PrisonEscape) {
        if (UserSecureDataManager* progress = Progress())
            progress->SetPlayStateModeProgressData(m->chapter, m->missionType, GameDefine::GamePlayState::Play);
    }
}
