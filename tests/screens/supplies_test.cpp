// The supplies event in the lobby on the test clock: the introduction, the diamonds, three weapons each
// after its countdown with one saved notice, the end for good, and the screens' refusals and ways out.
#include <chrono>

#include "core/GameUtils.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/UI_MainMenu.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/Icon_Supplies.h"
#include "screens/UI_PopUp_Supplies.h"
#include "mission/CurrencyUtils.h"
#include "core/TutorialManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr int64_t kTicks = engine::DateTime::TicksPerSecond;
const char* const kIntro = "UI_PopUp_Supplies_Tutorial_0";
const char* const kOpen = "UI_PopUp_Supplies_2";
const char* const kNext = "UI_PopUp_Supplies_Tutorial_1";
const char* const kWait = "UI_PopUp_Supplies_1";

class Supplies : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // Replies set the game clock to the server's: the server keeps the test clock's time.
        ASSERT_TRUE(Settle());
        KeepServerOnTestClock();
        // Past the opening stages, where the event begins; the upload's reply brings the server's clock.
        core->userSecureDataManager->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
        core->userSecureDataManager->CommitToServer();
        ASSERT_TRUE(Settle());
        ReenterLobby();
    }
    void ReenterLobby() {
        ui->Hide("UI_MainMenu");
        ui->Show("UI_MainMenu");
        Frames(8);  // the icon starts 0.2 s after it is enabled
    }
    UserSecureData_Supplies Record() { return core->userSecureDataManager->GetSuppliesEvent(); }
    int64_t Diamonds() { return std::stoll(CurrencyUtils::GetCountToString(core->userSecureDataManager->GetDiamond())); }
    Icon_Supplies* Icon() { return ui->Get<UI_MainMenu>("UI_MainMenu")->GetComponentInChildren<Icon_Supplies>(); }
    bool IconShown() { return Visible("UI_MainMenu", "Icon_Supplies/Root"); }
    bool ReadyMark() { return Visible("UI_MainMenu", "Icon_Supplies/Root/GetButton"); }
    // The opening screen's confirm button, 1.5 s after it opened, and on to the follow-up's button.
    void ConfirmAndGoOn(bool followUp = true) {
        EXPECT_FALSE(Visible(kOpen, "Panel/Button_Confirm"));
        Frames(46);
        ASSERT_TRUE(Tap(kOpen, "Panel/Button_Confirm"));
        if (followUp) {
            ASSERT_TRUE(Tap(kNext, "Panel/Button_OK"));
        }
        Frames(8);  // the icons start again 0.2 s later
    }
    // Time passes on the device and at the server alike (each reply sets the game clock again); the two
    // may still differ by the real time a test takes, so waits carry a margin of two seconds.
    void Later(double seconds) {
        // A reply already on its way would carry the server's earlier time.
        EXPECT_TRUE(Settle());
        engine::Clock::Advance(seconds + 2);
        KeepServerOnTestClock();
    }
    void KeepServerOnTestClock() {
        server->SetServerTimeOffset(static_cast<double>(engine::Clock::UtcNow().Ticks() - HostNowTicks()) / kTicks);
    }
    static int64_t HostNowTicks() {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return engine::DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    }
    std::vector<UserSecureData_LocalNotification> Notices() {
        return core->userSecureDataManager->GetLocalNotificationList();
    }
};

TEST_F(Supplies, TheRecordsLifeFromTheDiamondsToTheEnd) {
    ASSERT_TRUE(Shown(kIntro));
    EXPECT_FALSE(IconShown());
    // Later (as the back key) grants nothing; the introduction comes again.
    ASSERT_TRUE(Tap(kIntro, "Panel/Button_Close"));
    ReenterLobby();
    ASSERT_TRUE(Shown(kIntro));

    const int64_t diamonds = Diamonds();
    ASSERT_TRUE(Tap(kIntro, "Panel/Button_OK"));
    ASSERT_TRUE(Shown(kOpen));
    EXPECT_EQ(Diamonds(), diamonds + 50);
    EXPECT_EQ(TextOf(kOpen, "Panel/RewardIcon_Diamond/Text_Count"), "50");
    EXPECT_TRUE(Record().isGet);
    ConfirmAndGoOn();

    const char* const rewards[] = {"Key_Special_T0-0", "Key_Special_T0-1", "Key_Special_T0-2"};
    const int64_t delays[] = {3600, 14400, 43200};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        UserSecureData_Supplies r = Record();
        EXPECT_EQ(r.getEventNum, k);
        EXPECT_FALSE(r.isGet);
        EXPECT_NEAR(static_cast<double>(r.getEventTicks - GameUtils::GetGameTime().Ticks()) / kTicks, delays[k - 1], 2.0);
        ASSERT_EQ(Notices().size(), 1u);  // the latest start's notice only
        EXPECT_EQ(Notices()[0].showTime, r.getEventTicks);
        EXPECT_TRUE(IconShown());
        EXPECT_FALSE(ReadyMark());

        Later(static_cast<double>(delays[k - 1]));
        Frames(7);
        EXPECT_TRUE(ReadyMark());
        ASSERT_TRUE(Tap("UI_MainMenu", "Icon_Supplies/Root"));
        ASSERT_TRUE(Shown(kOpen));
        EXPECT_TRUE(core->userSecureDataManager->IsBuyWeapon(rewards[k - 1]));
        EXPECT_TRUE(Visible(kOpen, "Panel/RewardIcon_Gun/Image_Gun_" + std::to_string(k - 1)));
        EXPECT_EQ(Record().getEventTicks, -1);
        ConfirmAndGoOn(k < 3);
    }
    EXPECT_EQ(Record().getEventNum, 4);
    EXPECT_TRUE(Record().eventEnd);
    EXPECT_FALSE(IconShown());
    ReenterLobby();
    EXPECT_FALSE(Shown(kIntro));
    EXPECT_FALSE(IconShown());

    std::vector<int> events;
    for (const auto& e : engine::EventLog::Find("supplies")) events.push_back(e.fields["event"]);
    EXPECT_EQ(events, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(engine::EventLog::Find("notice_saved").size(), 3u);
}

