// A mission record of the balance table, each column read by index as the stage set-up does.
#include "core/data/DataMission.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<DataMission> mission;
    if (!DataMission::Deserialize(AsText(data, size), mission)) return 0;
    FUZZ_CHECK(mission.has_value());
    for (size_t i = 0; i < 4; ++i) {
        DataMission::At(mission->GetBattleCoin, i);
        DataMission::At(mission->TargetKey_0, i);
    }
    return 0;
}
