// The weapon parts table, each level's stats summed as the armory does, and the highest levels.
#include "core/data/DataParts.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    DataParts_Low low;
    DataParts_Low::Deserialize(text, low);
    DataParts parts;
    if (DataParts::Deserialize(text, parts)) {
        DataParts_Spec_ sum;
        for (const auto* list : {&parts.Silencer, &parts.Muzzle, &parts.Ammo, &parts.Body, &parts.Grip,
                                 &parts.Scope, &parts.Magazine})
            for (const DataParts_Spec& spec : *list) sum.AddSpec(spec);
    }
    DataPartsMaxLV::Deserialize(text);
    return 0;
}
