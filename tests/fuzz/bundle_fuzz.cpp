// A content bundle as downloaded: the archive reader, and each asset read back from it.
#include "engine/bundle/Bundle.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto bundle = engine::Bundle::LoadFromMemory({data, size}, "fuzz", &error);
    if (!bundle) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const std::string& name : bundle->AssetNames()) FUZZ_CHECK(bundle->Find(name).has_value());
    return 0;
}
