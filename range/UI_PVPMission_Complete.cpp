/*
 * Takes the match from its result panel back to the lobby. Show and SetResult are separate steps:
 * the first switches objects on and off, the second fills the panel and logs the result, and
 * neither calls the other. The shown_ flag links Show to Start, so that an early Show survives the
 * scene's first frame. Leaving goes through the static BackToRanking, which needs no panel.
 */
#include "range/UI_PVPMission_Complete.h"

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerZoomControoller.h"

UI_PVPMission_Complete::~UI_PVPMission_Complete() = default;

void UI_PVPMission_Complete::Describe(engine::FieldSet<UI_PVPMission_Complete>& f) {
    f.Field("Text_Win", &UI_PVPMission_Complete::Text_Win)
        .Field("Text_Lose", &UI_PVPMission_Complete::Text_Lose)
        .Field("Text_Score", &UI_PVPMission_Complete::Text_Score)
        .Field("Text_Normal_Regular", &UI_PVPMission_Complete::Text_Normal_Regular)
        .Field("Text_Score_Regular", &UI_PVPMission_Complete::Text_Score_Regular)
        .Field("Text_All_Regular", &UI_PVPMission_Complete::Text_All_Regular)
        .Field("Button_Next", &UI_PVPMission_Complete::Button_Next);
}

void UI_PVPMission_Complete::Awake() {
    if (Button_Next) Button_Next->onClick.AddListener([this] { Button_Next_Clicked(); });
}

// A Show in the scene's first frame comes before Start; it must not be undone.
void UI_PVPMission_Complete::Start() {
    if (!shown_) GetGameObject()->SetActive(false);
}

void UI_PVPMission_Complete::Show() {
    // Start reads this flag, and nothing in this class clears it again.
    shown_ = true;
    GetGameObject()->SetActive(true);
    // The panel is already active here, so a scene without a mission still shows it and just skips
    // the HUD and scope.
    if (Mission_X* mission = Mission_X::Instance()) {
        if (mission->controlUI && mission->controlUI->GetGameObject()->ActiveSelf())
            mission->controlUI->GetGameObject()->SetActive(false);
        PlayerZoomControoller* zoom = mission->player ? mission->player->playerZoomControoller : nullptr;
        if (zoom && zoom->ScopeAim) {
            // Switches off the parent of ScopeAim, which takes everything under that parent with
            // it. A ScopeAim without a parent is left as it is.
            engine::Transform* parent = zoom->ScopeAim->GetTransform().Parent();
            if (parent && parent->GetGameObject()->ActiveSelf()) parent->GetGameObject()->SetActive(false);
        }
    }
}

// Shows one of the two outcome objects and hides the other. The total is the sum of both coin
// amounts: 120 and 30 give "150". Each text is optional, and the event is logged whichever of them
// are linked.
void UI_PVPMission_Complete::SetResult(bool isWin, int rankScore, int battleCoinNormal, int battleCoinDefault) {
    if (Text_Win) Text_Win->SetActive(isWin);
    if (Text_Lose) Text_Lose->SetActive(!isWin);
    if (Text_Score) Text_Score->SetText(std::to_string(rankScore));
    if (Text_Normal_Regular) Text_Normal_Regular->SetText(std::to_string(battleCoinNormal));
    if (Text_Score_Regular) Text_Score_Regular->SetText(std::to_string(battleCoinDefault));
    if (Text_All_Regular) Text_All_Regular->SetText(std::to_string(battleCoinNormal + battleCoinDefault));
    engine::EventLog::Emit("match_result",
                           {{"win", isWin}, {"rankScore", rankScore}, {"battleCoins", battleCoinNormal + battleCoinDefault}},
                           std::string(isWin ? "Victory" : "Defeat") + ": rank score " + std::to_string(rankScore) +
                               ", battle coins " + std::to_string(battleCoinNormal + battleCoinDefault));
}

void UI_PVPMission_Complete::Button_Next_Clicked() { BackToRanking(); }

void UI_PVPMission_Complete::BackToRanking() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->gameSceneManager) return;
    // The screens are opened in the callback handed to the scene load, not before the load is
    // asked for. The callback captures nothing, so it does not depend on the panel, which belongs
    // to the scene being left.
    core->gameSceneManager->LoadScene_GamePlayToMainMenu([] {
        // Looked up afresh when the callback runs, with the same null checks, instead of keeping
        // the pointer from before the load.
        MainCore* c = MainCore::Instance();
        if (!c || !c->uiPopUpManager) return;
        for (const char* screen : {"UI_PlayMenu", "UI_MissionMenu", "UI_GlobalRanking"}) c->uiPopUpManager->Show(screen);
    });
}

ENGINE_REGISTER_COMPONENT(UI_PVPMission_Complete)
