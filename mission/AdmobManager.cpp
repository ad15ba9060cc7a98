#include "mission/AdmobManager.h"

#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AdmobManager)

// No advertising service is wired yet: nothing ever loads, so nothing is shown.
void AdmobManager::Init() { GameUtils::Log("AdmobManager / Init ()"); }

void AdmobManager::ShowInterstitial() {
    ++interstitialCount;
    GameUtils::Log("AdmobManager / ShowInterstitial () / count : " + std::to_string(interstitialCount));
}

void AdmobManager::RequestRewardBasedVideo() { GameUtils::Log("AdmobManager / RequestRewardBasedVideo ()"); }

void AdmobManager::ShowRewardBasedVideo() {
    if (!rewardedLoaded_) GameUtils::Log("Reward based video ad is not ready yet.");
}
