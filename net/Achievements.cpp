// Achievements and the leaderboard on the phone's game services.
#include <array>

#include "core/MainCore.h"
#include "core/GameUtils.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/config/Settings.h"
#include "engine/core/Application.h"
#include "engine/platform/GameServices.h"
#include "net/PlatformServices.h"

namespace {
using GameDefine::GunType;
using GameDefine::KillType;

// Null while the core or its store is not up; the checks below then unlock nothing.
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

bool IsIPhone() { return engine::Application::Platform() == "IPhonePlayer"; }

// One achievement: its id setting, the id the build ships, and its progress flag.
struct Achievement {
    const char* setting;
    const char* shipped;
    // Tells which progress flag the row stands for and so how kind is read: as a KillType, as a
    // GunType, or not at all for a chapter. SetAchievementFlag casts it back accordingly.
    enum class Flag { Chapter, Kill, BuyGun } flag;
    int kind;   // KillType or GunType
    int count;  // 1 or 100; the chapter number for the chapter flag
};
// The size must equal the number of rows: with too few rows the rest would be filled with null
// setting names, which IdOf would pass on. Flag, kind and count together identify a row, so no two
// rows may share all three.
constexpr std::array<Achievement, 11> kAchievements{{
    {"achievements.firstChapter", "achievement_first_chapter", Achievement::Flag::Chapter, 0, 0},
    {"achievements.headShot1", "achievement_first_head_shot", Achievement::Flag::Kill, int(KillType::HeadShot), 1},
    {"achievements.headShot100", "achievement_100_head_shots", Achievement::Flag::Kill, int(KillType::HeadShot), 100},
    {"achievements.doubleKill1", "achievement_first_double_kill", Achievement::Flag::Kill, int(KillType::DoubleKill), 1},
    {"achievements.doubleKill100", "achievement_100_double_kills", Achievement::Flag::Kill, int(KillType::DoubleKill), 100},
    {"achievements.tripleKill1", "achievement_first_triple_kill", Achievement::Flag::Kill, int(KillType::TripleKill), 1},
    {"achievements.tripleKill100", "achievement_100_triple_kills", Achievement::Flag::Kill, int(KillType::TripleKill), 100},
    {"achievements.buySniperRifle", "achievement_first_sniper_rifle", Achievement::Flag::BuyGun, int(GunType::SniperRifle), 1},
    {"achievements.buyAssaultRifle", "achievement_first_assault_rifle", Achievement::Flag::BuyGun, int(GunType::AssaultRifle), 1},
    {"achievements.buyShotGun", "achievement_first_shotgun", Achievement::Flag::BuyGun, int(GunType::ShotGun), 1},
    {"achievements.buyPistol", "achievement_first_pistol", Achievement::Flag::BuyGun, int(GunType::Pistol), 1},
}};

// The setting overrides the shipped id. Reporting and marking both get the id from here, so an
// overridden id is still recognised when the answer comes back.
std::string IdOf(const Achievement& a) { return engine::Settings::Get(a.setting, a.shipped); }

// Matches the count exactly. There are rows for 1 and 100 only, so a count such as 50 gives null.
const Achievement* Find(Achievement::Flag flag, int kind, int count) {
    for (const auto& a : kAchievements)
        if (a.flag == flag && a.kind == kind && a.count == count) return &a;
    return nullptr;
}
}  // namespace

// Relies on the chapter row staying first in the table; a row put before it would change the id
// returned here.
std::string AchievementIds::FirstChapter() { return IdOf(kAchievements[0]); }
// Kill(HeadShot, 100) finds the row of "achievements.headShot100" and returns its id; a pair
// without a row gives an empty text.
std::string AchievementIds::Kill(KillType type, int count) {
    const Achievement* a = Find(Achievement::Flag::Kill, int(type), count);
    return a ? IdOf(*a) : std::string();
}
std::string AchievementIds::BuyGun(GunType type) {
    const Achievement* a = Find(Achievement::Flag::BuyGun, int(type), 1);
    return a ? IdOf(*a) : std::string();
}
std::string AchievementIds::Leaderboard() { return engine::Settings::Get("achievements.leaderboard", "Leaderboard_001"); }

// Goes the opposite way from an id to its table row and stores that row's flag, which stops the
// achievement from being reported again. An id that fits no row changes nothing.
void SetAchievementFlag(const std::string& id) {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    for (const auto& a : kAchievements) {
        // Ids are compared as the settings give them now. If two rows were set to the same id,
        // only the first would be marked, because the function returns after one match.
        if (IdOf(a) != id) continue;
        switch (a.flag) {
            // For the chapter row, count holds the chapter number, here 0, and not an amount.
            case Achievement::Flag::Chapter: progress->SetChapterAchievement(a.count); break;
            case Achievement::Flag::Kill: progress->SetKillAchievement(KillType(a.kind), a.count); break;
            case Achievement::Flag::BuyGun: progress->SetBuyGunAchievement(GunType(a.kind), a.count); break;
        }
        return;
    }
}

// Binds the four actions to one platform's methods, so callers need not ask which platform they
// run on. It has to run before the actions are used. The lambdas keep a pointer to this manager,
// so a copy of an action must not outlive it.
void AchievementManager::Init() {
    if (IsIPhone()) {
        // Sign-in is requested on the iPhone branch only, and nothing here waits for its result.
        engine::GameServices::Authenticate(nullptr);
        ChapterAchievementAction = [this](int chapter) { ChapterAchievement_IOS(chapter); };
        KillAchievementAction = [this](KillType t, int n) { KillAchievement_IOS(t, n); };
        BuyGunAchievementAction = [this](GunType t) { BuyGunAchievement_IOS(t); };
        AddScoreAction = [this] { AddScore_IOS(); };
        return;
    }
    // Taken on every platform other than the iPhone, not on Android alone.
    ChapterAchievementAction = [this](int chapter) { ChapterAchievement_Android(chapter); };
    KillAchievementAction = [this](KillType t, int n) { KillAchievement_Android(t, n); };
    BuyGunAchievementAction = [this](GunType t) { BuyGunAchievement_Android(t); };
    AddScoreAction = [this] { AddScore_Android(); };
}

