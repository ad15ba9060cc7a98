#pragma once
// The analytics sender: the one way to the phone's analytics service. It appends the eleven common
// parameters of the player and the build to every event; off the phone platforms nothing is sent.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"

class AppEventManager_Firebase : public engine::Component {
public:
    // The analytics service's standard login event.
    static constexpr const char* kLoginEvent = "login";

    // `parameters`: name -> text, integer or floating value, in the order sent; the common ones follow.
    void LogEvent(const std::string& eventName,
                  nlohmann::ordered_json parameters = nlohmann::ordered_json::object()) {
        Send(eventName, std::move(parameters));
    }
    // The sender keeps no state: a core without its component sends the same way.
    static void Send(const std::string& eventName, nlohmann::ordered_json parameters);
    // The common parameters as they are now, in their order.
    static nlohmann::ordered_json CommonParameters();

    // The login event, once per process.
    void Start() override;
};

// A social-network app-event sender that nothing calls.
class AppEventManager_Facebook : public engine::Component {
public:
    void LogEvent(const std::string& logEvent, const nlohmann::ordered_json& parameters, float valueToSum = 0);
};
