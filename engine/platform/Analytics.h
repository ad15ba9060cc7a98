#pragma once
// The analytics service: named events with parameters. Headless: every call is recorded for tests and
// the runner to read back.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Analytics {
public:
    struct Call {
        std::string event;
        nlohmann::ordered_json parameters;  // name -> text, integer or floating value
    };
    static void LogEvent(const std::string& event, nlohmann::ordered_json parameters = nlohmann::ordered_json::object());
    static std::vector<Call> Calls();
    static void Clear();
};

}  // namespace engine
