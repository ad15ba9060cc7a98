#include "engine/platform/Analytics.h"

#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<Analytics::Call> g_calls;
}  // namespace

void Analytics::LogEvent(const std::string& event, nlohmann::ordered_json parameters) {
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
