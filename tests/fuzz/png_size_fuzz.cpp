// The PNG header of a content package's picture, read for its pixel size.
#include "engine/ui/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto s = engine::Image::PngSize(bytes)) FUZZ_CHECK(s->x > 0 && s->y > 0);
    return 0;
}
