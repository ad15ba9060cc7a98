// The energy dialog over a paused stage: the stage's cost, the countdown refreshed on the unscaled clock
// while the time scale is 0, the visible rows closing up into their slots, and the refresh ending on hide.
#include <gtest/gtest.h>

#include "core/GameUtils.h"
#include "core/data/LocalizationItem.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "mission/EnergyManager.h"
#include "screens/UI_PopUp_Energy.h"
#include "tests/player/StageFixture.h"

namespace {

// Each test starts on a paused stage with an empty energy pool and the dialog already open. With
// the time scale at 0, a timer on scaled time would never fire, so every refresh seen here comes
// from the unscaled clock.
class EnergyDialog : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_Normal_001";
        ASSERT_NE(StartMission(), nullptr);
        core = MainCore::Instance();
        core->userSecureDataManager->SetUserEnergy(0);
        ControlUI::SetTimeScale(0.0f, "test pause");
        core->uiPopUpManager->Show("UI_PopUp_Energy");
        dialog = core->uiPopUpManager->Get<UI_PopUp_Energy>("UI_PopUp_Energy");
        ASSERT_NE(dialog, nullptr);
    }
    // chargeTicks is a point in time, not a duration, so the wanted remainder is added to the
    // current game time. The label does not follow until the dialog's next refresh.
    void RemainingSeconds(double s) {
        core->energyManager->chargeTicks =
            GameUtils::GetGameTime().Ticks() + static_cast<int64_t>(s * engine::DateTime::TicksPerSecond);
    }
    std::string Countdown() const { return dialog->timeText->GetComponent<engine::Text>()->GetText(); }
    MainCore* core = nullptr;
    UI_PopUp_Energy* dialog = nullptr;
};

TEST_F(EnergyDialog, TheCountdownRunsAtTimeScaleZeroEveryHalfSecond) {
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(dialog->requiredEnergyText->GetText(), "1");  // stage 1 of the chapter's table
    // The game clock runs on while the dialog waits its half second.
    RemainingSeconds(61.9);
    // The label is read after the deadline has moved but before a refresh, so it still shows the
    // old text. Twelve frames must leave it alone.
    const std::string before = Countdown();
    engine::Engine::StepFrames(12, kStageDt);  // 0.4 s
    EXPECT_EQ(Countdown(), before);
    // Sixteen frames in all are about 0.53 s, just past the half second. About 61.4 s then remain
    // of the 61.9, which prints as 1 min 1 s.
    engine::Engine::StepFrames(4, kStageDt);
    EXPECT_EQ(Countdown(), "Next energy in 1 min 1 s");
    // At most 0.5 s passes in these 15 frames, so the refresh sees between 59.4 and 59.9 s and
    // prints 59 whichever frame it falls on.
    RemainingSeconds(59.9);
    engine::Engine::StepFrames(15, kStageDt);
    EXPECT_EQ(Countdown(), "Next energy in 0 min 59 s");
}

TEST_F(EnergyDialog, MinutesAndSecondsTruncateAndHaveNoHourPart) {
    struct Row { double seconds; int64_t minutes, rest; };
    // 4500 s must stay 75 minutes with no carry into hours. For a deadline already past, -1.5 s
    // gives 0 and -1: the division cuts towards zero instead of rounding down to -2.
    for (const Row& r : {Row{59.5, 0, 59}, Row{61.5, 1, 1}, Row{75 * 60, 75, 0}, Row{-1.5, 0, -1}}) {
        SCOPED_TRACE(r.seconds);
        const auto [m, s] =
            UI_PopUp_Energy::MinutesSeconds(static_cast<int64_t>(r.seconds * engine::DateTime::TicksPerSecond));
        EXPECT_EQ(m, r.minutes);
        EXPECT_EQ(s, r.rest);
    }
}

TEST_F(EnergyDialog, VisibleRowsCloseUpIntoTheSlotsAndAFullPoolHidesThem) {
    // No video left today: the waiting row moves up into the video row's slot.
    for (int i = 0; i < 30; ++i) core->userSecureDataManager->PlusDailyAds(GameUtils::GetGameTime());
    // Sixteen frames outlast the half-second wait, so at least one refresh has run since the ads
    // were counted.
    engine::Engine::StepFrames(16, kStageDt);
    auto row = [this](size_t i) { return dialog->ListItems[i].Get(); };
    ASSERT_EQ(dialog->ListItemPos.size(), 3u);
    EXPECT_TRUE(row(0)->ActiveSelf());
    EXPECT_FALSE(row(1)->ActiveSelf());
    EXPECT_TRUE(row(2)->ActiveSelf());
    EXPECT_EQ(row(0)->GetComponent<engine::RectTransform>()->anchoredPosition, dialog->ListItemPos[0]);
    // Slots are handed out by counting visible rows, not by row number: with rows 0 and 2 visible,
    // row 2 takes slot 1 and slot 2 stays unused.
    EXPECT_EQ(row(2)->GetComponent<engine::RectTransform>()->anchoredPosition, dialog->ListItemPos[1]);

    core->userSecureDataManager->SetUserEnergy(core->balanceDataManager_v2->GetMaxEnergy());
    engine::Engine::StepFrames(16, kStageDt);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(row(i)->ActiveSelf()) << i;
    EXPECT_EQ(dialog->requiredEnergyText->GetText(), "1");
}

TEST_F(EnergyDialog, HidingEndsTheRefresh) {
    // The timer must be live first, otherwise finding it dead after the hide would prove nothing.
    ASSERT_TRUE(dialog->showTimer.IsLive());
    core->uiPopUpManager->Hide("UI_PopUp_Energy");
    EXPECT_FALSE(dialog->showTimer.IsLive());
    const std::string shown = Countdown();
    // Moving the deadline gives a refresh that was still running something new to print. Thirty
    // frames are a full second, long enough for it to show.
    RemainingSeconds(61);
    engine::Engine::StepFrames(30, kStageDt);
    EXPECT_EQ(Countdown(), shown);
}

}  // namespace
