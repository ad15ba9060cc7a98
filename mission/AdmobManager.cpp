/*
 * Turns calls from the game into load and show calls on engine::Ads, and turns the facility's
 * events back into log lines and state changes. Init has to run before a rewarded video can be
 * shown, because it registers the handlers and then raises rewardBasedVideo, which
 * ShowRewardBasedVideo and IsAvailable_Video test. AdsMediation's timer then asks for loads, while
 * the events here clear the request flags that let the timer ask again. A completed video goes on
 * to AdsMediation for its reward. Interstitials are also counted here against a threshold that
 * AdsMediation draws.
 */
#include "mission/AdmobManager.h"

#include <sstream>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "engine/config/Settings.h"
#include "engine/object/ComponentRegistry.h"
#include "mission/AdsMediation.h"
#include "mission/Mission_X.h"
#include "net/AppEventManager.h"
#include "net/AppSwitch.h"
#include "net/InstantDeviceID.h"
#include "net/SessionManager.h"

ENGINE_REGISTER_COMPONENT(AdmobManager)

namespace {
// Unit ids are set per build; these stand in until a deployment sets its own.
std::string UnitSetting(const char* key, const char* fallback) { return engine::Settings::Get(key, fallback); }

// Wraps a member function as an event handler that holds a Ref, not a raw pointer. The Ref is
// resolved when the event fires, so an event that arrives after the manager is gone is dropped.
// The generic argument list lets one wrapper serve events with no argument, a message, or a type
// and an amount.
template <class Fn>
auto Guarded(engine::Ref<AdmobManager> self, Fn fn) {
    return [self, fn](auto&&... args) {
        if (AdmobManager* m = self.Get()) (m->*fn)(std::forward<decltype(args)>(args)...);
    };
}
using Plain = void (AdmobManager::*)();
using Failed = void (AdmobManager::*)(const std::string&);
// Shared by interstitials and banners, whose handlers have the same shape. Four of the five
// functions have the same type, so a swapped pair still compiles: keep the order loaded, failed,
// opened, closed, left.
engine::Ads::InterstitialHandlers Handlers(AdmobManager* manager, Plain loaded, Failed failed, Plain opened,
                                           Plain closed, Plain left) {
    const engine::Ref<AdmobManager> self(manager);
    engine::Ads::InterstitialHandlers h;
    h.loaded = Guarded(self, loaded);
    h.failedToLoad = Guarded(self, failed);
    h.opening = Guarded(self, opened);
    h.closed = Guarded(self, closed);
    h.leftApplication = Guarded(self, left);
    return h;
}
}  // namespace

// The settings are read once, at construction. A value changed later has no effect on this object
// unless the public id members are assigned directly.
AdmobManager::AdmobManager()
    : BannerID_Android(UnitSetting("ads.bannerId.android", "kestrane-android-banner")),
      BannerID_iOS(UnitSetting("ads.bannerId.ios", "kestrane-ios-banner")),
      InterstitialID_Android(UnitSetting("ads.interstitialId.android", "kestrane-android-interstitial")),
      InterstitialID_iOS(UnitSetting("ads.interstitialId.ios", "kestrane-ios-interstitial")),
      RewardVideoID_Android(UnitSetting("ads.rewardVideoId.android", "kestrane-android-rewarded")),
      RewardVideoID_iOS(UnitSetting("ads.rewardVideoId.ios", "kestrane-ios-rewarded")) {}

// Yields 0 while the core or its appSwitch is absent. ByPlatform turns that into an empty unit id,
// so the core must be set up before Init or a request is made.
int AdmobManager::AppId() const {
    MainCore* core = MainCore::Instance();
    return core && core->appSwitch ? core->appSwitch->AppID : 0;
}

// The application id is looked up on each call and not cached. With id 54, for instance,
// BannerUnitId returns BannerID_iOS.
std::string AdmobManager::ByPlatform(const std::string& android, const std::string& ios) const {
    const int id = AppId();
    return id == 53 ? android : id == 54 ? ios : std::string();
}

std::string AdmobManager::BannerUnitId() const { return ByPlatform(BannerID_Android, BannerID_iOS); }
std::string AdmobManager::InterstitialUnitId() const { return ByPlatform(InterstitialID_Android, InterstitialID_iOS); }
std::string AdmobManager::RewardVideoUnitId() const { return ByPlatform(RewardVideoID_Android, RewardVideoID_iOS); }

