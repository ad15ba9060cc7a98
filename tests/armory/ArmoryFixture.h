#pragma once
// The booted game in the lobby, with the armory's screens opened by name and pressed as a player would.
#include <string>
#include <vector>

#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/log/EventLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "mission/CurrencyUtils.h"
#include "net/NetworkDataQueue.h"
#include "net/NetworkManager.h"
#include "tests/core/BootFixture.h"

class ArmoryFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        ui = core->uiPopUpManager;
        progress = core->userSecureDataManager;
        balance = core->balanceDataManager_v2;
        ASSERT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("03_StartMenu"); }));
        core->gameSceneManager->LoadScene("04_MainMenu");
        // The lobby's first requests are answered too: a later reply sets the game clock back to the server's.
        ASSERT_TRUE(StepUntil([this] {
            return ui->OpenScreen("UI_MainMenu") != nullptr && !ui->IsBusyOverlayVisible() &&
                   core->networkDataQueue && core->networkDataQueue->WaitingCount() == 0 &&
                   core->networkManager && !core->networkManager->IsSendProtocol;
        }));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30.0f);
    }
    bool Press(const std::string& screen, const std::string& path) {
        engine::Button* b = ui->FindButton(screen, path);
        return b && b->Click();
    }
    void SetCoins(const char* n) { progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency(n)); }
    void SetDiamonds(const char* n) { progress->SetDiamond(CurrencyUtils::GetNumberStringToCurrency(n)); }
    void SetBattleCoins(const char* n) { progress->SetBattleCoin(CurrencyUtils::GetNumberStringToCurrency(n)); }
    static std::string Amount(const CurrencyAmount& a) { return CurrencyUtils::GetCountToFullString(a); }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->GetText() : "<none>"; }
    // A weapon row in the balance table, copied from a shipped one with the price fields replaced.
    void PriceRow(const std::string& key, const std::string& isPremium, const std::vector<std::string>& prices,
                  const std::string& tier) {
        auto row = nlohmann::json::parse(*balance->GetData("Key_SniperRifle_T1-1"));
        row[2] = tier;
        row[4] = isPremium;
        for (size_t i = 0; i < prices.size(); ++i) row[5 + i] = prices[i];
        balance->SetData(key, row.dump());
    }

    MainCore* core = nullptr;
    UIPopUpManager* ui = nullptr;
    UserSecureDataManager* progress = nullptr;
    BalanceDataManager_v2* balance = nullptr;
};
