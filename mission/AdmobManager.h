#pragma once
// The game's side of the advertising facility: rewarded videos and interstitials for the unit ids of the
// application id, their result events, and the pacing of interstitials. Which ads to load and which reward
// to grant is AdsMediation's; a rewarded video's reward goes there. The facility's events arrive on the
// main thread.
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/platform/Ads.h"

class AdmobManager : public engine::Component {
public:
    // Unit ids of the two phone platforms (settings "ads.*"); the application id picks a platform's three.
    std::string BannerID_Android, BannerID_iOS;
    std::string InterstitialID_Android, InterstitialID_iOS;
    std::string RewardVideoID_Android, RewardVideoID_iOS;

    std::shared_ptr<engine::Ads::Banner> bannerView;
    std::shared_ptr<engine::Ads::Interstitial> interstitial;
    // The facility's shared rewarded-video object, taken at initialisation.
    bool rewardBasedVideo = false;
    // A rewarded-video request is outstanding, or its video is loaded and not yet closed.
    bool IsRequestRewardBasedVideo = false;
    // Interstitial opportunities counted since the last one shown, and the drawn threshold (0 = not drawn).
    int showInterstitialCount = 0;
    int showInterstitialSelectCount = 0;

    AdmobManager();
    void Init();
    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    void RequestInterstitial();
    // One interstitial opportunity, paced by the chapter's row of "AD_Interstitial".
    void ShowInterstitial();
    void ResetAvailable_Interstitial();
    bool IsAvailable_Video() const;
    void RequestBanner();
    void HideBanner();
    void ShowBanner() {}
    void TestShowAds();
    std::string GetOfferwallUserID();

    // The unit ids of the application id (empty for any id but 53 and 54).
    std::string BannerUnitId() const;
    std::string InterstitialUnitId() const;
    std::string RewardVideoUnitId() const;

    void OnDisable() override;

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosing();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosing();
    void HandleAdClosed();
    void HandleAdLeftApplication();

private:
    int AppId() const;
    std::string ByPlatform(const std::string& android, const std::string& ios) const;
};
