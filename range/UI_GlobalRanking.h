#pragma once
// The ranking screen "UI_GlobalRanking": the chapter's rank bands, the ranked players with the player's own
// row, rank and score, the weekly countdown and the side panel; Start checks battle energy, fetches the
// match scene's bundle, refreshes the game clock and hands the match terms to matchmaking behind the
// waiting overlay. The screen is destroyed on every hide; a reply or timer that comes later finds it gone
// and changes nothing. While its waiting overlay is up, the back key leaves it open. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataMission.h"
#include "engine/data/Json.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"

namespace engine {
template <class T>
class FieldSet;
class Button;
class Text;
}  // namespace engine

class LocalizationItem;
class PhotonMatcher;
class UI_GlobalRanking_SideMenu;

struct GameRankData_Item_v5 {
    std::string userID, rankTag, score, rank, nickName;
};
struct GameRankData {
    std::vector<GameRankData_Item_v5> rankList;
    std::optional<GameRankData_Item_v5> myRank;
    uint32_t rankUserCount = 0;
};

class UI_GlobalRanking : public engine::Component {
public:
    struct MissionData {
        int UseBattleEnergy = 0, GetBattleCoin = 0, Ability_MaxTier = 0;
        std::string Ability_WeaponType, Ability_WeaponType2, Ability_WeaponType3;
        float Ability_Attack = 0, Ability_Range = 0, Ability_Stability = 0;
        int Ability_MaxZoom = 0, Ability_ClipSize = 0;
        float Ability_ReloadTime = 0;
        float MaxAbility_Attack = 0, MaxAbility_Range = 0, MaxAbility_Stability = 0;
        int MaxAbility_MaxZoom = 0, MaxAbility_ClipSize = 0;
        float MaxAbility_ReloadTime = 0;
        std::string TargetKey_0, TargetKey_1, TargetKey_2;
        float Circumstances[3] = {0, 0, 0};
        int TimeLimit = 0;
        static MissionData FromDataMission(const DataMission& data);
    };
    struct IngameMissionData {
        int GetBattleCoin = 0, UseBattleEnergy = 0;
        std::string WeaponType;
        float MaxAbility_Attack = 0, MaxAbility_Range = 0, MaxAbility_Stability = 0;
        int MaxAbility_MaxZoom = 0, MaxAbility_ClipSize = 0;
        float MaxAbility_ReloadTime = 0;
        std::string TargetKey;
        std::optional<std::string> AIKey;  // null until the ranking reply came
        int TimeLimit = 0;
        // `random` draws the target key.
        static IngameMissionData FromMissionData(const MissionData& data, engine::Random& random);
    };
    struct RankingGroup {
        int RankID = 0, RankMin = 0, RankMax = 0;
        float RankRateMin = 0, RankRateMax = 0;
        std::string RankReward_Gun;
        int RankReward_Diamond = 0, RankReward_BattleCoin = 0;
        std::string AI_0, AI_1, AI_2, AI_3, AI_4;
        float AI_AppearRatio_0 = 0, AI_AppearRatio_1 = 0, AI_AppearRatio_2 = 0, AI_AppearRatio_3 = 0,
              AI_AppearRatio_4 = 0;
    };
    // One row of the ranking list.
    struct CellData {
        enum class CellType { TopRank = 0, Rank = 1, Other = 2, Self = 3 };
        CellType Type = CellType::Rank;
        std::string Nickname;
        std::optional<RankingGroup> Group;
        std::optional<GameRankData_Item_v5> Entry;
    };

    ~UI_GlobalRanking() override;
    static void Describe(engine::FieldSet<UI_GlobalRanking>& f);

    engine::Ref<PhotonMatcher> photonMatcher;  // `PhotonMatcher` of the template
    engine::Ref<engine::GameObject> UI_PopUp_Waiting;
    engine::Ref<engine::GameObject> UI_SideMenu;
    engine::Ref<UI_GlobalRanking_SideMenu> ui_GlobalRanking_SideMenu;
    engine::Ref<engine::Text> CurrentScoreText, CurrentRankText;
    engine::Ref<engine::Button> MissionStartButton, MissionCancelButton;
    engine::Ref<LocalizationItem> Text_GlobalRanking_Refresh;

    std::vector<RankingGroup> RankingGroupSet;
    std::optional<DataMission> dataMission;
    MissionData missionData;
    IngameMissionData ingameData;
    std::vector<CellData> rows;
    std::vector<std::string> rewardWeaponKeys;

    void Awake() override;
    void ShowCallback();
    void HideCallback();
    void MissionStartButtonClicked();
    void CancelWaitingButtonClicked();

    // The band of `rank` (-1: unranked, the last band); none when the chapter has no band rows.
    std::optional<RankingGroup> GetRankingGroup(const GameRankData& data, int rank) const;
    std::string GetAIKey(const RankingGroup& band);
    // The ranking reply: rows, own rank and score, band and opponent key.
    void OnRankingReply(int rCode, const std::string& reply);

    void LoadMissionData();
    void LoadRankingGroup();
    void SetTextRankingRefresh();
    void StartMatchmaking();
    void CancelMatchmaking();
    void ActiveWaitingPopUp(bool on);
    // Days, hours and minutes from `ticks` of the game clock to the next Monday 00:00.
    static void WeekCountdown(int64_t ticks, int64_t& days, int64_t& hours, int64_t& minutes);

private:
    int Chapter() const;
    engine::Random random_;
};

ENGINE_JSON_FIELDS(UI_GlobalRanking::IngameMissionData, GetBattleCoin, UseBattleEnergy, WeaponType, MaxAbility_Attack,
                   MaxAbility_Range, MaxAbility_Stability, MaxAbility_MaxZoom, MaxAbility_ClipSize,
                   MaxAbility_ReloadTime, TargetKey, AIKey, TimeLimit)
ENGINE_JSON_FIELDS(GameRankData_Item_v5, userID, rankTag, score, rank, nickName)
ENGINE_JSON_FIELDS(GameRankData, rankList, myRank, rankUserCount)