// The rule is shared by both platforms; unlock is the platform's reporting function. The flag is
// not set here but when the report is answered, so another call before that answer reports the
// achievement again.
void AchievementManager::Chapter(int chapter, void (*unlock)(const std::string&)) {
    UserSecureDataManager* progress = Progress();
    if (chapter == 0 && progress && !progress->GetChapterAchievement(0)) unlock(AchievementIds::FirstChapter());
}

// Checks the two thresholds separately, so one call can unlock both. The count argument matters
// for the first only, while the second reads the stored total. With a count of 1, a stored total
// of 100 and neither flag set, both are reported; with a count of 0, just the one for 100.
void AchievementManager::Kill(KillType type, int count, void (*unlock)(const std::string&)) {
    UserSecureDataManager* progress = Progress();
    if (!progress || (type != KillType::HeadShot && type != KillType::DoubleKill && type != KillType::TripleKill))
        return;
    if (count >= 1 && !progress->GetKillAchievement(type, 1)) unlock(AchievementIds::Kill(type, 1));
    // The new kills must already be in the stored total when this runs, or the hundredth kill is
    // noticed only at the next call. Using "at least 100" also catches totals that jumped past the
    // mark.
    if (!progress->GetKillAchievement(type, 100) && progress->GetKillEnemyCount(type) >= 100)
        unlock(AchievementIds::Kill(type, 100));
}

void AchievementManager::BuyGun(GunType type, void (*unlock)(const std::string&)) {
    UserSecureDataManager* progress = Progress();
    const std::string id = AchievementIds::BuyGun(type);
    // A gun type without a table row, such as Special, has an empty id and is passed over.
    if (progress && !id.empty() && !progress->GetBuyGunAchievement(type, 1)) unlock(id);
}

void AchievementManager::ChapterAchievement_Android(int chapter) { Chapter(chapter, GoogleAchievement::UnlockAchievement); }
void AchievementManager::KillAchievement_Android(KillType type, int count) {
    Kill(type, count, GoogleAchievement::UnlockAchievement);
}
void AchievementManager::BuyGunAchievement_Android(GunType type) { BuyGun(type, GoogleAchievement::UnlockAchievement); }
void AchievementManager::AddScore_Android() { GoogleAchievement::AddScoreToLeaderboard(AchievementIds::Leaderboard(), 0); }
void AchievementManager::ChapterAchievement_IOS(int chapter) {
    Chapter(chapter, Orvane::IOSGameCenterAchivement::UnlockAchievement);
}
void AchievementManager::KillAchievement_IOS(KillType type, int count) {
    Kill(type, count, Orvane::IOSGameCenterAchivement::UnlockAchievement);
}
void AchievementManager::BuyGunAchievement_IOS(GunType type) {
    BuyGun(type, Orvane::IOSGameCenterAchivement::UnlockAchievement);
}
void AchievementManager::AddScore_IOS() {
    Orvane::IOSGameCenterAchivement::AddScoreToLeaderboard(AchievementIds::Leaderboard(), 0);
}

void GoogleAchievement::UnlockAchievement(const std::string& id) {
    // A refused report still marks the achievement: it is not reported again from this device.
    engine::GameServices::ReportProgress(id, 100, [](bool, const std::string& answered) { SetAchievementFlag(answered); });
}
void GoogleAchievement::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    engine::GameServices::ReportScore(leaderboardId, score, nullptr);
}
void GoogleAchievement::IncrementAchievement(const std::string& id, int stepsToIncrement) {
    // No answer is awaited and no flag is stored, unlike UnlockAchievement.
    engine::GameServices::IncrementAchievement(id, stepsToIncrement, nullptr);
}
void GoogleAchievement::ShowAchievementsUI() { engine::GameServices::ShowAchievementsUI(); }
void GoogleAchievement::ShowLeaderboardUI() { engine::GameServices::ShowLeaderboardUI(); }

namespace Orvane {
void IOSGameCenterAchivement::UnlockAchievement(const std::string& id) {
    // The answer brings back the id, so the callback needs to capture nothing and can arrive at
    // any later time.
    engine::GameServices::ReportProgress(id, 100, [](bool success, const std::string& answered) {
        AchievementSubmitted(answered, success ? "" : "refused");
    });
}
// The second argument is ignored, so a refused report sets the flag just as an accepted one does,
// the same rule as on the Google side.
void IOSGameCenterAchivement::AchievementSubmitted(const std::string& achId, const std::string&) {
    SetAchievementFlag(achId);
}
void IOSGameCenterAchivement::AddScoreToLeaderboard(const std::string&, int64_t) {
    // Game Center is only asked for the player's own score; nothing is submitted.
    GameUtils::Log("IOSGameCenterAchivement / AddScoreToLeaderboard");
}
void IOSGameCenterAchivement::ShowAchievementsUI() { engine::GameServices::ShowAchievementsUI(); }
void IOSGameCenterAchivement::ShowLeaderboardUI() { engine::GameServices::ShowLeaderboardUI(); }
}  // namespace Orvane
