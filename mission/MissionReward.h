#pragma once
// The mission's reward keeper: its mission table row, the clear routine for its type and the amounts
// and pending dialogs the success screens show.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameDefine.h"
#include "core/data/DataMission.h"
#include "engine/object/Component.h"
#include "mission/CurrencyUtils.h"

class MissionReward : public engine::Component {
  public:
    int32_t headshotRewardCoin = 0;
    // The mission coins shown on the success screens (head-shot coins apart).
    int32_t rewardCoin = 0;
    int32_t totalRewardCoin = 0;
    std::optional<DataMission> dataMission;
    CurrencyAmount cData{};
    CurrencyAmount dData{};
    std::function<void()> levelUPAction;
    int32_t chapterNum = -1;
    GameDefine::MissionType missionType = GameDefine::MissionType::None;
    int32_t missionNum = -1;
    bool firstReward = false;
    std::function<void()> newCityUnlockAction;
    std::function<void()> GetClearReward;

    // Clears the amounts and remembers the player's coins.
    void Init();
    // Loads the mission's table row ("Chapter{0}_Mode{1}") and chooses the clear routine.
    void SetReward(int chapter, GameDefine::MissionType type, int mission);

    // The clear holds the reward's lines until its write has reached the disk, then announces them, or
    // takes the reward back when the disk refused it (the screens then show nothing paid).
    void HoldLines() { holdLines_ = true; }
    void Announce(bool stored);

    void GetClearReward_Normal();
    void GetClearReward_Mode();
    void GetHeadshotRewardCoin();
    void GetExReward();
    void GetETCReward();

  private:
    // Adds `amount` coins to the stored coins; returns the amount as a whole number. `step` names the
    // part of the reward in the line a player reads ("first clear", "head shot").
    int32_t CreditCoins(const std::string& amount, const char* step);
    // The stage's entry of a column, "0" when the table lacks it.
    std::string Entry(const DataMission::Column& column) const;
    void LevelUpCheck(int32_t levelBefore);
    void EmitReward(int32_t coins, int32_t exp);
    void Emit(const std::string& name, nlohmann::json fields, const std::string& line);
    std::string SettingLine() const;

    struct Line {
        std::string name;
        nlohmann::json fields;
        std::string text;
    };
    bool holdLines_ = false;
    std::vector<Line> heldLines_;
};
