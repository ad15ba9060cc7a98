/*
 * Turns the runner's command line into RunnerOptions and writes its usage and help texts. One
 * option table drives the parser and both texts, so an option is added in one place.
 * ParseRunnerOptions works on the arguments, CheckRunnerOptionTargets then looks on disk for the
 * script and the mission, and CheckSettingTypes drops wrongly typed values from engine::Settings,
 * so it has an effect only once they are loaded. Option errors come back as false with a text,
 * setting errors as a list of warnings; nothing is printed here.
 */
#include "BuildPaths.h"  // KESTRANE_BUILD_DIR
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "devtools/RunnerGrants.h"
#include "engine/config/Settings.h"

namespace {
// The whole text as a number; nothing before or after it.
bool ParseNumber(const std::string& text, double& out) {
    // strtod skips leading white space by itself, so " 5" would pass without this test.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // For "5x" the end stops at the x and the text is refused. strtod also reads "inf" and "nan",
    // so callers that need a finite number must check for it.
    return end == text.c_str() + text.size();
}

bool SetText(std::string& field, const std::string& value) {
    field = value;
    return true;
}

bool SetFrames(RunnerOptions& o, const std::string& v, std::string& error) {
    long long n = -1;
    // from_chars takes neither a leading space nor a plus sign, and reports a number too large for
    // the type through ec. The comparison of end with the text's end refuses "30x".
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > kRunnerMaxFrames) {
        error = "--frames needs a whole number of frames from 0 to " + std::to_string(kRunnerMaxFrames) + ", got '" +
                v + "'";
        return false;
    }
    o.frames = n;
    return true;
}

bool SetSeconds(RunnerOptions& o, const std::string& v, std::string& error) {
    // The frame limit expressed in seconds, so neither option allows a longer run than the other.
    // At 30 frames a second, 900 frames are 30 s.
    constexpr double kMaxSeconds = static_cast<double>(kRunnerMaxFrames) / kRunnerFrameRate;
    double s = 0;
    if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds) {
        error = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                ", got '" + v + "'";
        return false;
    }
    o.seconds = s;
    return true;
}

bool AddGrant(RunnerOptions& o, const std::string& v, std::string& error) {
    // The first equals sign splits the text, so the amount may contain more of them. "coins=100"
    // gives "coins" and "100"; "=100" and "coins=" are refused because one side is empty.
    const auto eq = v.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
        error = "--grant needs kind=amount, got '" + v + "'";
        return false;
    }
    std::string kind = v.substr(0, eq), amount = v.substr(eq + 1), why;
    if (!CheckGrantForChecks(kind, amount, &why)) {
        error = "--grant " + v + ": " + why;
        return false;
    }
    // A grant is stored only after the check has passed. Repeating the option adds entries in the
    // order given instead of replacing the earlier one.
    o.grants.emplace_back(std::move(kind), std::move(amount));
    return true;
}

// "  name   what it does", the text wrapped at 110 columns under its own start.
std::string HelpLine(const std::string& name, size_t width, const std::string& help) {
    constexpr size_t kWidth = 110;
    std::string head = "  " + name;
    // The text starts at column width + 4, or two spaces after a name too long for that. With
    // width 20, "--quiet" is padded to 24 characters, while a name of 30 gets 34. The target
    // exceeds the present size, so resize cannot cut the name.
    head.resize(std::max(head.size() + 2, width + 4), ' ');
    const std::string indent(head.size(), ' ');
    std::string out = head, word;
    size_t column = head.size();
    bool lineStart = true;
    auto flush = [&] {
        // Nothing is written for an empty word, so a run of spaces in the help shrinks to one.
        if (word.empty()) return;
        // The 1 is the space before the word. At column 100 a word of 9 characters still fits the
        // 110, one of 10 wraps. At a line start the test is skipped, so a word longer than the
        // line stays whole instead of looping onto new lines.
        if (!lineStart && column + 1 + word.size() > kWidth) {
            out += "\n" + indent;
            column = indent.size();
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
        word.clear();
    };
    for (char c : help) {
        if (c == ' ') flush();
        else word += c;
    }
    // The last word has no space after it and would be lost without this call.
    flush();
    return out + "\n";
}
}  // namespace

