/*
 * Overlays the match's tuning values with entries from the balance table and picks the distance
 * points for a weapon type. Each field is looked up separately, so a missing or malformed entry
 * leaves that field at the value it had and does not disturb the others.
 */
#include "range/ShootingRangeModeData.h"

#include <charconv>
#include <cmath>

#include "core/GameUtils.h"

namespace {
template <typename T>
void ReadKey(const std::function<std::optional<std::string>(const std::string&)>& balance, const std::string& key,
             T& field) {
    std::optional<std::string> text = balance(key);
    // An absent key keeps the default without a log line; only text that is present but unusable
    // is reported.
    if (!text) return;
    T value{};
    const char* end = text->data() + text->size();
    auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must be the number: "30" is taken, but "30s" and " 30" are refused, as is
    // "1.5" for an integer field.
    bool ok = ec == std::errc() && ptr == end;
    // from_chars accepts "inf" and "nan" for floating-point fields, so those need their own test.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok) {
        GameUtils::Log("ShootingRangeModeData: balance key " + key + " holds \"" + *text + "\", not a number; " +
                       "the default is kept");
        return;
    }
    field = value;
}
}  // namespace

void ShootingRangeModeData::InitializeFromDatabase(
    const std::function<std::optional<std::string>(const std::string&)>& balance) {
// The macro makes the lookup key from the member's name, so renaming a field also changes the
// balance key it reads.
#define KESTRANE_MODE5_KEY(name) ReadKey(balance, #name, name)
    KESTRANE_MODE5_KEY(Mode5_PlayTime);
    KESTRANE_MODE5_KEY(Mode5_InGameScoreToRankScore);
    KESTRANE_MODE5_KEY(Mode5_InGameScoreToBattleCoin);
    KESTRANE_MODE5_KEY(Mode5_WinRankScore);
    KESTRANE_MODE5_KEY(Mode5_DefeatRankScore);
    KESTRANE_MODE5_KEY(Mode5_ScoreBonusHeadShot);
    KESTRANE_MODE5_KEY(Mode5_ScoreBonusFirstShot);
    KESTRANE_MODE5_KEY(Mode5_ScoreBonusLastShotKill);
    KESTRANE_MODE5_KEY(Mode5_ScoreBonusOneShotKill);
    KESTRANE_MODE5_KEY(Mode5_ScoreBonusDistance);
    KESTRANE_MODE5_KEY(Mode5_GunType1_DistancePoint);
    KESTRANE_MODE5_KEY(Mode5_GunType2_DistancePoint);
    KESTRANE_MODE5_KEY(Mode5_GunType3_DistancePoint);
    KESTRANE_MODE5_KEY(Mode5_GunType4_DistancePoint);
#undef KESTRANE_MODE5_KEY
}

// Type "1" has no test of its own: it shares the last return with empty and unknown types.
int ShootingRangeModeData::DistancePointFor(const std::string& weaponType) const {
    if (weaponType == "2") return Mode5_GunType2_DistancePoint;
    if (weaponType == "3") return Mode5_GunType3_DistancePoint;
    if (weaponType == "4") return Mode5_GunType4_DistancePoint;
    return Mode5_GunType1_DistancePoint;
}
