// The repeatable modes' result screens on the prison-escape stage: Skip after a failure and Continue after
// a clear pay coins and energy and load a newly drawn random mission; short coins or energy change nothing.
#include <gtest/gtest.h>

#include "core/data/UserSecureDataManager.h"
#include "engine/data/Format.h"
#include "engine/log/EventLog.h"
#include "engine/ui/Text.h"
#include "mission/CurrencyUtils.h"
#include "mission/EnergyManager.h"
#include "mission/MissionFlow_End.h"
#include "mission/MissionTexts.h"
#include "screens/MissionScreens.h"
#include "tests/player/StageFixture.h"

namespace {
using GameDefine::GamePlayState;
using GameDefine::MissionType;

// The fixture's pointers belong to the mission started in SetUp. A test that starts another stage
// has to fetch the mission and its end flow again.
class ModeResults : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_PrisonEscape_000";
        ASSERT_NE(StartMission(), nullptr);
        m = Mission_X::Instance();
        progress = MainCore::Instance()->userSecureDataManager;
        end = m->B_MissionFlows_End->GetComponent<MissionFlow_End>();
        // The record is copied after the mission has started, so it already includes what the
        // start wrote. The tests compare against this copy and not against fixed numbers.
        before = Record();
    }
    DataModeProgress Record() const { return progress->GetModeProgressData(0, MissionType::PrisonEscape); }
    // The balance is read through its printed form. std::stoll stops at the first character that
    // is not a digit, so this holds only for amounts that print as plain digits, as the small ones
    // used here do.
    int64_t Coins() const { return std::stoll(CurrencyUtils::GetCountToString(progress->GetCoin())); }
    void SetCoins(int64_t n) { progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency(std::to_string(n))); }
    engine::Button* Button(const char* screen, const char* name) const {
        return MainCore::Instance()->uiPopUpManager->FindButton(screen, name);
    }
    bool Shown(const char* screen) const { return MainCore::Instance()->uiPopUpManager->CheckIsView(screen); }
    // StartMission accounts for the first load of the scene, so a second entry is the reload. The
    // random missions share one scene, which is why its name stays the same. The result is false
    // if the wait runs out.
    bool Reloads() const {
        return StepUntil([] { return ScenesLoaded("Mission_00_PrisonEscape_000").size() >= 2; }, 5);
    }

    Mission_X* m = nullptr;
    UserSecureDataManager* progress = nullptr;
    MissionFlow_End* end = nullptr;
    DataModeProgress before;
};

// All rows click the same button on one failure screen, so each refused row must leave the screen
// usable for the next one.
TEST_F(ModeResults, SkipPaysItsPriceAndEnergyOrChangesNothing) {
    struct Row { const char* name; int64_t coins; int32_t energy; bool skips; bool energyDialog; };
    const Row rows[] = {
        {"coins short", 299, 10, false, false},
        {"energy short", 1000, 2, false, true},
        {"coins and energy", 1000, 10, true, false},  // last: it leaves the scene
    };
    end->PlayerDead();
    // The price fields belong to the mode's own menu class. The cast gives null for any other
    // menu, and the assertion stops the test before they are read.
    auto* fail = dynamic_cast<UI_MissionResultFailMenu_Mode*>(m->ui_MissionResultFailMenu.Get());
    ASSERT_NE(fail, nullptr);
    // Level 0 of the chapter's prison-escape table: 300 coins, 3 energy.
    ASSERT_EQ(m->level, 0);
    EXPECT_EQ(fail->coinPrice, "300");
    EXPECT_EQ(fail->SkipPrice->GetText(), "300");
    ASSERT_NE(Button("UI_MissionResultFailMenu", "Button_Skip"), nullptr);
    // The refused rows sit one below each limit: 299 of 300 coins, and 2 of 3 energy. The second
    // has coins to spare, so it also proves that no coins are taken when the energy turns out to
    // be short.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetCoins(r.coins);
        progress->SetUserEnergy(r.energy);
        ASSERT_TRUE(Button("UI_MissionResultFailMenu", "Button_Skip")->Click());
        EXPECT_EQ(Shown("UI_PopUp_Energy"), r.energyDialog);
        // The dialog is closed again so that the next row's check does not find it left over.
        if (r.energyDialog) MainCore::Instance()->uiPopUpManager->Hide("UI_PopUp_Energy");
        // The paying row ends with 1000 - 300 = 700 coins and 10 - 3 = 7 energy.
        EXPECT_EQ(Coins(), r.skips ? r.coins - 300 : r.coins);
        EXPECT_EQ(progress->GetUserEnergy(), r.skips ? r.energy - 3 : r.energy);
        const DataModeProgress now = Record();
        // A skip draws a new mission, which raises the count by one and leaves the record Ready. A
        // refused click keeps the record in Play, although the player has already died.
        EXPECT_EQ(now.ModeCount, r.skips ? before.ModeCount + 1 : before.ModeCount);
        EXPECT_EQ(now.GamePlayState, r.skips ? GamePlayState::Ready : GamePlayState::Play);
        if (r.skips) {
            EXPECT_TRUE(Reloads());
        }
    }
}

