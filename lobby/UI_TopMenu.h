#pragma once
// The strip across the top of the lobby and result screens: nickname, level and experience bar, energy
// over its maximum, coins, diamonds and battle coins. A pure view over the stores; SetView redraws it.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Slider;
class Text;
}  // namespace engine

class UI_TopMenu : public engine::Component {
  public:
    static void Describe(engine::FieldSet<UI_TopMenu>& f);

    engine::Ref<engine::GameObject> Button_Back;
    engine::Ref<engine::GameObject> Button_Shop;
    engine::Ref<engine::GameObject> Button_BattleCoin;
    engine::Ref<engine::Text> text_NickName;
    engine::Ref<engine::Text> text_Lv;
    engine::Ref<engine::Slider> slider_Exp;
    // Set on the template: the bar shows battle energy and its energy button opens the battle dialog.
    bool isPVPMode = false;
    engine::Ref<engine::Text> text_battleCoin;
    engine::Ref<engine::Text> text_energy;
    engine::Ref<engine::Text> text_Coin;
    engine::Ref<engine::Text> text_Diamond;
    // The running change watcher, or the empty handle.
    engine::Disposable timer;
    int maxEnerge = 0;
    int currentEnergy = 0;
    // Frames without a difference after which the watcher redraws.
    static constexpr int kRedrawFrames = 5;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetView();
    void SetUserInfo();
    void SetLvXp();
    void SetEnergy();
    void SetCoin();
    void SetDiamond();
    void SetBattleCoin();

    void SetChangeChecker();
    // Whether a shown value differs from the stores (the watcher's test).
    bool IsChanged();
    bool CheckUICostum();

    void Click_BackButton();
    void Click_UserButton();
    void Click_ShopButton();
    void Click_CoinButton();
    void Click_EnergyButton();

    // Redraws every active top bar of the loaded scenes.
    static void RefreshAll();
};
