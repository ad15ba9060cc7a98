/*
 * Shows a mode's stored random mission and replaces it when it is finished or no longer fits the
 * table. SetMission drives one refresh: SetMissionInfo settles the record, writes its data index
 * into the lobby's current level and loads the row, then CheckNeedAbility judges the weapon, and
 * AddNeedAbility lists the result. That order matters, because each step reads what the one before
 * it left. The lobby's selection object is the state shared between these steps.
 */
#include "lobby/UI_MissionMenu_SideMenu_Mode.h"

#include "core/GameUtils.h"
#include "core/data/DataModeProgress.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/LaunchSeed.h"
#include "engine/ui/Text.h"
#include "lobby/SelectionTexts.h"
#include "mission/MissionLoadManager.h"
#include "screens/ModeMissionDraw.h"

using GameDefine::MissionType;

UI_MissionMenu_SideMenu_Mode::~UI_MissionMenu_SideMenu_Mode() = default;

void UI_MissionMenu_SideMenu_Mode::Describe(engine::FieldSet<UI_MissionMenu_SideMenu_Mode>& f) {
    f.Base<UI_MissionMenu_SideMenu>();
}

void UI_MissionMenu_SideMenu_Mode::Awake() {
    UI_MissionMenu_SideMenu::Awake();
    // Seeded here so that the generator is ready before a refresh can draw from it.
    random.Seed(engine::LaunchSeed(static_cast<uint64_t>(InstanceId())));
}

void UI_MissionMenu_SideMenu_Mode::SetMission(MissionType missionType, int level) {
    GameUtils::Log("UI_MissionMenu_SideMenu / SetMission / " + GameDefine::ToString(missionType) + " / " +
                   std::to_string(level));
    // On the coming-soon page nothing further runs, so the lobby's current level and the loaded
    // row stay as they were.
    if (!ShowUnlessComingSoon()) return;
    const MissionLoadManager* s = selection::Selection();
    const int chapter = s ? s->currentChapter : 0;
    SetMissionInfo(chapter, missionType, level);
    // Read again only after SetMissionInfo, which has just replaced it with the record's data
    // index. If `level` is 0 and the record names index 7, the weapon is judged at 7; `level`
    // itself never selects the mission.
    const int drawn = s ? s->currentLevel : 0;
    CheckNeedAbility(chapter, missionType, drawn);
    AddNeedAbility(chapter, missionType, drawn, ItemContainer());
}

bool UI_MissionMenu_SideMenu_Mode::CheckGameStart() { return UI_MissionMenu_SideMenu::CheckGameStart(); }

void UI_MissionMenu_SideMenu_Mode::AddNeedAbility(int chapter, MissionType missionType, int level,
                                                  engine::Transform* scrollViewContent) {
    UI_MissionMenu_SideMenu::AddNeedAbility(chapter, missionType, level, scrollViewContent);
}

void UI_MissionMenu_SideMenu_Mode::AddNeedAbility_ForWarningPopUp(int, MissionType, int level,
                                                                  engine::Transform* scrollViewContent) {
    BuildItems(level, scrollViewContent, true, 1.0f);
}

void UI_MissionMenu_SideMenu_Mode::CheckNeedAbility(int chapter, MissionType missionType, int level) {
    UI_MissionMenu_SideMenu::CheckNeedAbility(chapter, missionType, level);
}

// The level argument is ignored, since the record decides it. Without progress or selection the
// method returns before changing anything.
void UI_MissionMenu_SideMenu_Mode::SetMissionInfo(int chapter, MissionType missionType, int) {
    UserSecureDataManager* progress = selection::Progress();
    MissionLoadManager* s = selection::Selection();
    if (!progress || !s) return;
    DataModeProgress record = progress->GetModeProgressData(chapter, missionType);
    // With 10 levels, index 9 is valid while 10 and -1 are outside. A size of 0 switches the check
    // off; otherwise every refresh would count the record as outside and draw again.
    const int levels = DataModeProgress_Max::MissionDataIndex_Max(chapter, missionType);
    // A record from another table (a shorter one shipped since) is done with: never read past the table.
    const bool outside = levels > 0 && (record.MissionDataIndex < 0 || record.MissionDataIndex >= levels);
    if (outside)
        engine::Log::Warn("mode progress of chapter " + std::to_string(chapter) + " " + GameDefine::ToString(missionType) +
                          " names level " + std::to_string(record.MissionDataIndex) + " of " + std::to_string(levels) +
                          "; a new mission is drawn");
    // The draw uses the lobby's current chapter and type, not this method's arguments, so both
    // pairs must agree.
    if (DataModeProgress::CheckClear(record) || outside) record = GetRandomDataModeProgress(record);
    const int type = GameDefine::ToInt(missionType);
    const int d = record.MissionDataIndex;
    s->currentLevel = d;
    selection::SetText(stageText.Get(), "#" + std::to_string(record.ModeCount));
    // Chapter 2, type value 5 and info index 3 give "C2_M5_Random3_Name" and "C2_M5_Random3_Text".
    // Texts follow MissionInfoIndex, whereas costs and rewards below follow MissionDataIndex. This
    // local hides the member `random` for the rest of the method.
    const std::string random = "C" + std::to_string(chapter) + "_M" + std::to_string(type) + "_Random" +
                               std::to_string(record.MissionInfoIndex) + "_";
    selection::SetLocalized(stageName.Get(), random + "Name");
    selection::SetLocalized(missionText.Get(), random + "Text");
    LoadRow(chapter, missionType);
    // Without a row the counter, name and description are already new, but energy and rewards keep
    // their previous text.
    if (!currentDataMission) return;
    const DataMission& row = *currentDataMission;
    selection::SetText(energyText.Get(), selection::At(row.UseEnergy, d));
    selection::SetText(rewardExpText.Get(), selection::At(row.GetEXP, d) + "xp");
    selection::SetText(rewardGoldText.Get(), LocalizationDataManager::NumberToCommaNumber(selection::At(row.GetGold, d)));
}

DataModeProgress UI_MissionMenu_SideMenu_Mode::GetRandomDataModeProgress(const DataModeProgress& previous) {
    const MissionLoadManager* s = selection::Selection();
    return modedraw::Draw(random, previous, s ? s->currentChapter : 0, s ? s->currentMissionType : MissionType::None);
}

void UI_MissionMenu_SideMenu_Mode::TestClearButton() {
    const MissionLoadManager* s = selection::Selection();
    if (UserSecureDataManager* progress = selection::Progress(); progress && s)
        progress->SetPlayStateModeProgressData(s->currentChapter, s->currentMissionType, GameDefine::GamePlayState::Success);
}

ENGINE_REGISTER_COMPONENT(UI_MissionMenu_SideMenu_Mode)
