/*
 * Turns a reported failure into a JSON array of strings and sends it as a query parameter of one
 * HTTP GET. Callers use the static SendLog, which finds the live component through g_instance;
 * BuildRecord then gathers the app, user and language details, and Send escapes and dispatches
 * them. The reply is ignored, so nothing here retries or tells the caller whether a report
 * arrived. A component's Awake must have run before reports can leave.
 */
#include "net/VelkErrorManager.h"

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"  // LocalizationLanguageOf
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/data/Json.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Clock.h"
#include "net/InstantDeviceID.h"

ENGINE_REGISTER_COMPONENT(VelkErrorManager)

namespace {
engine::Ref<VelkErrorManager> g_instance;
}

VelkErrorManager* VelkErrorManager::Instance() { return g_instance.Get(); }

void VelkErrorManager::Awake() {
    // The first component to wake settles the instance, preferring one on the object named
    // "VelkErrorManager" over itself; later ones leave it alone while it lives.
    if (!g_instance.Get()) {
        if (engine::GameObject* go = engine::GameObject::Find("VelkErrorManager")) {
            if (auto* self = go->GetComponent<VelkErrorManager>()) g_instance = engine::Ref<VelkErrorManager>(self);
        }
        if (!g_instance.Get()) g_instance = engine::Ref<VelkErrorManager>(this);
    }
}

void VelkErrorManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the component still in use.
    if (g_instance.Get() == this) g_instance.Reset();
}

std::string VelkErrorManager::TitleName(ErrorTitle title) {
    switch (title) {
        case ErrorTitle::LoginManager: return "LoginManager";
        case ErrorTitle::NetworkManager: return "NetworkManager";
        case ErrorTitle::AdmobManager: return "AdmobManager";
        case ErrorTitle::EasySave2: return "EasySave2";
        case ErrorTitle::None: break;
    }
    return "None";
}

void VelkErrorManager::SendLog(ErrorTitle errorTitle, const std::string& errorLog,
                               const std::optional<std::vector<std::string>>& errorHint) {
    VelkErrorManager* self = Instance();
    if (!self) {
        engine::Log::Warn("VelkErrorManager / SendLog / no reporter yet / " + errorLog);
        return;
    }
    // Standard exceptions stop here, so trouble while building or sending a report does not reach
    // code that is already handling a failure.
    try {
        self->Send(errorTitle, errorLog, errorHint.value_or(std::vector<std::string>{}));
    } catch (const std::exception&) {
        engine::Log::Error("VelkErrorManager / SendLog / Error / " + errorLog);
    }
}

std::vector<std::string> VelkErrorManager::BuildRecord(ErrorTitle errorTitle, const std::string& errorLog,
                                                       const std::vector<std::string>& hints) const {
    // The core and its parts are checked separately, so a report made with none of them still has
    // every entry: app id "0", an empty version, user "0", nickname "Guest" and a title such as
    // "0_LoginManager".
    MainCore* core = MainCore::Instance();
    const StaticSet* set = core ? core->staticSet : nullptr;
    InstantDeviceID* id = core ? core->instantDeviceID : nullptr;
    const int32_t appID = set ? set->AppID : 0;
    // The language the older localization store took from the device when it woke.
    const LocalizationDataManager* localization = core ? core->localizationDataManager : nullptr;
    const std::string language = localization && !localization->language.empty()
                                     ? localization->language
                                     : LocalizationLanguageOf(engine::Application::SystemLanguage());
    // The strings carry no keys, so position alone tells them apart. The hints take one entry
    // however many there are, as nested JSON text.
    return {
        std::to_string(appID),
        set ? set->AppVersion : std::string(),
        engine::Application::Platform(),
        std::to_string(id ? id->GetUniqueID() : 0),
        id ? id->GetNickName() : std::string("Guest"),
        std::to_string(appID) + "_" + TitleName(errorTitle),
        engine::json::Write(hints),
        errorLog,
        engine::Clock::UtcNow().ToString("MM/dd/yyyy HH:mm:ss"),
        language,
    };
}

void VelkErrorManager::Send(ErrorTitle errorTitle, const std::string& errorLog,
                            const std::vector<std::string>& hints) {
    const std::string record = engine::json::Write(BuildRecord(errorTitle, errorLog, hints));
    GameUtils::Log("Error SendLog = " + record);
    // Both values are escaped because a raw "&" or "#" in them would end the parameter early.
    const std::string url = engine::Settings::Get(kUrlSetting, kShippedUrl) + "?password=" +
                            engine::HttpClient::EscapeQueryValue(engine::Settings::Get(kPasswordSetting, kShippedPassword)) +
                            "&errorlog=" + engine::HttpClient::EscapeQueryValue(record);
    // Stored before the request starts, so the list also holds reports whose request fails.
    sent_.push_back(record);
    engine::HttpClient::Get(url, [](engine::HttpRequest&) {}, 30);
}
