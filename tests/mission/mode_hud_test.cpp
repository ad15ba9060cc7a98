// The mode panel on the prison-escape stage, on the test clock: the countdown from the mission table,
// its failure at zero, the pause holding it, a decided mission, bad table values, the match countdown,
// and a mode retry paid with energy.
#include <gtest/gtest.h>

#include "core/data/UserSecureDataManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/MissionReward.h"
#include "screens/MissionScreens.h"
#include "tests/player/StageFixture.h"

namespace {

// Starts the stage named in stage_, moves the test clock on in kStageDt steps with RunFor, then
// reads the outcome from the panel's text, the fail screen and the event log. The helpers look the
// mission up through Mission_X::Instance() on every call and dereference it unchecked, so
// StartMission() has to succeed before any of them is used. Some tests also write the play state
// or the mission's table record directly, to reach cases that ordinary play would take long to
// produce.
class ModeHudTest : public StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Set after the base set-up and before a test calls StartMission().
        stage_ = "Mission_00_PrisonEscape_000";
    }
    static ControlUI_ModeUI* Mode() { return Mission_X::Instance()->controlUI->controlUI_ModeUI.Get(); }
    static std::string Shown() { return Mode()->Text_TimeLeft_PrisonEscape->GetText(); }
    // Failure is judged by what the player sees: a missing fail screen counts as not failed, as
    // does one that is there but inactive.
    static bool Failed() {
        auto* fail = Mission_X::Instance()->ui_MissionResultFailMenu.Get();
        return fail && fail->GetGameObject()->ActiveSelf();
    }
    static engine::Button* PauseButton(const char* name) {
        return MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionPauseMenu", name);
    }
};

TEST_F(ModeHudTest, TheCountdownStartsAtTheTimeLimitAndFailsWithReasonOneAtZero) {
    ASSERT_NE(StartMission(), nullptr);
    EXPECT_TRUE(Mode()->PrisonEscapeUISet->ActiveSelf());
    const auto first = engine::EventLog::Find("countdown");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().fields["panel"], "PrisonEscape");
    EXPECT_EQ(first.front().fields["text"], "03:00");
    engine::Engine::RunFor(60.0, kStageDt);
    EXPECT_EQ(Shown(), "02:00");
    // 60 + 119.5 leaves half a second of the 180, still shown as 00:01, so 00:00 appears only once
    // the time is really up.
    engine::Engine::RunFor(119.5, kStageDt);
    EXPECT_EQ(Shown(), "00:01");
    EXPECT_FALSE(Failed());
    engine::Engine::RunFor(1.0, kStageDt);
    EXPECT_EQ(Shown(), "00:00");
    ASSERT_TRUE(Failed());
    EXPECT_EQ(Mission_X::Instance()->ui_MissionResultFailMenu->shownReason, 1);
    EXPECT_EQ(Mission_X::Instance()->currentGamePlayState, GameDefine::GamePlayState::Fail);
    EXPECT_EQ(engine::EventLog::Find("mission_result").back().fields["reason"], 1);
}

TEST_F(ModeHudTest, ThePauseHoldsTheCountdownAndADecidedMissionIgnoresIt) {
    ASSERT_NE(StartMission(), nullptr);
    Mission_X::Instance()->controlUI->GetTransform().Find("Button_Pause")->GetGameObject()->GetComponent<engine::Button>()->Click();
    engine::Engine::RunFor(10.0, kStageDt);
    EXPECT_EQ(Shown(), "03:00");
    ASSERT_TRUE(PauseButton("Button_Continue")->Click());
    // The extra 0.05 s carries the clock past the one-second tick even if the summed frame steps
    // fall slightly short. 02:59 also proves that none of the ten paused seconds were counted.
    engine::Engine::RunFor(1.05, kStageDt);
    EXPECT_EQ(Shown(), "02:59");

    Mission_X::Instance()->currentGamePlayState = GameDefine::GamePlayState::Success;
    // 200 s is more than the 179 left, so a countdown still running would reach zero and fail the
    // mission.
    engine::Engine::RunFor(200.0, kStageDt);
    EXPECT_EQ(Shown(), "02:59");
    EXPECT_FALSE(Failed());
}

