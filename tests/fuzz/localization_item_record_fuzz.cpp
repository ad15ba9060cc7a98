// A stored entry of the localization table, and the table's version list.
#include "core/data/LocalizationDataManager_v2.h"
#include "tests/fuzz/FuzzSupport.h"

// Text accepted as an item must survive being written and read again; refused text ends the item
// check without a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    PData_LocalizationItem_v2 item;
    std::string error;
    if (engine::json::Read(text, item, &error)) {
        PData_LocalizationItem_v2 again;
        FUZZ_CHECK(engine::json::Read(engine::json::WriteFields(item), again, &error));
        // Compares written forms, so a field that WriteFields omits goes unnoticed.
        FUZZ_CHECK(engine::json::WriteFields(again) == engine::json::WriteFields(item));
    }
    PData_Localization_v2_Version versions;
    // Runs even after a refused item; its result is ignored.
    engine::json::Read(text, versions, &error);
    return 0;
}
