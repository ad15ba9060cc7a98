#pragma once
// One root for every folder the tests and benchmarks make: $KESTRANE_TEST_ROOT, else "test-folders" in the
// build tree. Nothing goes to the shared temporary folder, where fixed names of other checkouts' runs would
// meet ours. A folder is removed when its test passes and kept, with its path printed, when it fails.
// Header-only and free of GoogleTest, so the benchmarks and the engine's tests use it too.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

inline std::filesystem::path TestRoot() {
    const char* env = std::getenv("KESTRANE_TEST_ROOT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(KESTRANE_BUILD_DIR) / "test-folders";
}

// An empty folder `name` under the root; what an earlier run left there is removed first.
inline std::filesystem::path MakeTestFolder(const std::string& name) {
    const std::filesystem::path folder = TestRoot() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

// Removes the folder after a pass; after a failure keeps it and says where, for the post-mortem.
inline void FinishTestFolder(const std::filesystem::path& folder, bool passed) {
    if (folder.empty()) return;
    if (!passed) {
        std::fprintf(stderr, "kept the test folder %s\n", folder.c_str());
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) std::fprintf(stderr, "could not remove the test folder %s: %s\n", folder.c_str(), ec.message().c_str());
}

}  // namespace testsupport
