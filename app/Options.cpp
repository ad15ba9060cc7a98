#include "app/Options.h"

#include <cctype>
#include <map>

namespace {
bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string RunnerUsage() {
    return "usage: kestrane [--data-dir DIR] [--frames N | --seconds S] [--scene NAME | --mission NAME] [--events FILE]\n"
           "                [--settings FILE] [--script FILE] [--language LANG] [--grant KIND=AMOUNT] [--quiet]\n"
           "                [--rooms HOST:PORT]\n";
}

bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            dst = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--mission") {
            if (!value(out.mission)) return false;
        } else if (a == "--events") {
            if (!value(out.eventsFile)) return false;
        } else if (a == "--settings") {
            if (!value(out.settingsFile)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--grant") {
            if (!value(v)) return false;
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == v.size()) {
                error = "--grant needs kind=amount, got '" + v + "'";
                return false;
            }
            out.grants.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--rooms") {
            if (!value(out.roomsAddress)) return false;
        } else if (a == "--language") {
            if (!value(out.language)) return false;
        } else if (a == "--frames" || a == "--seconds") {
            if (!value(v)) return false;
            double n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                error = a + " needs a non-negative number, got '" + v + "'";
                return false;
            }
            if (a == "--frames")
                out.frames = static_cast<long long>(n);
            else
                out.seconds = n;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (out.frames && out.seconds) {
        error = "--frames and --seconds cannot be given together";
        return false;
    }
    return true;
}

std::string LanguageName(const std::string& codeOrName) {
    static const std::map<std::string, std::string> codes = {
        {"ko", "Korean"}, {"en", "English"},  {"ja", "Japanese"}, {"zh", "Chinese"},
        {"fr", "French"}, {"de", "German"},   {"es", "Spanish"},  {"it", "Italian"},
        {"ru", "Russian"}, {"pt", "Portuguese"}};
    if (codeOrName.empty()) return "English";
    std::string lower;
    for (char c : codeOrName) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = codes.find(lower);
    if (it != codes.end()) return it->second;
    std::string name = lower;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
