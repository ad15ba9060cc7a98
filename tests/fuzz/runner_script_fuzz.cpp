// A script given to the runner: read and checked, then stepped (with no game running, every step that
// waits on the game simply waits).
#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto doc = nlohmann::json::parse(AsText(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    Script script;
    std::string error;
    if (!script.Load(doc, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (int frame = 0; frame < 8 && !script.Done(); ++frame) script.Tick(1.0 / 30.0);
    return 0;
}
