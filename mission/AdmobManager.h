#pragma once
// The advertisement units: rewarded video and interstitials for the application id's unit ids.
#include "engine/object/Component.h"

class AdmobManager : public engine::Component {
public:
    // Interstitial opportunities counted since the last one shown.
    int interstitialCount = 0;

    void Init();
    // Counts one opportunity; shows a loaded interstitial once the drawn threshold is reached.
    void ShowInterstitial();
    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    bool IsRewardBasedVideoLoaded() const { return rewardedLoaded_; }

private:
    bool rewardedLoaded_ = false;
};
