#pragma once
// The rules of rewarded and interstitial advertisements: daily limit, offer pacing, the pending
// reward kind and the rewards granted.
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"

class AdsMediation : public engine::Component {
public:
    bool Ads_Interstitial = false;
    bool bool_DiamondButton = false;
    int AD_DailyLimit = 0;
    GameDefine::BonusADsType bonusADsType = GameDefine::BonusADsType::None;
    // Per-chapter rows [min, max, amount] of the coin and diamond gifts.
    std::vector<std::vector<std::string>> bonusGoldData;
    std::vector<std::vector<std::string>> bonusDiamondData;

    void Init();
    bool IsAvailable_Video();
    void BonusGiftGold();
    void BonusGiftDiamond();
    void FreeEnergyButton();
    void FreeBattleEnergyButton();
    bool DoubleGoldCheck();
    void DoubleGoldADs(const std::string& coin);
    void CallBack_GamePlayToMainMenu();
    void OnCompleteRewardedVideo();
};
