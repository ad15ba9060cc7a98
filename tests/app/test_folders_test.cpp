// The tests' folders: made under one root, gone after a pass, kept and named after a failure. The check
// runs this program again on a helper test, as ctest would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

// Run only by the test below: makes two folders and fails when asked to.
TEST(TestFolders, DISABLED_MakesTwoFolders) {
    const fs::path a = testsupport::FreshTestFolder("kestrane_check_");
    const fs::path b = testsupport::FreshTestFolder("kestrane_check_", "second");
    std::ofstream(a / "file") << "x";
    std::ofstream(b / "file") << "x";
    const char* outcome = std::getenv("KESTRANE_CHECK_OUTCOME");
    if (outcome && std::string(outcome) == "fail") ADD_FAILURE() << "failing as asked";
}

TEST(TestFolders, APassingTestLeavesNoFolderAndAFailingOneKeepsItsFolders) {
    const fs::path dir = testsupport::FreshTestFolder("kestrane_folders_");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    struct Case {
        const char* outcome;
        int exitCode;
        bool kept;
    };
    for (const Case c : {Case{"pass", 0, false}, Case{"fail", 1, true}}) {
        SCOPED_TRACE(c.outcome);
        const fs::path root = dir / c.outcome, out = dir / (std::string(c.outcome) + ".txt");
        const std::string cmd = "env KESTRANE_TEST_ROOT='" + root.string() + "' KESTRANE_CHECK_OUTCOME=" + c.outcome +
                                " '" + self.string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=TestFolders.DISABLED_MakesTwoFolders > '" +
                                out.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        std::stringstream output;
        output << std::ifstream(out).rdbuf();
        const fs::path first = root / "kestrane_check_TestFolders_DISABLED_MakesTwoFolders";
        for (const fs::path& folder : {first, fs::path(first.string() + "_second")}) {
            EXPECT_EQ(fs::exists(folder / "file"), c.kept) << folder;
            EXPECT_EQ(output.str().find("kept the test folder " + folder.string() + "\n") != std::string::npos, c.kept)
                << output.str();
        }
        if (!c.kept) {
            EXPECT_TRUE(fs::is_empty(root));
        }
    }
}
