/*
 * Sends each analytics event to the event log with identity values filtered out, and keeps the
 * unfiltered call in a list for reading back. The mutex guards only that list, so logging happens
 * before it is taken.
 */
#include "engine/platform/Analytics.h"

#include <cctype>

#include "engine/log/EventLog.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<Analytics::Call> g_calls;
}  // namespace

void Analytics::LogEvent(const std::string& event, nlohmann::ordered_json parameters) {
    // Into the events file (no readable line: a player does not see analytics), without identity values.
    nlohmann::json shown = nlohmann::json::object();
    // Parameters that are not an object are logged as an empty object but still recorded as given.
    if (parameters.is_object()) {
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            std::string upper;
            // Upper-casing makes the match ignore case: "userId" becomes "USERID" and is left out,
            // while "userIdCount" stays because the ending differs. The unsigned char cast is
            // needed because toupper is undefined for negative values.
            for (char c : it.key()) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto endsWith = [&upper](const char* tail) {
                const std::string t(tail);
                return upper.size() >= t.size() && upper.compare(upper.size() - t.size(), t.size(), t) == 0;
            };
            // Identity values: the player, the device and the session.
            if (endsWith("USERID") || endsWith("DEVICEID") || endsWith("SESSIONID") ||
                upper.find("NICK") != std::string::npos || upper.find("TOKEN") != std::string::npos)
                continue;
            shown[it.key()] = it.value();
        }
    }
    EventLog::Emit("analytics", {{"name", event}, {"parameters", shown}}, "");
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back({event, std::move(parameters)});
}

std::vector<Analytics::Call> Analytics::Calls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

void Analytics::Clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
}

}  // namespace engine
