#pragma once
// The core object's build values, the clock pair behind the game clock, a few switches and the live
// copies of the player's options.
#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/random/Random.h"
#include "engine/time/DateTime.h"

class StaticSet : public engine::Component {
public:
    // Nothing in the game sets it: a normal build writes no debug log.
    static bool IsLog;

    bool IsTest = false;
    bool IsSendJandiAppEvent = false;
    std::string AppVersion = "0.0.1";
    int32_t AppVersionCode = 1;
    int32_t AppID = 1;
    std::string OpenURLStore;
    engine::DateTime ClientDateTime;
    engine::DateTime ServerDateTime;
    bool IsShowNaverCafe = true;
    bool IsMusic = true;
    bool IsSoundEffect = true;
    int32_t GraphicLevel = 0;
    bool IsYAxisInvert = false;
    int32_t AimMoveType = 0;
    // Table versions of the older login exchange.
    int32_t BalanceDataVersion = 0;
    int32_t LocalizationDataVersion = 0;
    int32_t NoticeDataVersion = 0;
    int32_t CrossPromotionDataVersion = 0;
    int32_t RewardedCrosspromotionDataVersion = 0;

    StaticSet();

    // Start-up: clock pair from the device clock, the build values of this product (application id 53)
    // and the five option copies from the device-settings store.
    void SetDatas();

    // The random source of the shared computations in GameUtils (one per core object).
    engine::Random& GetRandom() { return random_; }


private:
    engine::Random random_;
};
