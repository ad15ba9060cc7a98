// kestrane: the game's runner.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    // Whole lines, so a message on stderr never lands inside a line on stdout when both go to one file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(args, options, error)) {
        std::fprintf(stderr, "kestrane: %s\n%s(kestrane --help explains every option)\n", error.c_str(),
                     RunnerUsage().c_str());
        return kExitBadOptions;
    }
    if (options.help) {
        std::printf("%s", RunnerHelp(options).c_str());
        return kExitDone;
    }
    if (!CheckRunnerOptionTargets(options, error)) {
        std::fprintf(stderr, "kestrane: %s\n", error.c_str());
        return kExitBadOptions;
    }
    return RunGame(options);
}
