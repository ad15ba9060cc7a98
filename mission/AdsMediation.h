#pragma once
// The rules of rewarded and interstitial advertisements: the daily limit, the pacing of the free-diamond
// button and the coin, diamond and double-coin offers (counters against thresholds drawn per chapter from
// the balance table), the pending reward kind and what each reward grants, and the 10 s check that keeps
// a rewarded video and a wanted interstitial loaded. Main thread only; counters live in memory.
#include <optional>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Disposable.h"

class AdsMediation : public engine::Component {
public:
    int AD_DailyLimit = 5;
    int AD_DiamondButton = 10;
    int showFreeDiamondCount = 0;
    int showBonusGoldCount = 0, showBonusGoldSelectCount = 0;
    int showBonusDiamondCount = 0, showBonusDiamondSelectCount = 0;
    int showDoubleGoldCount = 0, showDoubleGoldSelectCount = 0;
    // Per-chapter rows of texts: [min, max, amount] for the gifts, [min, max] for the double coins.
    std::vector<std::vector<std::string>> bonusGoldData, bonusDiamondData, goldDoubleData;
    std::string doubleGold = "0";
    GameDefine::BonusADsType bonusADsType = GameDefine::BonusADsType::None;
    bool Ads_Interstitial = false;
    bool bool_DiamondButton = false;
    bool IsRequestInterstitial_Admob = false;
    engine::Disposable rxIntervalDisposable;
    // The draws of thresholds and of the coin-or-diamond choice.
    engine::Random random{engine::LaunchSeed(0xAD5EEDull)};

    void Init();
    bool IsAvailable_Video();
    void CallBack_GamePlayToMainMenu();
    bool FreeDiamondButton();
    GameDefine::BonusADsType BonusADVideo();
    bool DoubleGoldCheck();
    void DoubleGoldADs(const std::string& gold);
    void BonusGiftGold();
    void BonusGiftDiamond();
    void FreeEnergyButton();
    void FreeBattleEnergyButton();
    void OnCompleteRewardedVideo();
    void GetGold();
    void GetDiamond();
    void GetEnergy();
    void GetBattleEnergy();
    void GetDoubleGold();
    void AdsCheckTimer();
    void AdsCheckerTimer_Run();
    void TextGetGift();

    // The amount (entry 2) of the lobby chapter's row of a gift table; 0 without one.
    int GiftAmount(GameDefine::BonusADsType kind) const;
    // The lobby's selected chapter (0 outside the lobby).
    static int LobbyChapter();
    // A whole number from min (inclusive) to max (exclusive), min when equal, from `table`'s row for
    // `chapter`; none when the chapter has no well-formed row.
    std::optional<int> Draw(const std::vector<std::vector<std::string>>& table, int chapter);
    // The same from the balance value `key`, read afresh (the interstitial pacing).
    static std::optional<int> DrawThreshold(const std::string& key, int chapter);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowVideo();
    void AfterFrames(void (AdsMediation::*step)());
    void RefreshTopBars();
    void DiamondRewardShown();
    void DoubleGoldRewardShown();
};
