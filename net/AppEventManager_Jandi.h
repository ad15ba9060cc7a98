#pragma once
// The team-chat copy of analytics events: one HTTP POST per event to the webhook address (a setting that
// holds the webhook's access token, so it is never logged). Nothing waits for the outcome: each post is a
// routine on this object that ends with one log line; no retry, no queue.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/time/Routine.h"

// Title -> value (text, integer, boolean or floating), in the order added.
using TeamChatLines = std::vector<std::pair<std::string, nlohmann::json>>;

struct JandiConnectInfo {
    std::string description;
    std::string title;
    JandiConnectInfo(std::string title_, std::string description_)
        : description(std::move(description_)), title(std::move(title_)) {}
};

struct JandiAppEvent {
    std::string body;
    std::string connectColor = "#FAC11B";
    std::vector<JandiConnectInfo> connectInfo;
    // Compact JSON, members in this order.
    std::string ToJson() const;
};

class AppEventManager_Jandi : public engine::Component {
public:
    static constexpr const char* kWebhookSetting = "analytics.teamChatWebhookUrl";

    static JandiAppEvent MakeMessage(const std::string& eventName, const TeamChatLines& eventList);
    engine::Routine SendAppEventToJandi_Coroutine(std::string eventName, TeamChatLines eventList);
    void SendAppEventToJandi(const std::string& eventName, const TeamChatLines& eventList);
    // The analytics sender's operation under this name; nothing calls it.
    void LogEvent(const std::string& eventName, nlohmann::ordered_json parameters);
};
