/*
 * Fixes the numbers for the calls, results and kinds of data exchanged with the server. Each value
 * is written out, so inserting or reordering names cannot shift the others; a number already in
 * use must keep its meaning.
 */
#pragma once
// The protocol's enumerations; their numbers go over the wire.
#include <cstdint>

class DefineType {
public:
    // A new version of a call gets its own number beside the old one: Login is 1, 21, 29 and 32
    // for v1 to v4. The numbers 16, 37, 46 and 50 are not assigned here.
    enum class Protocol : int32_t {
        VersionCheck_v1 = 0, Login_v1 = 1, Create_v1 = 2, SocialLogin_v1 = 3, UpdateRank_v1 = 4, GetRank_v1 = 5,
        RegistNickName_v1 = 6, UpdateLevel_v1 = 7, UpdateItem_v1 = 8, GetGhostPlay_v1 = 9, UpdateGhostPlay_v1 = 10,
        UpdateSkill_v1 = 11, UpdateStatus_v1 = 12, UpdateRank_v2 = 13, GetRank_v2 = 14, GetHallofFrame_v2 = 15,
        RegistNickName_v2 = 17, UpdateClasses_v2 = 18, Inventory_V2 = 19, Clan_V2 = 20, Login_v2 = 21, Gift_v2 = 22,
        Friend_v2 = 23, GetServerTime_v2 = 24, GetOutGameReward_v2 = 25, GetVideoReward_v2 = 26, UserDatas_V2 = 27,
        UpdateRank_v3 = 28, Login_v3 = 29, TimeLoginReward_v3 = 30, SocialLogin_v3 = 31, Login_v4 = 32,
        SocialLogin_v4 = 33, FreeBox_v4 = 34, GetGreenChestCount_v4 = 35, MainMenuSlot_v4 = 36, DailyReward = 38,
        GameRank_v4 = 39, EventSale_v4 = 40, Clan_v4 = 41, GetVideoReward_v4 = 42, Heart_v4 = 43, Relics_v4 = 44,
        DurationItem_v4 = 45, CreateOrLogin_v5 = 47, UserData_v5 = 48, GetServerBalanceData_v5 = 49,
        DownloadUserData_v5 = 51, GameRank_v5 = 52, ServerTime_v5 = 53, Post_v5 = 54, ServerCheck_v5 = 55,
        Crosspromotion_v5 = 56, SimpleLog_v5 = 57,
    };
    // Success is 0, so a zero-initialised code reads as success, and a plain truth test would be
    // the wrong way round.
    enum class ResponseCode : int32_t {
        Success = 0, Fail = 1, LoginFail = 2, AlreadyUser = 3, NotFindUser = 4, OverAddCount = 5, Pass = 6,
        BanMember = 7, NoClanMember = 8, SessionFail = 9, AlreadyItem = 10, NotFindItem = 11,
    };
    enum class UserDataControlType : int32_t { None = 0, Select = 1, Update = 2, Delete = 3 };
};

enum class REQ_GameRank_CallType_v5 : int32_t { Register_GameScore = 0, GetRank = 1 };
enum class PostType : int32_t { GetList = 0, GetOnce = 1, InsertList = 2 };
// Here 0 means no item, unlike PostType, where 0 is a real request.
enum class PostItemType : int32_t { None = 0, Coin = 1, Diamond = 2, BattleCoin = 3, Weapon = 4 };
