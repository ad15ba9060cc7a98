/*
 * Drives the start-up sequence from bundle download to title scene. ManagedStart starts the
 * downloads, OnCompletedDownloadFiles goes on to the balance request, and its reply arrives in
 * OnServerBalanceData. Only a successful and complete reply leads to MoveNextScene, so any other
 * outcome stays on this screen. The managers are reached through MainCore and checked for null,
 * since each may be absent.
 */
#include "core/DataLoader.h"

#include <nlohmann/json.hpp>

#include "content/DownloadProgressBar.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameSceneManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"
#include "mission/EnergyManager.h"
#include "net/AppEventManager.h"
#include "net/DefineType.h"
#include "net/Protocols.h"  // Protocol_GetServerBalanceData

ENGINE_REGISTER_COMPONENT(DataLoader)

void DataLoader::Describe(engine::FieldSet<DataLoader>& f) { f.Field("downloadProgressBar", &DataLoader::downloadProgressBar); }

// Only logs; the work waits for ManagedStart, which GameSceneManager calls once the scene has
// finished loading.
void DataLoader::Start() { GameUtils::Log("Loaded DataLoader"); }

void DataLoader::ManagedStart() {
    GameUtils::Log("DataLoader / ManagedStart ()");
    MainCore* core = MainCore::Instance();
    if (!core) return;
    if (core->localizationDataManager) core->localizationDataManager->CheckLocalizationDownload();
    if (DownloadProgressBar* bar = downloadProgressBar.Get()) {
        // Without a bundle manager the total is shown as 0.
        const int count =
            core->gameAssetBundleManager ? static_cast<int>(core->gameAssetBundleManager->startAssetBundles.size()) : 0;
        bar->SetProgressText(1, count, 0.0f);
    }
    // Comes after the bar's first text, so that text cannot overwrite progress reported during
    // this call.
    if (core->gameAssetBundleManager) core->gameAssetBundleManager->DownloadStart();
    if (core->appEventManager)
        core->appEventManager->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::DataLoader);
}

void DataLoader::OnCompletedDownloadFiles() {
    GameUtils::Log("OnCompletedDownloadFiles ()");
    MainCore* core = MainCore::Instance();
    if (core && core->localizationDataManager_v2) core->localizationDataManager_v2->SetFonts();
    GetServerBalanceDatas();
}

void DataLoader::GetServerBalanceDatas() {
    GameUtils::Log("GetServerBalanceDatas ()");
    // The reply may come after this object is gone, so the callback holds a Ref and drops the
    // reply when Get returns null.
    engine::Ref<DataLoader> self(this);
    Protocol_GetServerBalanceData::Request(
        [self](DefineType::ResponseCode code, const std::string& json) {
            if (DataLoader* loader = self.Get()) loader->OnServerBalanceData(static_cast<int>(code), json);
        },
        {kServerBalanceKeys[0], kServerBalanceKeys[1], kServerBalanceKeys[2]});

    MainCore* core = MainCore::Instance();
    // The request is already out at this point; what follows only labels the bar, so leaving early
    // does not stop the sequence.
    if (!core || !core->localizationDataManager_v2) return;
    LocalizationDataManager_v2& texts = *core->localizationDataManager_v2;
    auto item = texts.GetData(texts.language, "LoadingDataCheck_1");
    if (DownloadProgressBar* bar = downloadProgressBar.Get())
        bar->SetWhatDownloadText(item ? item->Localization_Data : std::string());
}

void DataLoader::OnServerBalanceData(int responseCode, const std::string& json) {
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    // A list shorter than the keys asked for, or a reply that is not the expected record, is a
    // server fault: keep what is there and stay on this screen.
    bool complete = true;
    // An empty reply skips the parsing and leaves complete true, so the response code alone then
    // decides whether to move on.
    if (!json.empty()) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object and so ends in the warning below.
        nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        const nlohmann::json* list = nullptr;
        if (doc.is_object()) {
            // The list pointer refers into doc and is valid only while doc lives.
            auto it = doc.find("serverBalanceDataList");
            if (it != doc.end() && it->is_array()) list = &*it;
        }
        if (!list) {
            engine::Log::Warn("DataLoader: balance reply is not a list of values");
            complete = false;
        } else {
            // Turns an entry into text: a string as it is, null or a missing field as empty,
            // anything else as its JSON text, so the number 30 becomes "30". The contains check
            // must come first, because operator[] on a const object requires the key to exist.
            auto dataAt = [&](size_t i) -> std::string {
                const nlohmann::json& entry = (*list)[i];
                if (!entry.is_object() || !entry.contains("data")) return {};
                const nlohmann::json& d = entry["data"];
                return d.is_string() ? d.get<std::string>() : (d.is_null() ? std::string() : d.dump());
            };
            // Entries are taken by position, whatever their keys say.
            const size_t n = list->size();
            // Each value is stored if its position exists: a reply with two entries updates the
            // first two, then counts as incomplete.
            if (balance && n > 0) balance->SetArmoryMenuSaleGun(dataAt(0));
            if (balance && n > 1) balance->SetArmoryMenuSalePercentage(dataAt(1));
            if (balance && n > 2) balance->SetData("Daily_AD_Video_CountLimit", dataAt(2));
            if (n < 3) {
                engine::Log::Warn("DataLoader: balance reply has " + std::to_string(n) + " of 3 values");
                complete = false;
            }
        }
    }
    // Decides only about the scene change; values received have been stored by now, whatever the
    // code.
    if (responseCode != static_cast<int>(DefineType::ResponseCode::Success) || !complete) return;
    MoveNextScene();
}

void DataLoader::MoveNextScene() {
    MainCore* core = MainCore::Instance();
    if (core && core->energyManager) core->energyManager->Init();
    // Not tied to the loader: it must fire even though the loader goes with its scene.
    engine::Timers::After(0.1, [] {
        // Looked up again when the timer fires, as the core may have gone in the meantime.
        MainCore* c = MainCore::Instance();
        if (c && c->gameSceneManager) c->gameSceneManager->LoadScene("03_StartMenu");
    });
}

void DataLoader::OnFailedDownload() { GameUtils::Log("OnFailedDownload ()"); }

void DataLoader::OnNotConnectedNetwork() { GameUtils::Log("OnNotConnectedNetwork ()"); }
