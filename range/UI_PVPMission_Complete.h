#pragma once
// The match result panel: hidden from the scene's start until Show, which also takes down the HUD and the
// scope; SetResult shows win or loss, the rank score and the battle coins; Next goes back to the lobby with
// the play hub, the mission selection and the ranking screen open again. Main thread.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Button;
class Text;
}  // namespace engine

class UI_PVPMission_Complete : public engine::Component {
public:
    ~UI_PVPMission_Complete() override;
    static void Describe(engine::FieldSet<UI_PVPMission_Complete>& f);

    engine::Ref<engine::GameObject> Text_Win, Text_Lose;
    engine::Ref<engine::Text> Text_Score, Text_Normal_Regular, Text_Score_Regular, Text_All_Regular;
    engine::Ref<engine::Button> Button_Next;

    void Awake() override;
    void Start() override;
    void Show();
    void SetResult(bool isWin, int rankScore, int battleCoinNormal, int battleCoinDefault);
    void Button_Next_Clicked();
    // The lobby with the play hub, the mission selection and the ranking screen open again.
    static void BackToRanking();

private:
    bool shown_ = false;
};