void AdmobManager::Init() {
    GameUtils::Log("AdmobManager / Init ()");
    // No request is outstanding yet, so the first timer check in AdsMediation is free to ask for a
    // video.
    IsRequestRewardBasedVideo = false;
    engine::Ads::Initialize(RewardVideoUnitId());
    const engine::Ref<AdmobManager> self(this);
    engine::Ads::RewardedHandlers h;
    h.loaded = Guarded(self, &AdmobManager::HandleRewardBasedVideoLoaded);
    h.failedToLoad = Guarded(self, &AdmobManager::HandleRewardBasedVideoFailedToLoad);
    h.opening = Guarded(self, &AdmobManager::HandleRewardBasedVideoOpened);
    h.started = Guarded(self, &AdmobManager::HandleRewardBasedVideoStarted);
    h.rewarded = Guarded(self, &AdmobManager::HandleRewardBasedVideoRewarded);
    h.closed = Guarded(self, &AdmobManager::HandleRewardBasedVideoClosed);
    h.leftApplication = Guarded(self, &AdmobManager::HandleRewardBasedVideoLeftApplication);
    // The handlers are in place before rewardBasedVideo goes up. AdsMediation's timer requests
    // nothing until that flag is set, so the result of its first load finds its handler.
    engine::Ads::SetRewardedHandlers(std::move(h));
    rewardBasedVideo = true;
}

// Leaves IsRequestRewardBasedVideo alone. AdsCheckerTimer_Run sets it before calling, and another
// caller has to do the same or the timer may send a second request.
void AdmobManager::RequestRewardBasedVideo() {
    GameUtils::Log("RequestRewardBasedVideo ()");
    engine::Ads::LoadRewarded(RewardVideoUnitId());
}

void AdmobManager::ShowRewardBasedVideo() {
    if (!rewardBasedVideo) {
        GameUtils::Log("RewardBasedVideo is null");
        return;
    }
    GameUtils::Log("RewardBasedVideo Show");
    if (!engine::Ads::ShowRewarded()) GameUtils::Log("Reward based video ad is not ready yet.");
}

void AdmobManager::RequestInterstitial() {
    GameUtils::Log("RequestInterstitial()");
    // Replaces the member; the previous object is left to the facility.
    interstitial = engine::Ads::MakeInterstitial(InterstitialUnitId());
    // Handlers are attached before Load, so that a result reported early is not lost.
    interstitial->handlers = Handlers(this, &AdmobManager::HandleInterstitialLoaded,
                                      &AdmobManager::HandleInterstitialFailedToLoad, &AdmobManager::HandleInterstitialOpened,
                                      &AdmobManager::HandleInterstitialClosed,
                                      &AdmobManager::HandleInterstitialLeftApplication);
    interstitial->Load();
}

// Counts one opportunity and shows the ad once the count reaches the threshold. With a row of [2,
// 4] the draw is 2 or 3; if it is 3, two calls only count and the third shows.
void AdmobManager::ShowInterstitial() {
    ++showInterstitialCount;
    const Mission_X* mission = Mission_X::Instance();
    const int chapter = mission ? mission->chapter : 0;
    // A chapter without a row of its own has no threshold: no interstitial is due in it.
    const std::optional<int> drawn = AdsMediation::DrawThreshold("AD_Interstitial", chapter);
    // The drawn value is stored only when no threshold is pending, so it stays fixed until an ad
    // is shown, even if the chapter changes. The draw itself happens on every call, because its
    // absence also tells that this chapter has no row.
    if (showInterstitialSelectCount == 0 && drawn) showInterstitialSelectCount = *drawn;
    GameUtils::Log("showInterstitialCount = " + std::to_string(showInterstitialCount));
    GameUtils::Log("showInterstitialSelectCount = " + std::to_string(showInterstitialSelectCount));
    if (!drawn || showInterstitialCount < showInterstitialSelectCount) return;
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        GameUtils::Log("Show_Interstitial");
        // Releases the request flag at show time, so the timer in AdsMediation can fetch the next
        // interstitial. The closed event therefore has nothing to reset.
        ResetAvailable_Interstitial();
        // Both values return to 0 only after a show. When the ad was not loaded they stay as they
        // are, and the next opportunity is due at once.
        showInterstitialCount = 0;
        showInterstitialSelectCount = 0;
        MainCore* core = MainCore::Instance();
        if (core && core->appEventManager) core->appEventManager->LogEvent_INTERSTITIAL_AD_WATCHING_STARTED();
    } else {
        GameUtils::Log("Interstitial is not ready yet.");
    }
}

// Called after a show and after a failed load, the two moments when a new interstitial may be
// requested. While the flag stays true the timer sends no further request.
void AdmobManager::ResetAvailable_Interstitial() {
    MainCore* core = MainCore::Instance();
    if (core && core->adsMediation) core->adsMediation->IsRequestInterstitial_Admob = false;
}

// The flag is tested first, so the facility is not asked about a video before Init has finished.
bool AdmobManager::IsAvailable_Video() const { return rewardBasedVideo && engine::Ads::IsRewardedLoaded(); }