TEST_F(ModeResults, ARetryRecordsTheMissionAndKeepsTheRandomOne) {
    end->PlayerDead();
    progress->SetUserEnergy(10);
    ASSERT_TRUE(Button("UI_MissionResultFailMenu", "Button_Retry")->Click());
    UI_MissionResultFailMenu* fail = m->ui_MissionResultFailMenu.Get();
    EXPECT_EQ(fail->currentChapter, 0);
    EXPECT_EQ(fail->currentMissionType, MissionType::PrisonEscape);
    EXPECT_EQ(fail->currentLevel, m->level);
    // An unchanged count shows that the retry replays the mission already drawn. The reload alone
    // would not show this, since a new draw loads the same scene.
    EXPECT_EQ(Record().ModeCount, before.ModeCount);
    EXPECT_TRUE(Reloads());
}

TEST_F(ModeResults, ContinueDrawsOncePaysEnergyAndLoadsTheNextMission) {
    // As the clear's timer does after the last kill.
    progress->SetPlayStateModeProgressData(0, MissionType::PrisonEscape, GamePlayState::Success);
    end->GameClear();
    // The base screen's Next stays; Continue is the mode's own.
    ASSERT_NE(Button("UI_MissionResultSuccessMenu_1", "Button_Next"), nullptr);
    ASSERT_NE(Button("UI_MissionResultSuccessMenu_1", "Button_Continue"), nullptr);

    // With 2 energy the click still draws: the record turns Ready and the count rises before the
    // energy is found short. Only the payment and the load are held back.
    progress->SetUserEnergy(2);
    ASSERT_TRUE(Button("UI_MissionResultSuccessMenu_1", "Button_Continue")->Click());
    EXPECT_TRUE(Shown("UI_PopUp_Energy"));
    const DataModeProgress drawn = Record();
    EXPECT_EQ(drawn.GamePlayState, GamePlayState::Ready);
    EXPECT_EQ(drawn.ModeCount, before.ModeCount + 1);
    EXPECT_EQ(progress->GetUserEnergy(), 2);
    MainCore::Instance()->uiPopUpManager->Hide("UI_PopUp_Energy");

    // The second click finds the Ready record, pays 10 - 3 = 7 and loads. Without that rule, a
    // player short of energy could draw again with every click.
    progress->SetUserEnergy(10);
    ASSERT_TRUE(Button("UI_MissionResultSuccessMenu_1", "Button_Continue")->Click());
    EXPECT_EQ(Record().ModeCount, drawn.ModeCount);  // a Ready record is kept, not drawn again
    EXPECT_EQ(progress->GetUserEnergy(), 7);
    EXPECT_TRUE(Reloads());
}

