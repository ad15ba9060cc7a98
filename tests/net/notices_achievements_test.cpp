// Local notices on pause and focus, and achievements reported to the game services, on the booted core.
#include "core/GameUtils.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/LocalNotifications.h"
#include "mission/EnergyManager.h"
#include "net/PlatformServices.h"
#include "tests/core/BootFixture.h"

namespace {
// Game time is handled in ticks here, while notices are scheduled in whole seconds.
constexpr int64_t kSecond = engine::DateTime::TicksPerSecond;

class PlatformCore : public BootFixture {
protected:
    // The reports made to the game services, in order.
    static std::vector<std::string> Reports() {
        std::vector<std::string> r;
        // The call log may hold other kinds of calls, so only lines starting with "progress " are
        // taken.
        for (auto& c : engine::GameServices::Calls())
            if (c.rfind("progress ", 0) == 0) r.push_back(c);
        return r;
    }
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToDataLoader());
        core = MainCore::Instance();
        progress = core->userSecureDataManager;
        energy = core->energyManager;
        // The energy limit is filled in some time after the boot. Tests that set the energy to the
        // limit minus 3 would write a negative amount if they ran before that.
        ASSERT_TRUE(StepUntil([this] { return energy->maxEnerge > 0; }));
        engine::EventLog::Clear();
    }
    int64_t Now() { return GameUtils::GetGameTime().Ticks(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(1.0f / 30);
    }
    MainCore* core = nullptr;
    UserSecureDataManager* progress = nullptr;
    EnergyManager* energy = nullptr;
};

// Of three saved notices, at +0.5 s, -1.5 s and +90 s, only the last can be scheduled, and it gets
// id 1004. The pause adds the full energy notice, which follows as 1005.
TEST_F(PlatformCore, PauseSchedulesTheFullEnergyNoticeAndTheSavedOnesFrom1004) {
    const int64_t t = Now();
    progress->SetUserEnergy(energy->maxEnerge - 3);
    // The last energy change is set to the present, so no part of the current charge has passed
    // and the three missing points take exactly 3 times chargeSec.
    progress->SetUserEnergyChageTimeTicks(t);
    std::vector<UserSecureData_LocalNotification> saved(3);
    saved[0].showTime = t + kSecond / 2, saved[0].text = "soon";
    saved[1].showTime = t - kSecond * 3 / 2, saved[1].text = "gone";
    saved[2].showTime = t + 90 * kSecond, saved[2].text = "supplies";
    progress->SetLocalNotificationList(saved);
    engine::Application::OnPause(true);
    engine::Application::OnPause(true);  // a second pause before a focus does nothing
    const auto scheduled = engine::LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, 1004);
    EXPECT_EQ(scheduled[0].text, "supplies");
    EXPECT_EQ(scheduled[0].seconds, 90);
    EXPECT_EQ(scheduled[1].id, 1005);
    EXPECT_EQ(scheduled[1].seconds, 3 * energy->chargeSec);
    EXPECT_EQ(scheduled[1].title, "Kestrane");
    // The notice half a second ahead stays saved unscheduled; the one 1.5 s past is dropped.
    std::vector<std::string> kept;
    for (const auto& n : progress->GetLocalNotificationList()) kept.push_back(n.text);
    // Three remain: "soon", "supplies" and the energy notice that the pause added to the saved
    // list.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], "soon");
    EXPECT_EQ(engine::EventLog::Find("notice_scheduled").size(), 2u);

    // Regaining focus cancels what was scheduled and lets the next pause work again. The ids then
    // restart at 1004 instead of counting on.
    engine::Application::OnFocus(true);
    EXPECT_TRUE(engine::LocalNotifications::Scheduled().empty());
    EXPECT_EQ(engine::EventLog::Find("notices_cancelled").size(), 1u);
    engine::Application::OnPause(true);
    ASSERT_FALSE(engine::LocalNotifications::Scheduled().empty());
    EXPECT_EQ(engine::LocalNotifications::Scheduled()[0].id, 1004);
}

