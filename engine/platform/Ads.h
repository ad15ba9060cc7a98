#pragma once
// The mobile-advertising facility: one shared rewarded-video object, interstitial objects and banner views
// made for a unit id. Headless: loads and shows answer with the outcome a test or the runner scripted
// (everything loads and a shown video rewards unless told otherwise), one frame later on the main thread;
// every state change is an `ad` event {unit, state} and a recorded call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ads {
public:
    struct RewardedHandlers {
        std::function<void()> loaded, opening, started, closed, leftApplication;
        std::function<void(const std::string& message)> failedToLoad;
        std::function<void(const std::string& type, double amount)> rewarded;
    };
    // Interstitials and banners raise the same events.
    struct InterstitialHandlers {
        std::function<void()> loaded, opening, closed, leftApplication;
        std::function<void(const std::string& message)> failedToLoad;
    };
    using BannerHandlers = InterstitialHandlers;

    // What the facility answers from now on.
    struct Outcome {
        bool loads = true;                     // a load succeeds; else it fails with `failMessage`
        std::string failMessage = "No fill";
        bool rewards = true;                   // a shown video reports its reward before closing
        std::string rewardType = "Reward";
        double rewardAmount = 1;
    };
    static void Script(Outcome outcome);

    static void Initialize(const std::string& appId);
    static bool IsInitialized();

    // The shared rewarded-video object; handlers replace the earlier ones.
    static void SetRewardedHandlers(RewardedHandlers handlers);
    static void LoadRewarded(const std::string& unitId);
    static bool IsRewardedLoaded();
    // Shows the loaded video (opening, started, rewarded unless scripted not to, closed); refused (false,
    // nothing happens) when none is loaded.
    static bool ShowRewarded();

    class Interstitial : public std::enable_shared_from_this<Interstitial> {
    public:
        explicit Interstitial(std::string unitId) : unit_(std::move(unitId)) {}
        const std::string& UnitId() const { return unit_; }
        InterstitialHandlers handlers;
        void Load();
        bool IsLoaded() const { return loaded_ && !destroyed_; }
        bool Alive() const { return !destroyed_; }
        void MarkLoaded() { loaded_ = true; }
        // Shows a loaded interstitial (opening, then closed); false when it is not loaded.
        bool Show();
        void Destroy();

    private:
        std::string unit_;
        bool loaded_ = false;
        bool destroyed_ = false;
    };
    static std::shared_ptr<Interstitial> MakeInterstitial(const std::string& unitId);

    class Banner : public std::enable_shared_from_this<Banner> {
    public:
        Banner(std::string unitId, std::string size, std::string position)
            : unit_(std::move(unitId)), size_(std::move(size)), position_(std::move(position)) {}
        BannerHandlers handlers;
        void Load();
        void Hide();
        void Destroy();
        bool Visible() const { return visible_; }
        const std::string& UnitId() const { return unit_; }
        bool Alive() const { return true; }
        void MarkLoaded() { visible_ = true; }

    private:
        std::string unit_, size_, position_;
        bool visible_ = false;
    };
    static std::shared_ptr<Banner> MakeBanner(const std::string& unitId, const std::string& size,
                                              const std::string& position);

    // "load rewarded <unit>", "show interstitial <unit>", ... in order.
    static std::vector<std::string> Calls();
    static void Reset();
};

}  // namespace engine