// A null second member marks a flag: the parser then takes no argument for it, and the texts show
// none. A flag's function returns the value of its assignment, true, and so reports success. The
// table is built once and kept, so pointers to its entries stay valid.
const std::vector<RunnerOption>& RunnerOptionTable() {
    static const std::vector<RunnerOption> table = {
        {"--data-dir", "DIR", "the data folder (default: $XDG_DATA_HOME/kestrane, else ~/.local/share/kestrane)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.dataDir, v); }},
        {"--fresh", nullptr, "play in a new temporary folder (under $TMPDIR), removed when the run ends",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.fresh = true; }},
        {"--keep", nullptr, "with --fresh: keep the temporary folder and print where it is",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.keep = true; }},
        {"--frames", "N", "stop after N frames at 30 fps of simulated time, or when the script or the built-in run ends first (default: at its end, at most 1800 s of simulated time; a --scene or --mission without a --script: 10 s)", SetFrames},
        {"--seconds", "S", "step S simulated seconds (default: as --frames)", SetSeconds},
        {"--scene", "NAME", "the first scene (default: 00_BlankLoader, the boot)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.scene, v); }},
        {"--mission", "NAME", "load a mission scene directly, for checks (no title, no lobby)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.mission, v); }},
        {"--script", "FILE", "play a script of taps, drags and waits (see app/Script.h; default: the built-in run)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.script, v); }},
        {"--events", "FILE", "also write every event as JSON Lines to FILE",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.eventsFile, v); }},
        {"--settings", "FILE", "read settings from a JSON object file (keys below)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.settingsFile, v); }},
        {"--language", "LANG", "the device language, a code (ko) or a name (Korean) (default: English)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.language, v); }},
        {"--grant", "KIND=AMOUNT", "add currency once the stores are up, for checks (coins, diamonds or battlecoins); "
         "weapon=KEY owns and selects that weapon",
         AddGrant},
        {"--rooms", "HOST:PORT", "the room service of the matches (default: the relay of the runner's own devserver)",
         [](RunnerOptions& o, const std::string& v, std::string&) { return SetText(o.roomsAddress, v); }},
        {"--dev", nullptr, "a development build: scripts may run developer actions and set developer properties",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.dev = true; }},
        {"--quiet", nullptr, "print nothing on stdout (errors still go to stderr)",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.quiet = true; }},
        {"--verbose", nullptr,
         "print the lines a maintainer reads too: requests and replies, bundles loaded, view angles and zoom, "
         "effect keys, ads loaded, waves, notices scheduled, stage objects by name (the events file has them "
         "always)",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.verbose = true; }},
        {"--help", nullptr, "print this help",
         [](RunnerOptions& o, const std::string&, std::string&) { return o.help = true; }},
    };
    return table;
}

// These entries feed the help only. A key whose value is not a text also needs a line in
// kTypedSettings, with the same default, or its type goes unchecked.
const std::vector<RunnerSettingKey>& RunnerSettingKeys() {
    static const std::vector<RunnerSettingKey> keys = {
        {"net.protocolUrl", "the game server's address (default: the devserver the runner starts)"},
        {"net.timeUrl", "the time server's address (default: the devserver the runner starts)"},
        {"net.errorLogUrl", "the error-log endpoint (default: the devserver the runner starts)"},
        {"net.errorLogPassword", "the error-log endpoint's password"},
        {"net.cipherKey", "the wire envelope's key, 32 hex digits"},
        {"net.requestTimeoutSeconds", "seconds before a request times out (default: 30)"},
        {"content.serverUrl", "the content server's address (default: the devserver the runner starts)"},
        {"content.cipherPassword", "the bundle cipher's password"},
        {"content.cipherSalt", "the bundle cipher's salt"},
        {"content.startTableBundles", "also download the balance and localization table bundles at start, which then replace the shipped tables (default: false)"},
        {"content.bundleBudgetMB", "megabytes the loaded content bundles may expand to together (default: 16)"},
        {"core.storeUrl", "the store page the game links to"},
        {"settings.supportMail", "the address of the settings screen's support mail"},
        {"title.storeLink", "the store link of the update dialog"},
        {"title.tosLinkKr", "the terms of service link (Korean)"},
        {"title.ppLinkKr", "the privacy policy link (Korean)"},
        {"device.uniqueIdentifier", "the device id the game reports"},
        {"rooms.address", "the room service, HOST:PORT (default: the relay of the devserver the runner starts)"},
        {"analytics.teamChatCopy", "send a copy of each analytics event to the team chat (default: false)"},
        {"analytics.teamChatWebhookUrl", "the team chat's webhook address (secret: it holds the access token)"},
        {"analytics.teamChatTimeoutSeconds", "seconds before a team-chat post times out (default: 30)"},
        {"achievements.leaderboard", "the game service's leaderboard id (default: Leaderboard_001)"},
        {"attribution.appId", "the attribution service's app id"},
        {"attribution.devKey", "the attribution service's key (secret)"},
        {"links.chatInvite", "the community chat's invitation link"},
        {"links.chatInviteKorean", "the community chat's invitation link for Korean players"},
        {"links.socialPage", "the game's social-network page"},
        {"links.communityPage", "the community page the developer options open"},
        {"links.socialPageId", "the social network's page id of the game (its app link)"},
        {"tools.dataServerUrl", "the table build tool's data server (default: the devserver the runner starts)"},
        {"tools.tableOutputFolder", "where the table build tool writes the table assets (default: TableBuild in the data folder)"},
        {"tools.tableTimeoutSeconds", "seconds before a table download times out (default: 60)"},
        {"random.seed", "fixes every random draw, for tests and replays (default: drawn from the clock once a "
                        "launch; the run's first line names it)"},
        {"runner.devserver", "start a devserver on loopback for every server address the settings leave unset (default: true)"},
        {"runner.contentRoot", "the folder the devserver serves bundles from (default: the build's)"},
        {"runner.spoilReplies", "the runner's devserver answers the next N protocol requests with no Base64 (default: 0)"},
        {"runner.failReplies", "the runner's devserver answers the next N protocol requests with status 500 (default: 0)"},
        {"runner.damageBundles", "bundles the runner's devserver serves damaged, NAME[:N],... (N times, default 1)"},
    };
    return keys;
}

