// The runner's command line, one argument a line.
#include <algorithm>
#include <cmath>

#include "app/Options.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    const std::string_view text = AsText(data, size);
    // With <=, empty input still gives one empty argument, and "a\n" gives "a" and "".
    for (size_t start = 0; start <= text.size();) {
        // A missing newline yields npos, which min cuts to the text's size; start then becomes
        // size + 1 and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(args, options, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    if (options.frames) FUZZ_CHECK(*options.frames >= 0 && *options.frames <= kRunnerMaxFrames);
    // Infinity would pass >= 0 alone.
    if (options.seconds) FUZZ_CHECK(std::isfinite(*options.seconds) && *options.seconds >= 0);
    return 0;
}
