/*
 * Answers the first-run tutorial questions by comparing two progress values read from the user
 * data service on each call. Nothing is cached, so an answer changes as soon as the stored
 * progress does.
 */
#include "core/TutorialManager.h"

#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialManager)

namespace {
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
}  // namespace

int TutorialManager::MaxClearChapter() {
    UserSecureDataManager* p = Progress();
    // With no core or no service the result is -1, the same as for a player without progress.
    return p ? p->GetMaxClearChapter(GameDefine::MissionType::Normal) : -1;
}

int TutorialManager::MaxStage0() {
    UserSecureDataManager* p = Progress();
    return p ? p->GetUserMaxStage(GameDefine::MissionType::Normal, 0) : -1;
}

bool TutorialManager::Check_PlayMission() const { return MaxClearChapter() == -1 && MaxStage0() == -1; }
bool TutorialManager::Check_UIMainMenu_ButtonPlay() const { return Check_PlayMission(); }
// True for stages -1 to 2 and false from 3. IsFirstRunPhase covers -1 to 1 of that range and
// Check_UIPlayMenu_SelectionReward covers 2.
bool TutorialManager::Check_UIPlayMenu_ButtonMission() const { return MaxClearChapter() == -1 && MaxStage0() < 3; }
bool TutorialManager::Check_UIMissionMenu_ButtonMissionStart() const { return Check_UIPlayMenu_ButtonMission(); }
bool TutorialManager::IsFirstRunPhase() const { return MaxClearChapter() == -1 && MaxStage0() <= 1; }
bool TutorialManager::Check_UIPlayMenu_SelectionReward() const { return MaxClearChapter() == -1 && MaxStage0() == 2; }

const TutorialManager* TutorialManager::Get() {
    MainCore* core = MainCore::Instance();
    return core ? core->tutorialManager : nullptr;
}