namespace {
enum class SettingType { Boolean, Whole, Seed };
// `fallback` is just wording for the warning. Changing it does not change what the game uses, so
// it has to follow the code that reads the key.
struct TypedSetting {
    const char* key;
    SettingType type;
    long long least;       // Whole: the smallest value taken
    const char* fallback;  // what the game uses without the key
};
// The keys whose values are not texts. The fallbacks are the defaults the game reads them with.
const TypedSetting kTypedSettings[] = {
    {"net.requestTimeoutSeconds", SettingType::Whole, 1, "30"},
    {"content.startTableBundles", SettingType::Boolean, 0, "false"},
    {"content.bundleBudgetMB", SettingType::Whole, 1, "16"},
    {"analytics.teamChatCopy", SettingType::Boolean, 0, "false"},
    {"analytics.teamChatTimeoutSeconds", SettingType::Whole, 1, "30"},
    {"tools.tableTimeoutSeconds", SettingType::Whole, 1, "60"},
    {"random.seed", SettingType::Seed, 0, "the clock's time as the seed"},
    {"runner.devserver", SettingType::Boolean, 0, "true"},
    {"runner.spoilReplies", SettingType::Whole, 0, "0"},
    {"runner.failReplies", SettingType::Whole, 0, "0"},
};

// Takes a JSON integer or a text that is wholly one: 30 and "30" pass, while 30.0, "30s" and an
// empty text give nullopt.
std::optional<long long> WholeNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<long long>();
    if (!v.is_string()) return std::nullopt;
    const std::string text = v.get<std::string>();
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

bool Fits(const TypedSetting& t, const nlohmann::json& v) {
    switch (t.type) {
        case SettingType::Boolean:
            // Only the two exact words pass as text; "True", "yes" and the number 1 do not.
            return v.is_boolean() || (v.is_string() && (v == "true" || v == "false"));
        case SettingType::Whole: {
            const auto n = WholeNumber(v);
            return n && *n >= t.least;
        }
        case SettingType::Seed: {
            // As the draws read it: any whole number of 64 bits, also in hex (0x...).
            if (v.is_number_integer()) return true;
            if (!v.is_string()) return false;
            const std::string text = v.get<std::string>();
            try {
                size_t used = 0;
                // Base 0 lets the prefix choose: "0x1F" is 31 and "010" is octal 8. Text without
                // digits, or a value beyond 64 bits, throws and ends in the catch below.
                std::stoull(text, &used, 0);
                // `used` shows up trailing characters. Leading white space is skipped by stoull
                // and counted as used, so the first character needs its own test.
                return used == text.size() && !text.empty() && !std::isspace(static_cast<unsigned char>(text[0]));
            } catch (...) {
                return false;
            }
        }
    }
    return false;
}

std::string TypeName(const TypedSetting& t) {
    switch (t.type) {
        case SettingType::Boolean: return "a boolean (true or false)";
        case SettingType::Whole: return "a whole number of " + std::to_string(t.least) + " or more";
        case SettingType::Seed: return "a whole number";
    }
    return "";
}
}  // namespace

