// The device preference file as found in the data folder: opened, written back and opened again.
#include "engine/storage/PreferenceStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto folder = FreshFuzzFolder("preferences");
    WriteFuzzFile(folder / engine::PreferenceStore::kDefaultFileName, data, size);
    engine::PreferenceStore first(folder.string());
    FUZZ_CHECK(first.Save());
    engine::PreferenceStore second(folder.string());
    FUZZ_CHECK(second.OpenError().empty());
    return 0;
}
