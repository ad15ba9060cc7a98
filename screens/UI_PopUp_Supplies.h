#pragma once
// The screens of the supplies event: the introduction (Tutorial_0), the opening screen that grants a
// reward with its box (2), the follow-up that moves the event on (Tutorial_1), the waiting screen with the
// coming weapon and its countdown (1) and the diamond preview (0). Each does its work when shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
class Image;
}  // namespace engine

class UI_PopUp_Supplies_0 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_0>& f);
    engine::Ref<engine::GameObject> reward_Special_0, reward_Special_1, reward_Special_2, reward_Diamond;
    engine::Ref<engine::Text> diamondText;

    void Awake() override;
    void OnEnable() override;
    void Click_GetReward();
};

class UI_PopUp_Supplies_1 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_1>& f);
    engine::Ref<engine::Text> itemCount;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> iconImage;
    engine::Disposable timer;
    int64_t getTime = 0;
    std::string weaponKey;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetviewGun(const std::string& key);
    void OnDownloading_Weapon_ForUI_Complete();
    void SetTimer();
    void ItemGet();
    void Click_Close();
};

class UI_PopUp_Supplies_2 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_2>& f);
    engine::Ref<engine::GameObject> SupplyBox_01;
    engine::Ref<engine::GameObject> Button_Confirm;
    engine::Ref<engine::GameObject> RewardIcon_Diamond;
    engine::Ref<engine::Text> RewardIcon_Diamond_Text;
    engine::Ref<engine::GameObject> RewardIcon_Gun;
    std::vector<engine::Ref<engine::GameObject>> RewardIcon_Gun_Images;
    engine::Ref<engine::Text> RewardIcon_Gun_Text;
    // The event read when the screen was last shown.
    int32_t getEventNum = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Click_GetReward();

private:
    void ConfirmLater();
    engine::Disposable confirmTimer_;
};

class UI_PopUp_Supplies_Tutorial_0 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_Tutorial_0>&) {}
    void Awake() override;
    void Click_Button();
};

class UI_PopUp_Supplies_Tutorial_1 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_Tutorial_1>&) {}
    void Awake() override;
    void Click_Button();
};

// Nothing opens a screen of this name.
class UI_PopUp_Supplies_Tutorial_2 : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_PopUp_Supplies_Tutorial_2>&) {}
};
