// A bundle's manifest text as fetched beside it.
#include "content/AssetBundleManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(AsText(data, size));
    if (const auto crc = AssetBundleManager::ParseManifestCrc(text))
        FUZZ_CHECK(text.find("CRC: ") != std::string::npos);
    return 0;
}
