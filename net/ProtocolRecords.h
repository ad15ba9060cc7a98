#pragma once
// Request and reply records of the server operations, fields in wire order. Texts are optional so that
// the general writer can write an absent one as null and the field writer as "".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "net/DefineType.h"

// The common head that the current operations' requests begin with.
#define PROTOCOL_HEAD_MEMBERS                    \
    int32_t userID = 0;                          \
    int32_t serverID = 0;                        \
    std::optional<std::string> instantID;        \
    std::optional<std::string> realDeviceID;     \
    std::optional<std::string> socialType;       \
    std::optional<std::string> socialID;         \
    std::optional<std::string> platform;         \
    int32_t appID = 0;                           \
    int32_t appVersion = 0;
#define PROTOCOL_HEAD_FIELDS userID, serverID, instantID, realDeviceID, socialType, socialID, platform, appID, appVersion

struct REQ_ServerCheck { PROTOCOL_HEAD_MEMBERS };
ENGINE_JSON_FIELDS(REQ_ServerCheck, PROTOCOL_HEAD_FIELDS)

struct REQ_CreateOrLogin {
    std::optional<std::string> ID, Type, DeviceID, RealDeviceID, Platform;
    int32_t AppID = 0;
};
ENGINE_JSON_FIELDS(REQ_CreateOrLogin, ID, Type, DeviceID, RealDeviceID, Platform, AppID)

struct REQ_GetServerBalanceData {
    PROTOCOL_HEAD_MEMBERS
    std::vector<std::string> serverBalanceKeyList;
};
ENGINE_JSON_FIELDS(REQ_GetServerBalanceData, PROTOCOL_HEAD_FIELDS, serverBalanceKeyList)

struct REQ_DownloadUserData {
    PROTOCOL_HEAD_MEMBERS
    int32_t requestUserID = 0;
};
ENGINE_JSON_FIELDS(REQ_DownloadUserData, PROTOCOL_HEAD_FIELDS, requestUserID)

// One changed key of the player's progress store.
struct REQ_UserData_Control {
    DefineType::UserDataControlType userDataControlType = DefineType::UserDataControlType::None;
    std::optional<std::string> userDataCategory = std::string("None");
    int32_t userID = 0;
    std::optional<std::string> userData;
};
ENGINE_JSON_FIELDS(REQ_UserData_Control, userDataControlType, userDataCategory, userID, userData)

struct REQ_UserData {
    PROTOCOL_HEAD_MEMBERS
    std::vector<REQ_UserData_Control> controlDataList;
};
ENGINE_JSON_FIELDS(REQ_UserData, PROTOCOL_HEAD_FIELDS, controlDataList)

struct REQ_GameRank {
    PROTOCOL_HEAD_MEMBERS
    REQ_GameRank_CallType_v5 callType = REQ_GameRank_CallType_v5::Register_GameScore;
    std::optional<std::string> json;
};
ENGINE_JSON_FIELDS(REQ_GameRank, PROTOCOL_HEAD_FIELDS, callType, json)

struct REQ_Post {
    PROTOCOL_HEAD_MEMBERS
    PostType postType = PostType::GetList;
};
ENGINE_JSON_FIELDS(REQ_Post, PROTOCOL_HEAD_FIELDS, postType)

struct REQ_RegistNickName {
    int32_t AppID = 0;
    std::optional<std::string> DeviceID, Platform;
    int32_t UniqueID = 0;
    std::optional<std::string> NickName;
};
ENGINE_JSON_FIELDS(REQ_RegistNickName, AppID, DeviceID, Platform, UniqueID, NickName)

struct REQ_Crosspromotion { PROTOCOL_HEAD_MEMBERS };
ENGINE_JSON_FIELDS(REQ_Crosspromotion, PROTOCOL_HEAD_FIELDS)