TEST_F(ModeResults, TheNormalStagesResultScreensOfferNeitherSkipNorContinue) {
    stage_ = "Mission_00_Normal_001";
    ASSERT_NE(StartMission(), nullptr);
    // SetUp has already started the prison-escape stage, so the fixture's end pointer does not
    // belong to this mission.
    MissionFlow_End* normalEnd = Mission_X::Instance()->B_MissionFlows_End->GetComponent<MissionFlow_End>();
    normalEnd->PlayerDead();
    EXPECT_NE(Button("UI_MissionResultFailMenu", "Button_Retry"), nullptr);
    EXPECT_EQ(Button("UI_MissionResultFailMenu", "Button_Skip"), nullptr);
    // The success screen is shown directly, with no clear, because only its set of buttons matters
    // here.
    Mission_X::Instance()->ui_MissionResultSuccessMenu_1->Show();
    EXPECT_NE(Button("UI_MissionResultSuccessMenu_1", "Button_Next"), nullptr);
    EXPECT_EQ(Button("UI_MissionResultSuccessMenu_1", "Button_Continue"), nullptr);
}

// Each random mission of the three modes in both playable chapters names its failure, its hint and its clear:
// every one of them printed an empty text once.
TEST_F(ModeResults, EveryRandomMissionsResultScreensPrintTheirTexts) {
    struct Row { const char* stage; int chapter; MissionType type; };
    const Row rows[] = {
        {"Mission_00_PrisonEscape_000", 0, MissionType::PrisonEscape}, {"Mission_00_Wanted_000", 0, MissionType::Wanted},
        {"Mission_00_MultiKill_000", 0, MissionType::MultiKill},       {"Mission_01_PrisonEscape_000", 1, MissionType::PrisonEscape},
        {"Mission_01_Wanted_000", 1, MissionType::Wanted},             {"Mission_01_MultiKill_000", 1, MissionType::MultiKill},
    };
    // Six stages with three missions each give 18 passes, and each pass shows the failure screen
    // for both reasons and then the success screen.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        stage_ = r.stage;
        ASSERT_NE(StartMission(), nullptr);
        Mission_X* mission = Mission_X::Instance();
        auto* fail = dynamic_cast<UI_MissionResultFailMenu_Mode*>(mission->ui_MissionResultFailMenu.Get());
        auto* success = dynamic_cast<UI_MissionResultSuccessMenu_Mode*>(mission->ui_MissionResultSuccessMenu_1.Get());
        ASSERT_TRUE(fail && success);
        const int count = DataModeProgress_Max::MissionInfoIndex_Max(r.chapter, r.type);
        // Fixing the count at 3 keeps the loop below from passing without checking anything if the
        // table were empty.
        ASSERT_EQ(count, 3);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            // The drawn mission's index changes only with a whole record (SetIndexModeProgressData keeps it).
            DataModeProgress record = progress->GetModeProgressData(r.chapter, r.type);
            record.MissionInfoIndex = i;
            // The record has to be stored before any screen is shown, because the text stem is
            // built from the stored index: chapter 0 with index 2 gives a stem that starts with C0
            // and ends in Random2.
            progress->SetModeProgressData(r.chapter, r.type, record);
            ASSERT_EQ(MissionTexts::RandomStem(*mission), engine::Format("C{0}_M{1}_Random{2}", r.chapter,
                                                                         GameDefine::ToInt(r.type), i));
            // Reason 1 goes to slot 0 and reason 2 to slot 1. The two texts must also differ, so
            // one general sentence for both causes would fail.
            std::string texts[2];
            for (int reason : {1, 2}) {
                fail->Show(reason);
                texts[reason - 1] = fail->FailText->GetText();
                EXPECT_FALSE(texts[reason - 1].empty()) << "reason " << reason;
                EXPECT_FALSE(fail->FailHintText->GetText().empty());
            }
            EXPECT_NE(texts[0], texts[1]);
            success->Show();
            EXPECT_FALSE(success->SuccessText->GetText().empty());
            // The log is not cleared between passes, so only the last entry belongs to the success
            // screen just shown. A missing text field falls back to an empty string and fails as
            // well.
            const auto shown = engine::EventLog::Find("result_screen");
            ASSERT_FALSE(shown.empty());
            EXPECT_NE(shown.back().fields.value("text", ""), "");
        }
    }
}

}  // namespace
