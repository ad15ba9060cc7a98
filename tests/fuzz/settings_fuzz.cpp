// A settings file given to the runner.
#include "engine/config/Settings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = FreshFuzzFolder("settings") / "settings.json";
    WriteFuzzFile(file, data, size);
    // Settings are static and shared by the whole process, so they are emptied before and after
    // each input; otherwise one input's values would reach the next.
    engine::Settings::Clear();
    std::string error;
    if (!engine::Settings::LoadFile(file.string(), &error)) FUZZ_CHECK(!error.empty());
    engine::Settings::Describe();
    engine::Settings::Clear();
    return 0;
}
