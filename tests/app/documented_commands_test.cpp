// The commands README.md, docs/ and the data READMEs give, run as written (`scripts/play` builds, then runs
// the built runner with the same options) from a checkout's root, on the default data folder as a new player
// has it and as a first run and ten play-ons leave it. Fixes the examples that passed only on a new folder,
// and the scripts whose folder only the README named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "tests/app/RunKestrane.h"

namespace {

std::string ReadText(const fs::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

std::vector<fs::path> Documents() {
    const fs::path src = KESTRANE_SOURCE_DIR;
    std::vector<fs::path> docs = {src / "README.md"};
    for (const char* folder : {"docs", "data"})
        for (const auto& entry : fs::recursive_directory_iterator(src / folder))
            if (entry.path().extension() == ".md") docs.push_back(entry.path());
    std::sort(docs.begin(), docs.end());
    return docs;
}

// Every `scripts/play ...` and `build/kestrane ...` a document quotes inline (fenced blocks hold the usage and
// the two commands' summary). A template naming a shipped script NAME stands for the rows of the scripts'
// table, which are here one by one.
std::vector<std::string> DocumentedCommands() {
    std::set<std::string> commands;
    const std::regex fence("```[^]*?```"), span("`([^`\n]+)`");
    for (const fs::path& doc : Documents()) {
        const std::string text = std::regex_replace(ReadText(doc), fence, "");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it) {
            const std::string command = (*it)[1];
            if ((command.rfind("scripts/play", 0) == 0 || command.rfind("build/kestrane ", 0) == 0) &&
                command.find("NAME") == std::string::npos)
                commands.insert(command);
        }
    }
    return {commands.begin(), commands.end()};
}

std::string NeedsOf(const fs::path& script) {
    const nlohmann::json doc = nlohmann::json::parse(ReadText(script), nullptr, false);
    return doc.is_object() ? doc.value("needs", "") : "";
}

// The command with its placeholders filled: DIR a folder of the case's, FILE the generic script.
std::string Filled(const std::string& command, const fs::path& dir) {
    const std::string filled = std::regex_replace(command, std::regex("\\bDIR\\b"), Quote(dir / "new-folder"));
    return std::regex_replace(filled, std::regex("\\bFILE\\b"), "data/scripts/clear_stage.json");
}

// The shipped script a command plays ("" for the built-in run).
std::string ScriptOf(const std::string& command) {
    std::smatch m;
    return std::regex_search(command, m, std::regex("--script (\\S+)")) ? m[1].str() : "";
}

// The default folder as a first run and ten play-ons leave it: made once for every case (ctest runs them as
// processes of their own, hence the lock) for the build at hand, and copied into each case's folder.
fs::path TenPlayOnsFolder(std::string& error) {
    const fs::path root = testsupport::TestRoot();
    fs::create_directories(root);
    long long stamp = 0;
    for (const char* built : {"kestrane", "data.stamp", "stages.stamp"}) {
        std::error_code ec;
        const auto t = fs::last_write_time(fs::path(KESTRANE_BUILD_DIR) / built, ec);
        if (!ec) stamp ^= static_cast<long long>(t.time_since_epoch().count());
    }
    const std::string prefix = "ten-play-ons-";
    const fs::path folder = root / (prefix + std::to_string(stamp));
    const int lock = ::open((root / "ten-play-ons.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        error = "cannot lock " + (root / "ten-play-ons.lock").string();
        if (lock >= 0) ::close(lock);
        return {};
    }
    if (!fs::exists(folder / "done")) {
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove_all(entry.path());
        for (int run = 0; run <= 10 && error.empty(); ++run) {
            const RunResult r = RunKestrane("--data-dir " + Quote(folder / "data"), folder / "runs");
            if (r.exitCode != 0) error = "run " + std::to_string(run) + " of the ten play-ons failed:\n" + r.output;
        }
        fs::remove_all(folder / "runs");
        if (error.empty()) std::ofstream(folder / "done") << "a first run and ten play-ons\n";
    }
    ::close(lock);
    return error.empty() ? folder / "data" : fs::path();
}

enum class Folder { New, TenPlayOns };

struct Ran {
    int exitCode = -1;
    std::string output;
};

// The command as a player types it in the checkout's root, the default folder being `dir`/xdg/kestrane; DIR
// holds a first run when the script asks for one.
Ran RunAsWritten(std::string command, Folder folder, const std::string& needs, const fs::path& dir) {
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "xdg");
    if (folder == Folder::TenPlayOns) {
        std::string error;
        const fs::path played = TenPlayOnsFolder(error);
        if (played.empty()) return {-1, error};
        fs::copy(played, dir / "xdg" / "kestrane", fs::copy_options::recursive);
    }
    // The checkout's content where the commands name it; what they write goes to `dir`.
    fs::create_directory_symlink(fs::path(KESTRANE_SOURCE_DIR) / "data", dir / "data");
    for (const char* launcher : {"scripts/play ", "build/kestrane "})
        if ((command + " ").rfind(launcher, 0) == 0) command = command.substr(std::min(command.size(), std::strlen(launcher)));
    command = Filled(command, dir);
    if (needs == "first run only") {
        const RunResult first = RunKestrane("--data-dir " + Quote(dir / "new-folder"), dir / "first-run");
        if (first.exitCode != 0) return {-1, "the first run in DIR failed:\n" + first.output};
    }
    const fs::path out = dir / "output.txt";
    const std::string shell = "cd " + Quote(dir) + " && env XDG_DATA_HOME=" + Quote(dir / "xdg") + " TMPDIR=" +
                              Quote(dir / "tmp") + " " KESTRANE_BUILD_DIR "/kestrane " + command + " > " + Quote(out) +
                              " 2>&1";
    const int status = std::system(shell.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "$ " + command + "\n" + ReadText(out)};
}

class DocumentedCommand : public ::testing::TestWithParam<std::string> {};

TEST_P(DocumentedCommand, DoesWhatItSaysOnANewFolderAndAfterTenPlayOns) {
    const std::string command = Filled(GetParam(), "DIR");
    const std::string script = ScriptOf(command);
    const std::string needs = script.empty() ? "" : NeedsOf(fs::path(KESTRANE_SOURCE_DIR) / script);
    if (!script.empty()) {
        ASSERT_FALSE(needs.empty()) << script << " states no \"needs\"";
    }
    // A command that names its folder leaves the default one alone: one run shows what it does.
    const bool ownFolder = command.find("--fresh") != std::string::npos || command.find("--data-dir") != std::string::npos;
    for (Folder folder : {Folder::New, Folder::TenPlayOns}) {
        const bool played = folder == Folder::TenPlayOns;
        if (played && ownFolder) continue;
        SCOPED_TRACE(played ? "the default folder after ten play-ons" : "a new default folder");
        const Ran ran = RunAsWritten(GetParam(), folder, needs, TempDir(played ? "played" : "new"));
        // A script made for the lobby a first run leaves refuses a new folder at once, as its README row says.
        if (needs == "first run" && !played) {
            EXPECT_EQ(ran.exitCode, 1) << ran.output;
            EXPECT_NE(ran.output.find("plays from the lobby a first run leaves"), std::string::npos) << ran.output;
            EXPECT_EQ(ran.output.find("Kestrane starts"), std::string::npos) << ran.output;
            continue;
        }
        EXPECT_EQ(ran.exitCode, 0) << ran.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentedCommand, ::testing::ValuesIn(DocumentedCommands()),
                         [](const auto& info) {
                             std::string name = std::to_string(info.index) + "_";
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The scripts' table and the scripts agree: a row for each, with the script's own "needs", and a command
// that gives a new-folder script its new folder.
TEST(DocumentedScripts, EveryScriptHasARowThatStatesItsNeeds) {
    const fs::path folder = fs::path(KESTRANE_SOURCE_DIR) / "data/scripts";
    const std::string table = ReadText(folder / "README.md");
    const std::regex row("\\| `([a-z0-9_]+\\.json)` \\| ([a-z ]+) \\| `([^`]+)` \\|");
    std::map<std::string, std::pair<std::string, std::string>> rows;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
        rows[(*it)[1]] = {(*it)[2], (*it)[3]};
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string needs = NeedsOf(entry.path());
        EXPECT_TRUE(needs == "first run" || needs == "first run only" || needs == "new folder" || needs == "any folder")
            << needs;
        ASSERT_TRUE(rows.count(name)) << "no row in data/scripts/README.md";
        const auto& [stated, command] = rows[name];
        EXPECT_EQ(stated, needs);
        EXPECT_EQ(ScriptOf(command), "data/scripts/" + name);
        EXPECT_EQ(command.find("--fresh") != std::string::npos, needs == "new folder") << command;
        EXPECT_EQ(command.find("--data-dir DIR") != std::string::npos, needs == "first run only") << command;
    }
}

}  // namespace