struct REQ_SimpleLog {
    PROTOCOL_HEAD_MEMBERS
    std::optional<std::string> logKey;
    int32_t logCount = 0;
};
ENGINE_JSON_FIELDS(REQ_SimpleLog, PROTOCOL_HEAD_FIELDS, logKey, logCount)

// ----- replies -----
struct PData_UserInfo {
    int32_t UniqueID = 0;
    std::string NickName;
};
ENGINE_JSON_FIELDS(PData_UserInfo, UniqueID, NickName)

struct RES_ServerCheck {
    bool IsUpdate = false;
    int32_t AppVersion = 0;
    int32_t UpdateType = 0;
    std::string banComments;
};
ENGINE_JSON_FIELDS(RES_ServerCheck, IsUpdate, AppVersion, UpdateType, banComments)

struct RES_CreateOrLogin {
    bool IsCreate = false, IsFacebook = false, IsGoogle = false, IsGameCenter = false;
    PData_UserInfo UserInfoData;
};
ENGINE_JSON_FIELDS(RES_CreateOrLogin, IsCreate, IsFacebook, IsGoogle, IsGameCenter, UserInfoData)

struct RES_GetServerBalanceData_KeyData {
    std::string key;
    std::optional<std::string> data;
};
ENGINE_JSON_FIELDS(RES_GetServerBalanceData_KeyData, key, data)
struct RES_GetServerBalanceData {
    std::vector<RES_GetServerBalanceData_KeyData> serverBalanceDataList;
};
ENGINE_JSON_FIELDS(RES_GetServerBalanceData, serverBalanceDataList)

struct RES_DownloadUserData_Data {
    std::string key;
    std::optional<std::string> data;
};
ENGINE_JSON_FIELDS(RES_DownloadUserData_Data, key, data)
struct RES_DownloadUserData {
    int32_t requestUserID = 0;
    std::vector<RES_DownloadUserData_Data> userDataList;
};
ENGINE_JSON_FIELDS(RES_DownloadUserData, requestUserID, userDataList)

struct RES_UserData {
    std::vector<REQ_UserData_Control> userDataList;
};
ENGINE_JSON_FIELDS(RES_UserData, userDataList)

struct RES_GameRank {
    REQ_GameRank_CallType_v5 callType = REQ_GameRank_CallType_v5::Register_GameScore;
    std::optional<std::string> json;
};
ENGINE_JSON_FIELDS(RES_GameRank, callType, json)

// One post of the mail box, and a list of them.
struct PostDataItem {
    PostItemType type = PostItemType::None;
    int32_t amount = 0;
    std::optional<std::string> key;
    std::optional<std::string> message;
    std::optional<std::string> dateUTC;
};
ENGINE_JSON_FIELDS(PostDataItem, type, amount, key, message, dateUTC)
struct PostData {
    std::optional<std::vector<PostDataItem>> postItems;
};
ENGINE_JSON_FIELDS(PostData, postItems)

struct RES_Post {
    PostItemType type = PostItemType::None;
    int32_t amount = 0;
    std::optional<std::string> key;
    std::optional<std::string> message;
    std::optional<std::string> dateUTC;
    std::optional<PostData> leftOverPostData;
};
ENGINE_JSON_FIELDS(RES_Post, type, amount, key, message, dateUTC, leftOverPostData)

struct RES_RegistNickName {
    std::string NickName;
};
ENGINE_JSON_FIELDS(RES_RegistNickName, NickName)

struct AdminCrosspromotion_v5 {
    std::optional<int32_t> ID;
    std::optional<std::string> GameID, Title, Localization, Type, URL, Platform, StoreURL, WhiteListGames,
        BlackListGames;
};
ENGINE_JSON_FIELDS(AdminCrosspromotion_v5, ID, GameID, Title, Localization, Type, URL, Platform, StoreURL,
                   WhiteListGames, BlackListGames)
struct RES_Crosspromotion {
    std::vector<AdminCrosspromotion_v5> datas;
};
ENGINE_JSON_FIELDS(RES_Crosspromotion, datas)
