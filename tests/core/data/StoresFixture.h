#pragma once
// The core object with its stores, woken and started as the engine does, on a private data folder.
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/storage/SaveFile.h"
#include "net/VelkErrorManager.h"
#include "tests/core/BootFixture.h"

class StoresFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // Reports are read back from the reporter; nothing needs to receive them.
        engine::Settings::Set(VelkErrorManager::kUrlSetting, "http://127.0.0.1:9/clientErrorlog.aspx");
    }
    void TearDown() override {
        BootFixture::TearDown();
        engine::Settings::Erase(VelkErrorManager::kUrlSetting);
    }

    // Builds "MainCore" with the stores and steps one frame, so MainCore::Init has run.
    // `more` adds further services before the object wakes. Every service is one the shipped core carries,
    // the reporter too (the stores report to it); the core is built, not loaded, because the shipped one's
    // app switch fixes the version code these tests vary and its pump and screens would run beside them.
    void MakeCore(int appVersionCode = 1, const std::string& language = "English",
                  const std::function<void(engine::GameObject*)>& more = {}) {
        engine::Application::SetSystemLanguage(language);
        engine::GameObject* go = engine::GameObject::Create("MainCore");
        go->SetActive(false);
        reporter = go->AddComponent<VelkErrorManager>();
        staticSet = go->AddComponent<StaticSet>();
        staticSet->AppVersionCode = appVersionCode;
        settings = go->AddComponent<GameDataManager>();
        progress = go->AddComponent<UserSecureDataManager>();
        balance = go->AddComponent<BalanceDataManager_v2>();
        texts = go->AddComponent<LocalizationDataManager_v2>();
        oldTexts = go->AddComponent<LocalizationDataManager>();
        if (more) more(go);
        core = go->AddComponent<MainCore>();
        ExpectShippedServices(*go);
        go->SetActive(true);
        engine::Engine::Step(1.0f / 30.0f);
    }

    // A service the shipped core lacks would let a test pass on a core no player runs.
    static void ExpectShippedServices(const engine::GameObject& go) {
        static const std::set<std::string> shipped = [] {
            std::set<std::string> types;
            std::ifstream in(KESTRANE_BUILD_DIR "/data/scenes/01_MainCore.json");
            const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
            if (scene.is_object())
                for (const auto& object : scene.value("objects", nlohmann::json::array()))
                    if (object.value("name", "") == "MainCore")
                        for (const auto& c : object.value("components", nlohmann::json::array()))
                            types.insert(c.value("type", ""));
            return types;
        }();
        ASSERT_FALSE(shipped.empty()) << "no MainCore in the shipped core scene";
        for (const auto& c : go.Components())
            EXPECT_TRUE(shipped.count(c->TypeName())) << c->TypeName() << " is not on the shipped core object";
    }

    // A process restart: what was not synced is gone.
    void RestartCore(int appVersionCode = 1, const std::string& language = "English",
                     const std::function<void(engine::GameObject*)>& more = {}) {
        Restart();
        MakeCore(appVersionCode, language, more);
    }

    // A kill without a pause or quit, then a new start.
    void KillAndStartCore() {
        Kill();
        MakeCore();
    }

    // The keys of a save file as they are on the disk now.
    engine::SaveFile::Table OnDisk(const std::string& name) const {
        engine::SaveFile::Table table;
        if (auto bytes = engine::SaveFile::ReadBytes(folder.string(), name)) engine::SaveFile::Parse(*bytes, table);
        return table;
    }

    void WriteRaw(const std::string& name, const std::string& bytes) const {
        ASSERT_TRUE(engine::SaveFile::WriteBytes(folder.string(), name, bytes));
    }

    // Reports sent under EasySave2 since the reporter woke.
    int EasySave2Reports() const {
        int n = 0;
        if (auto* r = VelkErrorManager::Instance())
            for (const auto& record : r->SentRecords())
                if (record.find("EasySave2") != std::string::npos) ++n;
        return n;
    }

    VelkErrorManager* reporter = nullptr;
    StaticSet* staticSet = nullptr;
    GameDataManager* settings = nullptr;
    UserSecureDataManager* progress = nullptr;
    BalanceDataManager_v2* balance = nullptr;
    LocalizationDataManager_v2* texts = nullptr;
    LocalizationDataManager* oldTexts = nullptr;
    MainCore* core = nullptr;
};
