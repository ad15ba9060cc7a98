#pragma once
// A test's own folders under the test root (tests/support/TestRoot.h), named after the running test. Every
// folder made during a test is removed when the test has passed and kept (its path printed) when it failed,
// whether or not the test removes it itself. Header-only, so the engine's tests use it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestRoot.h"

namespace testsupport {

namespace detail {
inline std::vector<std::filesystem::path>& FoldersOfThisTest() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// Finishes the folders once the test's result is known (after its TearDown).
class FolderListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        for (const auto& folder : FoldersOfThisTest()) FinishTestFolder(folder, !info.result()->Failed());
        FoldersOfThisTest().clear();
    }
};

inline const bool kFolderListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FolderListener);
    return true;
}();
}  // namespace detail

// An empty folder named prefix + suite + "_" + test + suffix (a parameterised test's "/" becomes "_").
inline std::filesystem::path FreshTestFolder(const std::string& prefix, const std::string& suffix = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + (info ? std::string(info->test_suite_name()) + "_" + info->name() : "outside_a_test") +
                       (suffix.empty() ? "" : "_" + suffix);
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path folder = MakeTestFolder(name);
    if (info) detail::FoldersOfThisTest().push_back(folder);
    return folder;
}

// Finishes it now rather than at the test's end (a fixture's TearDown): removed unless the test has failed.
inline void RemoveTestFolder(const std::filesystem::path& folder) {
    auto& made = detail::FoldersOfThisTest();
    made.erase(std::remove(made.begin(), made.end(), folder), made.end());
    FinishTestFolder(folder, !::testing::Test::HasFailure());
}

}  // namespace testsupport
