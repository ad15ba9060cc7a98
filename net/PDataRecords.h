#pragma once
// The older payload records of the first login exchange and of the older table stores, fields in wire
// order. No operation in use carries them (PData_UserInfo, which one does, is in ProtocolRecords.h; the
// table stores' version lists are beside their stores). Texts are optional: the general writer writes an
// absent one as null, the field writer as "".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

struct PData_BalanceItem {
    std::optional<std::string> KeyData, ValueData;
};
ENGINE_JSON_FIELDS(PData_BalanceItem, KeyData, ValueData)
struct PData_Balance {
    int32_t BalanceDataVersion = 0;
    std::vector<PData_BalanceItem> BalanceDataList;
};
ENGINE_JSON_FIELDS(PData_Balance, BalanceDataVersion, BalanceDataList)

struct PData_LocalizationItem {
    std::optional<std::string> Language, Localization_Key, Localization_Data;
    int32_t Localization_Size = 0;
    int32_t Localization_FontIndex = 0;
};
ENGINE_JSON_FIELDS(PData_LocalizationItem, Language, Localization_Key, Localization_Data, Localization_Size,
                   Localization_FontIndex)
struct PData_Localization {
    int32_t LocalizationDataVersion = 0;
    std::vector<PData_LocalizationItem> LocalizationDataList;
};
ENGINE_JSON_FIELDS(PData_Localization, LocalizationDataVersion, LocalizationDataList)

struct PData_NoticeItem {
    int32_t ID = 0;
    std::optional<std::string> NoticeTitle, NoticeDetail, NoticeImageURL;
    int32_t NoticeType = 0;
};
ENGINE_JSON_FIELDS(PData_NoticeItem, ID, NoticeTitle, NoticeDetail, NoticeImageURL, NoticeType)
struct PData_Notice {
    int32_t NoticeDataVersion = 0;
    std::vector<PData_NoticeItem> NoticeDataList;
};
ENGINE_JSON_FIELDS(PData_Notice, NoticeDataVersion, NoticeDataList)

struct PData_CrosspromotionItem {
    int32_t CrossPromotion_AppID = 0;
    std::optional<std::string> CrossPromotion_Title, CrossPromotion_Detail, CrossPromotion_StoreURL,
        CrossPromotion_ImageURL_L, CrossPromotion_ImageURL_S, CrossPromotion_VideoURL;
};
ENGINE_JSON_FIELDS(PData_CrosspromotionItem, CrossPromotion_AppID, CrossPromotion_Title,
                   CrossPromotion_Detail, CrossPromotion_StoreURL, CrossPromotion_ImageURL_L,
                   CrossPromotion_ImageURL_S, CrossPromotion_VideoURL)
struct PData_Crosspromotion {
    int32_t CrossPromotionDataVersion = 0;
    std::vector<PData_CrosspromotionItem> CrosspromotionDataList;
};
ENGINE_JSON_FIELDS(PData_Crosspromotion, CrossPromotionDataVersion, CrosspromotionDataList)

// "RewradAmount" is the wire's spelling.
struct PData_RewardedCrosspromotionItem {
    int32_t CrossPromotion_AppID = 0;
    int32_t RewardType = 0;
    int32_t RewradAmount = 0;
};
ENGINE_JSON_FIELDS(PData_RewardedCrosspromotionItem, CrossPromotion_AppID, RewardType, RewradAmount)
struct PData_RewardedCrosspromotion {
    int32_t RewardedCrosspromotionDataVersion = 0;
    PData_RewardedCrosspromotionItem RewardedCrosspromotionData;
};
ENGINE_JSON_FIELDS(PData_RewardedCrosspromotion, RewardedCrosspromotionDataVersion,
                   RewardedCrosspromotionData)

struct PData_Item {
    int32_t ItemID = 0;
    int32_t Count = 0;
};
ENGINE_JSON_FIELDS(PData_Item, ItemID, Count)
struct PData_ItemList {
    std::vector<PData_Item> ItemList;
};
ENGINE_JSON_FIELDS(PData_ItemList, ItemList)
