#include "mission/MissionReward.h"

#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MissionReward)

void MissionReward::Init() {
    MainCore* core = MainCore::Instance();
    if (core && core->userSecureDataManager) startCoin = core->userSecureDataManager->GetCoin();
    rewardCoin = 0;
    headshotRewardCoin = 0;
    firstReward = false;
    levelUPAction = nullptr;
    newCityUnlockAction = nullptr;
}

void MissionReward::SetReward(int chapter, GameDefine::MissionType missionType, int /*mission*/) {
    dataMission.reset();
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    const std::string key = "Chapter" + std::to_string(chapter) + "_Mode" + std::to_string(GameDefine::ToInt(missionType));
    auto text = balance ? balance->GetData(key) : std::nullopt;
    if (!text || !DataMission::Deserialize(*text, dataMission))
        engine::Log::Warn("MissionReward: no mission table '" + key + "'");
}
