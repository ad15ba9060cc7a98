// The bytes of a save file as read from the data folder.
#include "engine/storage/SaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SaveFile::Table table;
    std::string error;
    const bool ok = engine::SaveFile::Parse(AsText(data, size), table, &error);
    FUZZ_CHECK(ok || !error.empty());
    return 0;
}
