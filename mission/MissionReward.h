#pragma once
// The mission's reward keeper: its mission table row and the amounts the clear pays.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "mission/CurrencyUtils.h"
#include "engine/object/Component.h"

class MissionReward : public engine::Component {
public:
    std::optional<DataMission> dataMission;
    CurrencyAmount startCoin{};
    int32_t rewardCoin = 0;
    int32_t headshotRewardCoin = 0;
    bool firstReward = false;
    std::function<void()> levelUPAction;
    std::function<void()> newCityUnlockAction;

    // Remembers the player's coins and clears the amounts.
    void Init();
    // Loads the mission's table row ("Chapter{0}_Mode{1}").
    void SetReward(int chapter, GameDefine::MissionType missionType, int mission);
};