TEST_F(ModeHudTest, BadTableValuesStartNoCountdownAndZeroFailsAtOnce) {
    ASSERT_NE(StartMission(), nullptr);
    struct Row {
        const char* name;
        std::vector<std::string> timeLimit;
        const char* shown;
        bool fails;
    };
    // The zero row has to stay last: it brings up the fail screen, and nothing in the loop takes
    // it down again. "3 min" starts with a digit, so reading just the leading number would wrongly
    // start a countdown.
    const Row rows[] = {{"unparsable", {"3 min"}, "", false},
                        {"past the table", {}, "", false},
                        {"zero", {"0"}, "00:00", true}};
    // A reference to the mission's own record, not a copy, so each row's limit is what the panel
    // finds there.
    DataMission& data = *Mission_X::Instance()->missionReward->dataMission;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A decided mission ignores the countdown, so the state goes back to Play for each row.
        // The text is emptied too; if it is still empty two seconds later, the countdown begun by
        // StartMission() has stopped as well.
        Mission_X::Instance()->currentGamePlayState = GameDefine::GamePlayState::Play;
        Mode()->Text_TimeLeft_PrisonEscape->SetText("");
        data.TimeLimit = row.timeLimit;
        Mode()->SetPrisonEscapeUI();
        engine::Engine::RunFor(2.0, kStageDt);
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(Failed(), row.fails);
    }
}

TEST_F(ModeHudTest, AMatchCountdownShowsItsLengthAtOnceAndAgainReplacesIt) {
    ASSERT_NE(StartMission(), nullptr);
    ControlUI_ModeUI* mode = Mode();
    // 125 s is 2 * 60 + 5, and the text is checked before any frame is stepped.
    mode->SetShootingRangeUI(125);
    EXPECT_EQ(mode->Text_ShootingRange_Time->GetText(), "02:05");
    EXPECT_TRUE(mode->ShootingRangeUISet->ActiveSelf());
    EXPECT_FALSE(mode->Button_Pause->ActiveSelf());
    engine::Engine::RunFor(5.05, kStageDt);
    EXPECT_EQ(mode->Text_ShootingRange_Time->GetText(), "02:00");
    // The first countdown still has two minutes to go. If both ran on, its text would compete with
    // the 00:29 expected here.
    mode->SetShootingRangeUI(30);
    engine::Engine::RunFor(1.05, kStageDt);
    EXPECT_EQ(mode->Text_ShootingRange_Time->GetText(), "00:29");
    mode->SetShootingRangeScore(12, 7);
    EXPECT_EQ(mode->Text_ShootingRange_Score->GetText(), "<color=#FF9900>12</color> : 7");
}

TEST_F(ModeHudTest, AModeRetryPaysTheStagesEnergy) {
    ASSERT_NE(StartMission(), nullptr);
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    // Read once the mission is running, so only the retry's own cost is measured.
    const int energy = progress->GetUserEnergy();
    Mission_X::Instance()->controlUI->GetTransform().Find("Button_Pause")->GetGameObject()->GetComponent<engine::Button>()->Click();
    ASSERT_NE(PauseButton("Button_Retry"), nullptr);
    // Drops the events logged while starting and pausing, leaving those of the retry.
    engine::EventLog::Clear();
    ASSERT_TRUE(PauseButton("Button_Retry")->Click());
    EXPECT_EQ(progress->GetUserEnergy(), energy - 3);
    std::vector<std::string> sent;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    for (const auto& e : engine::EventLog::Find("analytics"))
        if (e.fields["name"].get<std::string>().rfind("STAGE_", 0) == 0) sent.push_back(e.fields["name"]);
    // Order counts in this comparison: the old run is closed before the new one is opened.
    EXPECT_EQ(sent, (std::vector<std::string>{"STAGE_FINISHED", "STAGE_STARTED"}));
}

}  // namespace
