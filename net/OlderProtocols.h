#pragma once
// The builders of the older account exchange (create, login, user datas) with their records. Nothing in
// the game calls them; they speak the older operations Create_v1, Login_v4 and UserDatas_V2 as they were.
#include <optional>
#include <string>
#include <vector>

#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "net/PDataRecords.h"
#include "net/Protocols.h"

enum class REQ_UserDatas_CallType : int32_t { Update = 0, Select = 1 };
enum class REQ_UserDatas_DataType : int32_t {
    UserUpgrade = 0,
    Character_A = 1,
    Character_B = 2,
    Material = 3,
    Goods = 4,
    UserExp = 5,
    Clan = 6,
    UserSelected = 7,
    MainMenuSlot = 8,
    Ticket = 9,
    Parts_1 = 10,
    Parts_2 = 11,
    Parts_3 = 12,
    RecentLogin = 13,
    LevelClear = 14,
    Relics = 15,
    RankScore = 16
};

struct UserDatas_JSON {
    REQ_UserDatas_DataType key = REQ_UserDatas_DataType::UserUpgrade;
    std::optional<std::string> dataJSON;
};
ENGINE_JSON_FIELDS(UserDatas_JSON, key, dataJSON)

struct RES_UserDatas_CharacterA {
    std::vector<std::string> Datas;
};
ENGINE_JSON_FIELDS(RES_UserDatas_CharacterA, Datas)

struct REQ_Create {
    std::optional<std::string> ID, Type, DeviceID, Platform;
    int32_t AppID = 0;
    std::optional<std::string> RealDeviceID;
};
ENGINE_JSON_FIELDS(REQ_Create, ID, Type, DeviceID, Platform, AppID, RealDeviceID)
struct RES_Create {
    std::vector<UserDatas_JSON> UserDatasJSON;
};
ENGINE_JSON_FIELDS(RES_Create, UserDatasJSON)

struct REQ_Login {
    std::optional<std::string> ID, Type, DeviceID, Platform;
    int32_t AppID = 0;
    std::optional<std::string> Localization;
    int32_t AppVersionCode = 0;
    std::optional<std::string> RealDeviceID;
    int32_t BalanceDataVersion = 0, LocalizationDataVersion = 0, NoticeDataVersion = 0,
            CrossPromotionDataVersion = 0, RewardedCrosspromotionDataVersion = 0;
    // Left empty by the builder.
    std::optional<PData_BalanceData_v2_Version> BalanceData_v2_Version;
    std::optional<PData_Localization_v2_Version> LocalizationData_v2_Version;
};
ENGINE_JSON_FIELDS(REQ_Login, ID, Type, DeviceID, Platform, AppID, Localization, AppVersionCode, RealDeviceID,
                   BalanceDataVersion, LocalizationDataVersion, NoticeDataVersion, CrossPromotionDataVersion,
                   RewardedCrosspromotionDataVersion, BalanceData_v2_Version, LocalizationData_v2_Version)

// The six texts of the older ranking in the login reply.
struct RES_Login_RankData {
    std::optional<std::string> RankKey, Rank, Score, NickName, TopNickName, TopScore;
};
ENGINE_JSON_FIELDS(RES_Login_RankData, RankKey, Rank, Score, NickName, TopNickName, TopScore)
struct RES_Login {
    PData_UserInfo UserInfoData;
    std::optional<PData_Balance> BalanceData;
    std::optional<PData_Localization> LocalizationData;
    std::optional<PData_Notice> NoticeData;
    std::optional<PData_Crosspromotion> CrosspromotionData;
    std::optional<PData_RewardedCrosspromotion> RewardedCrosspromotionData;
    std::optional<::PostData> PostData;
    std::vector<UserDatas_JSON> UserDatasJSON;
    std::optional<RES_Login_RankData> RankData;
    std::optional<std::string> SaleEventJSON;
};
ENGINE_JSON_FIELDS(RES_Login, UserInfoData, BalanceData, LocalizationData, NoticeData, CrosspromotionData,
                   RewardedCrosspromotionData, PostData, UserDatasJSON, RankData, SaleEventJSON)

struct REQ_UserDatas {
    int32_t AppID = 0;
    std::optional<std::string> DeviceID, Platform;
    int32_t UniqueID = 0;
    int32_t AppVersionCode = 0;
    REQ_UserDatas_CallType CallType = REQ_UserDatas_CallType::Update;
    // Null unless the caller gives a list.
    std::optional<std::vector<UserDatas_JSON>> jsonDatas;
    std::optional<std::string> RealDeviceID;
};
ENGINE_JSON_FIELDS(REQ_UserDatas, AppID, DeviceID, Platform, UniqueID, AppVersionCode, CallType, jsonDatas,
                   RealDeviceID)
struct RES_UserDatas {
    std::vector<UserDatas_JSON> jsonDatas;
};
ENGINE_JSON_FIELDS(RES_UserDatas, jsonDatas)

class Protocol_Create : public ProtocolBuilder<Protocol_Create> {
  public:
    static void Request(ProtocolCallback callback);
};
class Protocol_Login : public ProtocolBuilder<Protocol_Login> {
  public:
    static void Request(ProtocolCallback callback);
};
class Protocol_UserDatas : public ProtocolBuilder<Protocol_UserDatas> {
  public:
    static void Request(ProtocolCallback callback, REQ_UserDatas_CallType callType,
                        const std::optional<std::vector<UserDatas_JSON>>& jsonDatas = std::nullopt);
};

// The records as the builders fill them, for the builders and their tests.
REQ_Create MakeREQ_Create();
REQ_Login MakeREQ_Login();
REQ_UserDatas MakeREQ_UserDatas(REQ_UserDatas_CallType callType,
                                const std::optional<std::vector<UserDatas_JSON>>& jsonDatas);