std::vector<std::string> CheckSettingTypes(const std::string& json) {
    std::vector<std::string> warnings;
    // With exceptions off, malformed text gives a discarded value, which is no object; the result
    // is then an empty list, so a syntax error has to be reported elsewhere.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return warnings;
    for (const TypedSetting& t : kTypedSettings) {
        auto it = doc.find(t.key);
        if (it == doc.end() || Fits(t, *it)) continue;
        // With the key erased, the game's read falls back to its default. The iterator points into
        // `doc`, a separate copy, so the value can still be quoted below. A
        // "content.bundleBudgetMB" of 0 is under its least value of 1: it is erased, and the
        // warning names 16 as what the game uses.
        engine::Settings::Erase(t.key);
        warnings.push_back(std::string("the setting '") + t.key + "' takes " + TypeName(t) + ", not " + it->dump() +
                           "; the game uses " + t.fallback);
    }
    return warnings;
}

// Prefers the data folder beside the running program, found through Linux's /proc link, and
// accepts it only if it holds a scenes folder. Otherwise, or when the link cannot be read, the
// build folder's data is used. The error codes keep these lookups from throwing.
std::string RunnerDataRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "data";
        if (fs::is_directory(beside / "scenes", ec)) return beside.string();
    }
    return std::string(KESTRANE_BUILD_DIR) + "/data";
}

namespace {
// "a, b, c" wrapped under the help's indent.
std::string NameList(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    // An empty set most likely means a wrong data root, so the text names the folder that was
    // searched.
    return text.empty() ? std::string("none found in ") + RunnerDataRoot() : text;
}

std::set<std::string> MissionNames() {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(RunnerDataRoot() + "/scenes", ec)) {
        const std::string stem = e.path().stem().string();
        // rfind with position 0 tests only the start of the name: "Mission_A.json" is listed as
        // "Mission_A", "Lobby.json" is not.
        if (e.path().extension() == ".json" && stem.rfind("Mission_", 0) == 0) names.insert(stem);
    }
    return names;
}

std::set<std::string> WeaponKeys() {
    std::set<std::string> keys;
    for (const char* table : {"Weapons.json", "ArmoryWeapons.json"}) {
        std::ifstream in(RunnerDataRoot() + "/tables/balance/" + table);
        // A table that is absent or malformed parses to a discarded value and adds no keys; the
        // other one still counts. A key in both appears once.
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object())
            for (auto it = doc.begin(); it != doc.end(); ++it) keys.insert(it.key());
    }
    return keys;
}
}  // namespace

std::string RunnerUsage() {
    constexpr size_t kWidth = 100;
    std::string text, line = "usage: kestrane";
    for (const RunnerOption& o : RunnerOptionTable()) {
        const std::string item = std::string(" [") + o.name + (o.value ? std::string(" ") + o.value : "") + "]";
        // An option and its value move to the next line together, so the brackets are not split.
        if (line.size() + item.size() > kWidth) {
            text += line + "\n";
            // As wide as "usage: kestrane", so the items of each line start in the same column.
            line = "               ";
        }
        line += item;
    }
    return text + line + "\n";
}

std::string RunnerHelp(const RunnerOptions& given) {
    std::string text = "kestrane: runs the game headless, prints what a player would see.\n\n" + RunnerUsage() +
                       "\noptions:\n";
    for (const RunnerOption& o : RunnerOptionTable())
        text += HelpLine(std::string(o.name) + (o.value ? std::string(" ") + o.value : ""), 20, o.help);
    // --fresh goes before a given folder, and that before the default. `given` affects nothing
    // else in the help.
    const std::string dir = given.fresh ? "a new temporary folder under $TMPDIR (--fresh)"
                            : !given.dataDir.empty() ? given.dataDir
                                                     : DefaultDataDir();
    text += "\nThe data folder of these options: " + (dir.empty() ? std::string("none (set XDG_DATA_HOME or HOME)") : dir) + "\n";
    text += "\nWith no --script, --scene or --mission, the built-in run plays: on a data folder with no cleared\n"
            "stage the first run (a guest sign-in, the lobby, the three opening stages, back to the lobby); on one\n"
            "with progress the signed-in title, the lobby and the next uncleared stage (the last one again once\n"
            "every stage is cleared). When the equipped weapon falls short of that stage and the armory cannot\n"
            "mend it with the player's currency, it plays a stage it can clear instead (the next special\n"
            "operation, else the last cleared stage) and says why; with too little energy it ends, saying when\n"
            "the next unit comes. --frames or --seconds bound the run: it plays until it ends or the bound comes.\n";
    text += "\nmissions for --mission:\n" + HelpLine("", 0, NameList(MissionNames()));
    text += "\nweapon keys for --grant weapon=:\n" + HelpLine("", 0, NameList(WeaponKeys()));
    text += "\nsettings keys (--settings FILE, a JSON object):\n";
    for (const RunnerSettingKey& k : RunnerSettingKeys()) {
        // A key whose help already says it is a secret is not marked twice.
        const std::string help = k.help;
        // The open bracket without its end matches both "(secret)" and a longer remark such as
        // "(secret: it holds the access token)".
        const bool marked = help.find("(secret") != std::string::npos;
        text += HelpLine(k.key, 32, help + (engine::Settings::IsSecretKey(k.key) && !marked ? " (secret)" : ""));
    }
    text += "\nexit codes:\n"
            "  0  done\n"
            "  1  the script or the game failed\n"
            "  2  bad options (also a --grant the game's tables do not hold, found once they are in)\n"
            "  130  stopped by Ctrl-C (SIGINT), after the stores wrote what they hold\n"
            "  143  stopped by a termination request (SIGTERM), the same way\n";
    return text;
}

