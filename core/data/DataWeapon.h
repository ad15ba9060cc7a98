#pragma once
// The balance row of one weapon: 38 texts read by position from a JSON array, plus the refund price.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class DataWeapon {
public:
    std::string id;
    std::string weaponType;
    std::string tier;
    std::string uiOrder;
    std::string isPremium;
    std::string premiumBuyType_1;
    std::string premiumBuyCost_1;
    std::string premiumBuyType_2;
    std::string premiumBuyCost_2;
    std::string normalBuyType_1;
    std::string normalBuyCost_1;
    std::string normalBuyType_2;
    std::string normalBuyCost_2;
    std::string prefab_Ingame;
    std::string prefab_UI;
    std::string image2D;
    std::string normal_attack;
    std::string normal_range;
    std::string normal_stability;
    std::string normal_maxZoom;
    std::string normal_clipSize;
    std::string normal_reloadTime;
    std::string max_attack;
    std::string max_range;
    std::string max_stability;
    std::string max_maxZoom;
    std::string max_clipSize;
    std::string max_reloadTime;
    std::string shoot_delay;
    std::string bullet_spreadAngle;
    std::string one_shotQuantity;
    std::string shoot_shakeTime;
    std::string shoot_shakeStrength;
    std::string aim_shakeStrength;
    std::string impactDetectionRange_Normal;
    std::string impactDetectionRange_Silencer;
    std::string popupIconName;
    std::string builtInScope;
    // Not in the row: an owned weapon received again is refunded in diamonds.
    std::string RefundType;
    std::string RefundCost;

    static constexpr int kRowLength = 38;

    // Reads the JSON array of (at least) 38 strings into `weaponData`, making the record when it is empty.
    // A malformed row (not an array, fewer than 38 entries) gives false and leaves `weaponData` unchanged.
    static bool Deserialize(std::string_view json, std::optional<DataWeapon>& weaponData);

    // The whole record as one JSON object with the field names as members, in declaration order.
    static std::string Serialize(const DataWeapon& weapon);
    // The object form back; members that are missing stay empty. nullopt when the text is not an object.
    static std::optional<DataWeapon> FromObjectJson(std::string_view json);
};
