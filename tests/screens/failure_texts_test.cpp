// What a failure screen names, on the shipped stages played until they fail on their own: the cause that
// ended the mission, never one the stage cannot have (the sniper's shot read "an innocent died", the
// multi-kill gunmen's "the time ran out"), and the log line reads as the screen does.
#include <gtest/gtest.h>

#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/ui/Text.h"
#include "mission/MissionFlow_End.h"
#include "screens/MissionScreens.h"
#include "tests/player/StageFixture.h"

namespace {

class FailureTexts : public StageFixture {
protected:
    // Steps game time until the failure screen is up, at most `seconds`.
    static bool FailsWithin(double seconds) {
        Mission_X* m = Mission_X::Instance();
        for (int i = 0; i < static_cast<int>(seconds * 30) && m->currentGamePlayState != GameDefine::GamePlayState::Fail; ++i)
            engine::Engine::Step(kStageDt);
        return m->currentGamePlayState == GameDefine::GamePlayState::Fail;
    }
};

TEST_F(FailureTexts, EachStageAndModeNamesWhatEndedIt) {
    struct Row {
        const char* stage;
        const char* event;  // raised on the end-flow object; none: the stage is left to fail on its own
        double seconds;
        const char* text;
        const char* cause;
    };
    const Row rows[] = {
        {"Mission_00_Normal_003", nullptr, 40, "Mission failed: the target shot the hostage.", "HostageShot"},
        {"Mission_00_Normal_005", nullptr, 30, "Mission failed: you were shot.", "PlayerShot"},
        {"Mission_00_MultiKill_000", nullptr, 60, "Mission failed: you were shot.", "PlayerShot"},
        {"Mission_00_PrisonEscape_000", nullptr, 200, "Mission failed: the time ran out.", "TimeUp"},
        {"Mission_00_MultiKill_000", "OnKillCitizen", 1, "Mission failed: an innocent was hit.", "Reason"},
        {"Mission_00_PrisonEscape_000", "OnKillCitizen", 1, "Mission failed: an innocent was hit.", "Reason"},
        {"Mission_00_Wanted_000", "OnPlayerDead", 1, "Mission failed: you were shot.", "PlayerShot"},
        {"Mission_01_Wanted_000", "OnKillCitizen", 1, "Mission failed: an innocent was hit.", "Reason"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.stage) + (r.event ? std::string(" ") + r.event : " left alone"));
        stage_ = r.stage;
        ASSERT_NE(StartMission(), nullptr);
        engine::EventLog::Clear();
        Mission_X* m = Mission_X::Instance();
        if (r.event) {
            EXPECT_TRUE(engine::Graphs::TriggerEvent(m->B_MissionFlows_End.Get(), r.event));
        }
        ASSERT_TRUE(FailsWithin(r.seconds));
        EXPECT_EQ(m->ui_MissionResultFailMenu->FailText->GetText(), r.text);
        const auto screens = engine::EventLog::Find("result_screen");
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].line, std::string("failure screen: ") + r.text);
        EXPECT_EQ(screens[0].fields.value("cause", ""), r.cause);
        EXPECT_EQ(screens[0].fields.value("reason", 0), 1);
    }
}

// The hostage stage says what its timer is for as it starts, not only when it has run out.
TEST_F(FailureTexts, TheHostageStageSaysItsTimerAtTheStart) {
    stage_ = "Mission_00_Normal_003";
    ASSERT_NE(StartMission(), nullptr);
    const auto threats = engine::EventLog::Find("hostage_threat");
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(threats[0].fields.value("seconds", 0.0), 30.0);
    EXPECT_NE(threats[0].line.find("hostage"), std::string::npos) << threats[0].line;
    EXPECT_NE(threats[0].line.find("30 s"), std::string::npos) << threats[0].line;
}

}  // namespace
