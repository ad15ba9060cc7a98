// The stored progress of a repeatable mode.
#include "core/data/DataModeProgress.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto progress = DataModeProgress::Deserialize(AsText(data, size));
    if (!progress) return 0;
    // The result is dropped; the call only has to cope with any progress that Deserialize accepts.
    DataModeProgress::CheckClear(*progress);
    const auto again = DataModeProgress::Deserialize(DataModeProgress::Serialize(*progress));
    // Tests again first, so a refused reread fails before being dereferenced.
    FUZZ_CHECK(again && DataModeProgress::Serialize(*again) == DataModeProgress::Serialize(*progress));
    return 0;
}
