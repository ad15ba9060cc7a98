#pragma once
// The player profile "UI_UserInfoMenu": level, nickname (and the button to its dialog) and the play
// statistics, all read afresh from the progress store each time the screen is shown; it writes nothing.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class FieldSet;
}
class LocalizationItem;
class UI_TopMenu;

// The statistics block: each text's entry holds "{0}" for its value.
class UI_UserInfoMenu_PlayData : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UserInfoMenu_PlayData>& f);

    engine::Ref<LocalizationItem> KilledEnemyCount, HeadShotCount, Accuracy, NormalMissionCompleteCount,
        SpecialMissionCompleteCount, ScenarioProgress, SniperRifleQuantity, AssaultRifleQuantity, ShotgunQuantity,
        PistolQuantity, SpecialGunQuantity;
    int32_t sniperRifle = 0, assaultRifle = 0, shotGun = 0, pistol = 0, special = 0;

    void Init();
    void CalculateWeaponList();
    // Hits over all shots in percent; 0 with no shot.
    float CalculateAccuracy();
    // Cleared Normal and Special stages over all the chapters' stages, in percent. A missing stage count reads
    // 0 and no stages at all give 0.
    float CalculateScenarioProgress();
};

class UI_UserInfoMenu : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_UserInfoMenu>& f);

    engine::Ref<engine::Text> Text_NickName;
    engine::Ref<engine::Text> Text_Lv;
    engine::Ref<UI_TopMenu> uiTopMenu;
    engine::Ref<UI_UserInfoMenu_PlayData> ui_UserInfoMenu_PlayData;

    void Awake() override;
    void ShowCallback() { SetView(); }
    void HideCallback() {}
    void SetView();
    void Click_Button_SetNickName();
    void Click_Button_Setting();
    void Click_Hide();
};
