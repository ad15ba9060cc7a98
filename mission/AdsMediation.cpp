#include "mission/AdsMediation.h"

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/AdmobManager.h"
#include "net/AppEventManager.h"

ENGINE_REGISTER_COMPONENT(AdsMediation)

namespace {
std::vector<std::vector<std::string>> Rows(const std::string& key) {
    MainCore* core = MainCore::Instance();
    if (!core || !core->balanceDataManager_v2) return {};
    auto text = core->balanceDataManager_v2->GetData(key);
    if (!text) return {};
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    std::vector<std::vector<std::string>> rows;
    if (!doc.is_array()) return rows;
    for (const auto& row : doc) {
        std::vector<std::string> r;
        if (row.is_array())
            for (const auto& v : row) r.push_back(v.is_string() ? v.get<std::string>() : v.dump());
        rows.push_back(std::move(r));
    }
    return rows;
}
}  // namespace

void AdsMediation::Init() {
    GameUtils::Log("AdsMediation / Init ()");
    MainCore* core = MainCore::Instance();
    if (core && core->balanceDataManager_v2)
        AD_DailyLimit = core->balanceDataManager_v2->GetData("Daily_AD_Video_CountLimit", 0);
    bonusGoldData = Rows("AD_Video_BonusGold");
    bonusDiamondData = Rows("AD_Video_BonusDiamond");
}

bool AdsMediation::IsAvailable_Video() {
    MainCore* core = MainCore::Instance();
    return core && core->admobManager && core->admobManager->IsRewardBasedVideoLoaded();
}

void AdsMediation::BonusGiftGold() {
    bonusADsType = GameDefine::BonusADsType::Coin;
    if (MainCore* core = MainCore::Instance(); core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

void AdsMediation::BonusGiftDiamond() {
    bonusADsType = GameDefine::BonusADsType::Diamond;
    if (MainCore* core = MainCore::Instance(); core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

void AdsMediation::FreeEnergyButton() {
    if (!IsAvailable_Video()) return;
    bonusADsType = GameDefine::BonusADsType::Energy;
    if (MainCore* core = MainCore::Instance(); core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

void AdsMediation::FreeBattleEnergyButton() {
    if (!IsAvailable_Video()) return;
    bonusADsType = GameDefine::BonusADsType::BattleEnergy;
    if (MainCore* core = MainCore::Instance(); core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

bool AdsMediation::DoubleGoldCheck() {
    // The double-coin offer needs a loaded video; none loads until an ad service is wired.
    return false;
}

void AdsMediation::DoubleGoldADs(const std::string& /*coin*/) {
    bonusADsType = GameDefine::BonusADsType::DoubleCoin;
    if (MainCore* core = MainCore::Instance(); core && core->admobManager) core->admobManager->ShowRewardBasedVideo();
}

void AdsMediation::CallBack_GamePlayToMainMenu() { GameUtils::Log("AdsMediation / CallBack_GamePlayToMainMenu ()"); }

void AdsMediation::OnCompleteRewardedVideo() {
    MainCore* core = MainCore::Instance();
    if (core && core->appEventManager) core->appEventManager->LogEvent_REWARD_AD_WATCHING_COMPLETED();
}
