/*
 * Turns an event name and its title-value lines into a JSON message and posts it to the webhook
 * address from the settings. SendAppEventToJandi starts a routine that builds the message through
 * MakeMessage and ToJson, sends it, polls until the request is done and logs the outcome. LogEvent
 * takes none of these steps and passes its event straight to the analytics sender.
 */
#include "net/AppEventManager_Jandi.h"

#include <cmath>
#include <sstream>

#include "core/GameUtils.h"
#include "engine/config/Settings.h"
#include "engine/http/HttpClient.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "net/AppEventManager_Firebase.h"

ENGINE_REGISTER_COMPONENT(AppEventManager_Jandi)

namespace {
// Numbers in their plain decimal form, booleans "True" or "False".
std::string Describe(const nlohmann::json& v) {
    // Returned as it stands, since dump() would put quotes around it and escape characters.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        std::ostringstream out;
        out.precision(15);
        // Whole values print without an exponent or fraction: 3.0 gives "3", while 2.5 takes the
        // other branch and gives "2.5". The bound keeps the cast within 64-bit range; infinity and
        // NaN fail the test and go to the stream.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            out << static_cast<int64_t>(d);
        else
            out << d;
        return out.str();
    }
    // Null becomes empty text; an array or object becomes compact JSON.
    return v.is_null() ? "" : v.dump();
}
}  // namespace

std::string JandiAppEvent::ToJson() const {
    nlohmann::ordered_json doc;
    doc["body"] = body;
    doc["connectColor"] = connectColor;
    // Made an array before the loop, so an event without lines still writes [] and not a missing
    // member.
    doc["connectInfo"] = nlohmann::ordered_json::array();
    for (const auto& info : connectInfo)
        doc["connectInfo"].push_back({{"description", info.description}, {"title", info.title}});
    return doc.dump();
}

JandiAppEvent AppEventManager_Jandi::MakeMessage(const std::string& eventName, const TeamChatLines& eventList) {
    JandiAppEvent message;
    message.body = eventName;
    // The constructor takes the title first although the struct declares the description first.
    // Both are strings, so swapped arguments would compile and mix up the message.
    for (const auto& [title, value] : eventList) message.connectInfo.emplace_back(title, Describe(value));
    return message;
}

// Name and lines are taken by value because the routine outlives the call: the name is still read
// after the waits, when a reference to the caller's string could dangle.
engine::Routine AppEventManager_Jandi::SendAppEventToJandi_Coroutine(std::string eventName, TeamChatLines eventList) {
    const std::string url = engine::Settings::Get(kWebhookSetting, "");
    const std::string body = MakeMessage(eventName, eventList).ToJson();
    // Without an address the routine ends here: no request is made and no "webhook_posted" event
    // is emitted.
    if (url.empty()) {
        GameUtils::Log("[Jandi] Request Finished with Error! no webhook address is set");
        co_return;
    }
    auto request = engine::HttpRequest::Create("POST", url);
    request->AddHeader("Accept", "application/vnd.tosslab.jandi-v2+json");
    request->AddHeader("Content-Type", "application/json");
    request->SetBody(body);
    request->SetTimeout(engine::Settings::GetInt("analytics.teamChatTimeoutSeconds", 30));
    request->Send();
    while (!request->IsDone()) co_await engine::WaitSeconds(0.1);

    // Finished means only that an answer came back; the status code decides between success and a
    // server error, so an answer of 500 lands in the first case and not under Error.
    switch (request->State()) {
        case engine::HttpState::Finished:
            if (request->IsSuccessStatus())
                GameUtils::Log("[Jandi] Send Success to Jandi");
            else
                GameUtils::Log("[Jandi] Request finished Successfully, but the server sent an error. Status Code: " +
                               std::to_string(request->StatusCode()) + "-" + request->StatusMessage() +
                               " Message: " + request->Text());
            break;
        case engine::HttpState::Error:
            // The failure's message, a line break and its stack trace; a transfer error carries no trace.
            GameUtils::Log("[Jandi] Request Finished with Error! " +
                           (request->ErrorText().empty() ? std::string("No Exception") : request->ErrorText() + "\n"));
            break;
        case engine::HttpState::Aborted: GameUtils::Log("[Jandi] Request Aborted!"); break;
        case engine::HttpState::ConnectionTimedOut: GameUtils::Log("[Jandi] Connection Timed Out!"); break;
        case engine::HttpState::TimedOut: GameUtils::Log("[Jandi] Processing the request Timed Out!"); break;
        default: break;
    }
    // The address holds the access token: the event names the message and the status only.
    engine::EventLog::Emit("webhook_posted",
                           {{"body", body}, {"status", request->StatusCode()},
                            {"state", engine::ToString(request->State())}},
                           "team chat copy of " + eventName + ": " + std::to_string(request->StatusCode()));
}

void AppEventManager_Jandi::SendAppEventToJandi(const std::string& eventName, const TeamChatLines& eventList) {
    StartRoutine(SendAppEventToJandi_Coroutine(eventName, eventList));
}

void AppEventManager_Jandi::LogEvent(const std::string& eventName, nlohmann::ordered_json parameters) {
    AppEventManager_Firebase::Send(eventName, std::move(parameters));
}
