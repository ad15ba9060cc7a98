// A weapon row of the balance table, and the stored object form of a weapon record.
#include "core/data/DataWeapon.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    std::optional<DataWeapon> weapon;
    if (DataWeapon::Deserialize(text, weapon)) FUZZ_CHECK(weapon.has_value());
    if (const auto stored = DataWeapon::FromObjectJson(text)) {
        const auto again = DataWeapon::FromObjectJson(DataWeapon::Serialize(*stored));
        FUZZ_CHECK(again && DataWeapon::Serialize(*again) == DataWeapon::Serialize(*stored));
    }
    return 0;
}
