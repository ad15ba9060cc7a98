#pragma once
// The first-rifle choice of a new player: the introduction "UI_SelectionReward_Tutorial", opened by the
// play hub once, leads to "UI_PopUp_SelectionReward", which shows two rifles and gives the one chosen:
// owned, equipped, the introduction marked seen, and the weapon-obtained screen shown. Neither screen can
// be closed another way. Main thread; lobby only.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
class Image;
}  // namespace engine

class UI_SelectionReward_Tutorial : public engine::Component {
public:
    static void Describe(engine::FieldSet<UI_SelectionReward_Tutorial>& f);
    void Awake() override;
    void Click_OK();
};

class UI_PopUp_SelectionReward : public engine::Component {
public:
    ~UI_PopUp_SelectionReward() override;
    static void Describe(engine::FieldSet<UI_PopUp_SelectionReward>& f);

    // The rifles the left and right buttons give.
    static constexpr const char* kLeftWeapon = "Key_SniperRifle_T0-5";
    static constexpr const char* kRightWeapon = "Key_SniperRifle_T0-6";

    engine::Ref<engine::Image> weapon01, weapon02;
    std::vector<std::string> weaponKeys;

    void Awake() override;
    void OnEnable() override;
    void OnDownloading_Weapon_ForUI_Complete();
    void Click_Left();
    void Click_Right();

private:
    void Choose(const std::string& weaponKey);
};