// Meant for options that have been parsed: it asks whether the named things exist, which the
// parser does not. An option left empty is not checked.
bool CheckRunnerOptionTargets(const RunnerOptions& options, std::string& error) {
    if (!options.script.empty()) {
        // Opening is the whole test; the contents are not read here, and the stream closes at the
        // end of the block.
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            // Saved first, because building the message may itself change errno.
            const int why = errno;
            error = "--script: cannot read '" + options.script + "': " + std::strerror(why);
            return false;
        }
    }
    if (!options.mission.empty()) {
        const std::set<std::string> missions = MissionNames();
        if (!missions.count(options.mission)) {
            error = "--mission: '" + options.mission + "' is no mission; missions for --mission:\n" +
                    HelpLine("", 0, NameList(missions));
            // HelpLine ends its text with a line break, which the other error texts here do not
            // have.
            if (!error.empty() && error.back() == '\n') error.pop_back();
            return false;
        }
    }
    return true;
}

// Applies the arguments from left to right, so a repeated text option keeps its last value. On
// failure `out` may already hold the options before the bad one and should not be used.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    const auto& table = RunnerOptionTable();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The short form is not in the table, so it is translated before the search; messages
        // still quote what was typed.
        const std::string name = a == "-h" ? "--help" : a;
        const RunnerOption* option = nullptr;
        for (const RunnerOption& o : table)
            if (name == o.name) option = &o;
        if (!option) {
            error = "unknown option '" + a + "'";
            return false;
        }
        std::string value;
        if (option->value) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value (" + option->value + ")";
                return false;
            }
            // The next argument is taken as it is, even one that looks like an option: "--script
            // --quiet" reads "--quiet" as the file name. The increment keeps the loop from seeing
            // it again.
            value = args[++i];
        }
        if (!option->apply(out, value, error)) return false;
    }
    // The combinations are checked after the loop, so the order in which the options were given
    // does not matter.
    if (out.frames && out.seconds) {
        error = "--frames and --seconds cannot be given together";
        return false;
    }
    if (out.fresh && !out.dataDir.empty()) {
        error = "--fresh and --data-dir cannot be given together";
        return false;
    }
    if (out.keep && !out.fresh) {
        error = "--keep only applies with --fresh";
        return false;
    }
    return true;
}

// An empty result means that neither variable holds an absolute path; RunnerHelp then says that
// there is no folder. A HOME of /home/u gives /home/u/.local/share/kestrane.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kestrane";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/kestrane";
    return {};
}

namespace {
const std::map<std::string, std::string>& LanguageCodes() {
    static const std::map<std::string, std::string> codes = {
        {"ko", "Korean"}, {"en", "English"},  {"ja", "Japanese"}, {"zh", "Chinese"},
        {"fr", "French"}, {"de", "German"},   {"es", "Spanish"},  {"it", "Italian"},
        {"ru", "Russian"}, {"pt", "Portuguese"}};
    return codes;
}
}  // namespace

// Compares names after LanguageName has evened out the spelling, so "ko", "KO" and "korean" are
// all known. An empty text counts as English and is known too; "xx" becomes "Xx" and is not.
bool IsKnownLanguage(const std::string& codeOrName) {
    const std::string name = LanguageName(codeOrName);
    for (const auto& [code, known] : LanguageCodes())
        if (known == name) return true;
    return false;
}

// Does not reject anything: a text that is no listed code comes back with a capital first letter
// and the rest small, "klingon" as "Klingon". Callers that need a real language ask
// IsKnownLanguage.
std::string LanguageName(const std::string& codeOrName) {
    const auto& codes = LanguageCodes();
    if (codeOrName.empty()) return "English";
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can have.
    for (char c : codeOrName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = codes.find(lower);
    if (it != codes.end()) return it->second;
    std::string name = lower;
    // The first character exists, since an empty text returned above.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
