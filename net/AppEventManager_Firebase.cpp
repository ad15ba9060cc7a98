/*
 * Completes each event with the common player and build parameters and hands it to the platform's
 * analytics. Send is static and gathers the common values afresh from the components MainCore
 * points to, so a changed user id or session shows in the next event. Start sends the login event
 * along the same path, guarded by a mark kept per world and not in the component.
 */
#include "net/AppEventManager_Firebase.h"

#include <exception>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/core/Application.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PerWorld.h"
#include "net/InstantDeviceID.h"
#include "net/SessionManager.h"

ENGINE_REGISTER_COMPONENT(AppEventManager_Firebase)
ENGINE_REGISTER_COMPONENT(AppEventManager_Facebook)

nlohmann::ordered_json AppEventManager_Firebase::CommonParameters() {
    // A missing core or component gives 0 or empty text and never drops a key, so the set of keys
    // is the same for each event.
    MainCore* core = MainCore::Instance();
    InstantDeviceID* id = core ? core->instantDeviceID : nullptr;
    SessionManager* session = core ? core->sessionManager : nullptr;
    StaticSet* build = core ? core->staticSet : nullptr;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    p["Orvane_UserID"] = static_cast<int64_t>(id ? id->GetUniqueID() : 0);
    p["Orvane_ServerID"] = int64_t{0};
    p["Orvane_AppID"] = static_cast<int64_t>(build ? build->AppID : 0);
    p["Orvane_DeviceID"] = id ? id->GetDeviceID() : std::string();
    p["Orvane_RealDeviceID"] = id ? id->GetRealDeviceID() : std::string();
    p["Orvane_SessionID"] = session ? session->GetSessionID() : std::string();
    p["Orvane_SessionType"] = session ? session->GetSessionType() : std::string();
    p["Orvane_Platform"] = engine::Application::Platform();
    p["Orvane_AppVersion"] = build ? build->AppVersion : std::string();
    p["Orvane_AppVersionCode"] = static_cast<int64_t>(build ? build->AppVersionCode : 0);
    // The key is spelled so in the analytics data.
    p["Orvane_Laguage"] =
        core && core->localizationDataManager_v2 ? core->localizationDataManager_v2->LanguageName() : std::string();
    return p;
}

void AppEventManager_Firebase::Send(const std::string& eventName, nlohmann::ordered_json parameters) {
    if (!engine::Application::IsMobilePlatform()) return;
    try {
        // An array or plain value would throw when indexed by key below; it is replaced by an
        // empty object, and the event still goes out with the common parameters.
        if (!parameters.is_object()) parameters = nlohmann::ordered_json::object();
        const nlohmann::ordered_json common = CommonParameters();
        // A new key is appended after the caller's own. A key the caller already used keeps its
        // place but takes the common value.
        for (auto it = common.begin(); it != common.end(); ++it) parameters[it.key()] = *it;
        engine::Analytics::LogEvent(eventName, std::move(parameters));
    } catch (const std::exception& e) {
        // The event is lost, but the exception stops here and the caller carries on.
        GameUtils::Log(std::string("AppEventManager_Firebase / ") + e.what());
    }
}

namespace {
// Once per process; a new world (the tests' fresh launch) counts as a new process.
struct LoginMark {
    bool sent = false;
};
bool& LoginSent() { return engine::PerWorld<LoginMark>().sent; }
}  // namespace

void AppEventManager_Firebase::Start() {
    if (LoginSent()) return;
    // Marked before sending, so a login event that fails or is skipped off the phone platforms is
    // not tried again.
    LoginSent() = true;
    LogEvent(kLoginEvent);
}

void AppEventManager_Facebook::LogEvent(const std::string&, const nlohmann::ordered_json&, float) {}