// A new player meets the introduction on the first visit of the lobby, before any stage is cleared.
class SuppliesFirstVisit : public LobbyFixture {};

TEST_F(SuppliesFirstVisit, ANewPlayerGetsTheIntroductionAndItsDiamondsAtOnce) {
    ASSERT_TRUE(core->tutorialManager && core->tutorialManager->IsFirstRunPhase());
    ui->Hide("UI_MainMenu");
    ui->Show("UI_MainMenu");
    Frames(8);  // the icon starts 0.2 s after it is enabled
    ASSERT_TRUE(Shown(kIntro));
    const int64_t diamonds = std::stoll(CurrencyUtils::GetCountToString(core->userSecureDataManager->GetDiamond()));
    ASSERT_TRUE(Tap(kIntro, "Panel/Button_OK"));
    ASSERT_TRUE(Shown(kOpen));
    EXPECT_EQ(std::stoll(CurrencyUtils::GetCountToString(core->userSecureDataManager->GetDiamond())), diamonds + 50);
}

TEST_F(Supplies, CountdownTextsHoursMinutesAndSeconds) {
    struct Row { int64_t seconds; const char* text; };
    for (const Row& r : {Row{3725, "01:02:05"}, Row{360000, "100:00:00"}, Row{59, "00:00:59"}}) {
        EXPECT_EQ(supplies::CountdownText(r.seconds), r.text) << r.seconds;
    }
}

TEST_F(Supplies, AnOpeningScreenWithNothingDueStillGetsItsWayOut) {
    UserSecureData_Supplies taken;
    taken.isGet = true;
    core->userSecureDataManager->SetSuppliesEvent(taken);
    const int64_t diamonds = Diamonds();
    ui->Show(kOpen);
    EXPECT_FALSE(Visible(kOpen, "Panel/RewardIcon_Diamond"));
    EXPECT_FALSE(Visible(kOpen, "Panel/SupplyBox_01"));
    ConfirmAndGoOn();
    EXPECT_EQ(Diamonds(), diamonds);
    EXPECT_EQ(Record().getEventNum, 1);  // the follow-up moved the event on
}

TEST_F(Supplies, AWeaponNotYetDueIsRefusedAndTheWaitingScreenCountsDownAndCloses) {
    UserSecureData_Supplies waiting;
    waiting.getEventNum = 2;
    waiting.getEventTicks = GameUtils::GetGameTime().Ticks() + 3725 * kTicks + kTicks / 2;
    core->userSecureDataManager->SetSuppliesEvent(waiting);
    ui->Show(kOpen);
    Frames(1);
    EXPECT_FALSE(Shown(kOpen));
    EXPECT_FALSE(core->userSecureDataManager->IsBuyWeapon("Key_Special_T0-1"));
    EXPECT_EQ(Record().getEventTicks, waiting.getEventTicks);

    ui->Show(kWait);
    auto* screen = ui->Get<UI_PopUp_Supplies_1>(kWait);
    EXPECT_EQ(screen->weaponKey, "Key_Special_T0-1");
    EXPECT_EQ(TextOf(kWait, "Panel/Text_ItemName"), core->localizationDataManager_v2->GetWeaponName("Key_Special_T0-1"));
    EXPECT_EQ(TextOf(kWait, "Panel/Text_Time"), "01:02:05");
    // The coming weapon's picture at its own size, not stretched over the template's frame.
    ASSERT_TRUE(screen->iconImage);
    EXPECT_TRUE(StepUntil([&] { return !screen->iconImage->sprite.empty(); }));
    EXPECT_EQ(engine::RectTransform::Of(screen->iconImage->GetGameObject())->sizeDelta, glm::vec2(1, 1));
    Later(3725.0);
    Frames(7);
    EXPECT_FALSE(Shown(kWait));
}

TEST_F(Supplies, ARestartDuringACountdownResumesItWithoutASecondNotice) {
    ASSERT_TRUE(Tap(kIntro, "Panel/Button_OK"));
    ConfirmAndGoOn();
    const UserSecureData_Supplies started = Record();
    ASSERT_EQ(started.getEventNum, 1);
    Restart();
    engine::SceneManager::LoadScene("00_BlankLoader");
    ASSERT_TRUE(StepUntil([] { return Shown("UI_MainMenu"); }, 20));
    core = MainCore::Instance();
    ui = core->uiPopUpManager;
    Frames(8);
    EXPECT_EQ(Record().getEventTicks, started.getEventTicks);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_TRUE(IconShown());
}

}  // namespace