void AdmobManager::RequestBanner() {
    GameUtils::Log("RequestBanner()");
    bannerView = engine::Ads::MakeBanner(BannerUnitId(), "Smart", "Bottom");
    bannerView->handlers = Handlers(this, &AdmobManager::HandleAdLoaded, &AdmobManager::HandleAdFailedToLoad,
                                    &AdmobManager::HandleAdOpened, &AdmobManager::HandleAdClosed,
                                    &AdmobManager::HandleAdLeftApplication);
    // Load comes last, as with the interstitial, so the handlers are ready for its result.
    bannerView->Load();
}

void AdmobManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdmobManager::TestShowAds() {
    if (engine::Ads::IsRewardedLoaded()) engine::Ads::ShowRewarded();
}

// Joins session type, user id and application id with underscores. A missing or empty type counts
// as "Guest" and uses the device id: device "abc" under application 53 gives "Guest_abc_53".
// Facebook and Google use the session id. A different type adds no id, which leaves two
// underscores in a row.
std::string AdmobManager::GetOfferwallUserID() {
    MainCore* core = MainCore::Instance();
    std::string type = core && core->sessionManager ? core->sessionManager->GetSessionType() : std::string();
    if (type.empty()) type = "Guest";
    std::string id = type + "_";
    if (type == "Guest")
        id += core && core->instantDeviceID ? core->instantDeviceID->GetDeviceID() : std::string();
    else if (type == "Facebook" || type == "Google")
        id += core && core->sessionManager ? core->sessionManager->GetSessionID() : std::string();
    id += "_" + std::to_string(AppId());
    GameUtils::Log(id);
    return id;
}

// Destroy is called on each object before its pointer is released. Both pointers may be null when
// nothing was requested. Afterwards ShowInterstitial and HideBanner find null and skip the ad.
void AdmobManager::OnDisable() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    bannerView.reset();
    interstitial.reset();
}

void AdmobManager::HandleRewardBasedVideoLoaded() { GameUtils::Log("HandleRewardBasedVideoLoaded event received."); }
void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    GameUtils::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    // Clearing the flag is what brings the retry: the next timer check sees no outstanding request
    // and loads again.
    IsRequestRewardBasedVideo = false;
}
void AdmobManager::HandleRewardBasedVideoOpened() { GameUtils::Log("HandleRewardBasedVideoOpened event received"); }
void AdmobManager::HandleRewardBasedVideoStarted() { GameUtils::Log("HandleRewardBasedVideoStarted event received"); }
// The facility's type and amount only reach the log. What the player gets depends on the kind
// pending in AdsMediation.
void AdmobManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
    std::ostringstream line;
    line << "HandleRewardBasedVideoRewarded event received for " << amount << " " << type;
    GameUtils::Log(line.str());
    MainCore* core = MainCore::Instance();
    if (core && core->adsMediation) core->adsMediation->OnCompleteRewardedVideo();
}
void AdmobManager::HandleRewardBasedVideoClosed() {
    GameUtils::Log("HandleRewardBasedVideoClosed event received");
    // A closed video is used up whether or not it was rewarded, so the flag falls and the timer
    // can load the next one.
    IsRequestRewardBasedVideo = false;
}
void AdmobManager::HandleRewardBasedVideoLeftApplication() {
    GameUtils::Log("HandleRewardBasedVideoLeftApplication event received");
}
void AdmobManager::HandleInterstitialLoaded() { GameUtils::Log("HandleInterstitialLoaded event received."); }
void AdmobManager::HandleInterstitialFailedToLoad(const std::string& message) {
    GameUtils::Log("HandleInterstitialFailedToLoad event received with message: " + message);
    // Without this the request flag would stay true after a failure and the timer would not try
    // again.
    ResetAvailable_Interstitial();
}
void AdmobManager::HandleInterstitialOpened() { GameUtils::Log("HandleInterstitialOpened event received"); }
void AdmobManager::HandleInterstitialClosing() { GameUtils::Log("HandleInterstitialClosing event received"); }
void AdmobManager::HandleInterstitialClosed() { GameUtils::Log("HandleInterstitialClosed event received"); }
void AdmobManager::HandleInterstitialLeftApplication() {
    GameUtils::Log("HandleInterstitialLeftApplication event received");
}
void AdmobManager::HandleAdLoaded() { GameUtils::Log("HandleAdLoaded event received."); }
// Banner events change no state, so a failed banner is not retried from here; RequestBanner has to
// be called again.
void AdmobManager::HandleAdFailedToLoad(const std::string& message) {
    GameUtils::Log("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobManager::HandleAdOpened() { GameUtils::Log("HandleAdOpened event received"); }
void AdmobManager::HandleAdClosing() { GameUtils::Log("HandleAdClosing event received"); }
void AdmobManager::HandleAdClosed() { GameUtils::Log("HandleAdClosed event received"); }
void AdmobManager::HandleAdLeftApplication() { GameUtils::Log("HandleAdLeftApplication event received"); }