TEST_F(PlatformCore, AFullPoolReplacesTheOldEnergyNoticeByNone) {
    const int64_t t = Now();
    // With no energy missing there is nothing to announce, so the pause should remove the old
    // notice and add no new one.
    energy->refillEnergy();
    ASSERT_EQ(energy->getBlankEnergyCount(), 0);
    UserSecureData_LocalNotification old;
    old.showTime = t + 600 * kSecond;
    LocalizationDataManager_v2* loc = core->localizationDataManager_v2;
    auto entry = loc->GetData(loc->LanguageName(), "LocalPush_FullEnergy");
    ASSERT_TRUE(entry);
    // A saved notice carries no kind, just a time and a text. The old energy notice is recognised
    // by its text, so the test takes it from the same table entry the game uses.
    old.text = entry->Localization_Data;
    progress->SetLocalNotificationList({old});
    core->localNotificationManager->OnPause();
    EXPECT_TRUE(progress->GetLocalNotificationList().empty());
    EXPECT_TRUE(engine::LocalNotifications::Scheduled().empty());
}

TEST_F(PlatformCore, WithoutTheFullEnergyEntryNoNoticeIsAddedOrRemoved) {
    const int64_t t = Now();
    progress->SetUserEnergy(energy->maxEnerge - 3);
    std::vector<UserSecureData_LocalNotification> saved(1);
    saved[0].showTime = t + 60 * kSecond;
    saved[0].text = "Your energy is full. Time for the next mission!";
    progress->SetLocalNotificationList(saved);
    // A language the table has no entries for.
    core->localizationDataManager_v2->language = "Japanese";
    // Without a table text the manager can neither recognise the old energy notice nor word a new
    // one, although three points are missing. The saved notice is therefore treated like any other
    // and scheduled for its 60 seconds.
    core->localNotificationManager->OnPause();
    const auto kept = progress->GetLocalNotificationList();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, saved[0].text);
    ASSERT_EQ(engine::LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(engine::LocalNotifications::Scheduled()[0].seconds, 60);
}

TEST_F(PlatformCore, AchievementsAreReportedUntilTheServiceAnswersOnce) {
    AchievementManager* a = core->achievementManager;
    using K = GameDefine::KillType;
    // 99 to 101 lifetime head shots: the first and the hundredth in one call.
    progress->SetKillEnemyCount(K::HeadShot, 101);
    // The total already includes the 2 new kills, so the count went from 99 to 101 and passed 100
    // on the way. The first-kill achievement is reported too, because it was never marked.
    a->KillAchievementAction(K::HeadShot, 2);
    // Neither this call nor the chapter call below adds a report; the total after both is still
    // two.
    a->KillAchievementAction(K::DoubleKill, 0);
    a->ChapterAchievementAction(1);
    auto calls = Reports();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "progress " + AchievementIds::Kill(K::HeadShot, 1) + " 100");
    EXPECT_EQ(calls[1], "progress " + AchievementIds::Kill(K::HeadShot, 100) + " 100");
    // Sending a report does not mark it. The mark is set when the service's answer arrives, which
    // takes a frame or more, and it then stops later kills from reporting again.
    EXPECT_FALSE(progress->GetKillAchievement(K::HeadShot, 1));
    Frames(2);
    EXPECT_TRUE(progress->GetKillAchievement(K::HeadShot, 1));
    EXPECT_TRUE(progress->GetKillAchievement(K::HeadShot, 100));
    a->KillAchievementAction(K::HeadShot, 5);
    EXPECT_EQ(Reports().size(), 2u);

    // A refusal still marks; a silent service leaves the flag so the next event reports again.
    engine::GameServices::Script({.answers = true, .success = false});
    a->ChapterAchievementAction(0);
    Frames(2);
    EXPECT_TRUE(progress->GetChapterAchievement(0));
    engine::GameServices::Script({.answers = false});
    a->BuyGunAchievementAction(GameDefine::GunType::Pistol);
    a->BuyGunAchievementAction(GameDefine::GunType::Special);
    Frames(2);
    // The service did not answer the first pistol report, so the flag is still clear and the same
    // purchase is reported again.
    a->BuyGunAchievementAction(GameDefine::GunType::Pistol);
    EXPECT_FALSE(progress->GetBuyGunAchievement(GameDefine::GunType::Pistol, 1));
    // Two head shot reports, one for chapter 0 and two for the pistol make five; the special gun
    // adds none.
    EXPECT_EQ(Reports().size(), 5u);
    EXPECT_FALSE(engine::EventLog::Find("achievement").empty());
}

}  // namespace
