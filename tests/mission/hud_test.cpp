// The mission HUD on the first stage, driven by frames on the test clock: the mission text, the danger
// notice, the reload button and notice, the pause button and the pause screen, and the first-mission
// tutorial with the core object's first-run checks.
#include <gtest/gtest.h>

#include "actors/Actor.h"
#include "core/TutorialManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "devtools/RunnerInput.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"
#include "engine/ui/Text.h"
#include "mission/EnergyManager.h"
#include "mission/MissionFlow_End.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "screens/MissionScreens.h"
#include "tests/player/StageFixture.h"

namespace {

using Danger = ControlUI::DangerNoticeType;

// The helpers look up the mission, the HUD and the core again on every call and cache nothing, so
// they still point at live objects after a test restarts the stage. Those that go through the HUD
// need a mission that has already started.
class HudTest : public StageFixture {
  protected:
    ControlUI* Hud() const { return Mission_X::Instance()->controlUI.Get(); }
    // The path is relative to the HUD's own transform, and an unknown path gives null. Callers use
    // the result at once, so each path has to match the stage content.
    engine::GameObject* HudPart(const std::string& path) const {
        engine::Transform* t = Hud()->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    static bool Shown(const std::string& screen) {
        for (const auto& s : MainCore::Instance()->uiPopUpManager->ShownScreens())
            if (s == screen) return true;
        return false;
    }
    // With no field given, every event of that name counts. With one, a missing field reads as an
    // empty string and so matches only an empty value. The field has to hold text: the JSON
    // library throws when the stored type differs from the default's.
    static int Count(const std::string& event, const std::string& field = {}, const std::string& value = {}) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find(event))
            if (field.empty() || e.fields.value(field, "") == value) ++n;
        return n;
    }
    // Starts at the screen centre and steps one frame after each drag step, so the game sees the
    // movement spread over frames, not as one jump. The loop ends when the runner reports that no
    // step is left.
    static void Drag(float dx, float dy) {
        const glm::vec2 from = engine::UIRaycast::ScreenSize() * 0.5f;
        for (int i = 0; RunnerDragStepFrom(from, dx, dy, 10, i); ++i) engine::Engine::Step(kStageDt);
    }
    static int Energy() { return MainCore::Instance()->userSecureDataManager->GetUserEnergy(); }
};

TEST_F(HudTest, MissionTextAndLabelsAreSetAndTheReloadNoticeStartsHidden) {
    ASSERT_NE(StartMission(), nullptr);
    // The front entry is checked, so the mission text has to be the first HUD text logged after
    // the start.
    const auto texts = engine::EventLog::Find("hud_text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().fields["name"], "Text_Mission");
    EXPECT_EQ(texts.front().fields["text"], "Mission: Eliminate the smuggler");
    EXPECT_EQ(Hud()->TextReload->GetText(), "Reload");
    EXPECT_EQ(Hud()->TextZoom->GetText(), "Zoom");
    EXPECT_FALSE(Hud()->reloadText->ActiveSelf());
    // The background takes the text's size a frame after the text is enabled.
    const auto* background = Hud()->controlUI_TextMission->ControlUI_TextMission_Background.Get();
    EXPECT_EQ(background->sizeDelta, glm::vec2(790.0f, 50.0f));
}

TEST_F(HudTest, MissionTextFollowsTheStageKeyAndTheRepeatableModesHideIt) {
    ASSERT_NE(StartMission(), nullptr);
    Mission_X* m = Mission_X::Instance();
    LocalizationDataManager_v2* loc = MainCore::Instance()->localizationDataManager_v2;
    PData_LocalizationItem_v2 hint;
    // The item is stored under the language in use, otherwise the lookup for the first row would
    // not find it. That row runs level 3 and expects this data behind the prefix "Mission: ".
    hint.Language = loc->LanguageName();
    hint.Localization_Key = "C0_M0_S3_InGameHint";
    hint.Localization_Data = "Find the fourth man";
    loc->SetData(hint);

    struct Row {
        const char* name;
        GameDefine::MissionType type;
        int level;
        bool shown;
        const char* text;
    };
    // Only the first row's text is written by this test; the text of the special mission has to
    // come from the localization already loaded.
    const Row rows[] = {
        {"normal stage 3", GameDefine::MissionType::Normal, 3, true, "Mission: Find the fourth man"},
        {"special", GameDefine::MissionType::Special, 0, true, "Mission: Eliminate both targets"},
        {"prison escape", GameDefine::MissionType::PrisonEscape, 0, false, ""},
        {"wanted", GameDefine::MissionType::Wanted, 0, false, ""},
        {"multi-kill", GameDefine::MissionType::MultiKill, 0, false, ""},
        {"shooting range", GameDefine::MissionType::ShootingRange, 0, false, ""},
    };
    ControlUI_TextMission* text = Hud()->controlUI_TextMission.Get();
    engine::GameObject* parent = text->GetTransform().Parent()->GetGameObject();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a visible parent and an empty text. Without this, a hidden row
        // would pass on the state left by the hidden row before it, and an old mission text would
        // still be there to compare.
        parent->SetActive(true);
        text->GetComponent<engine::Text>()->SetText("");
        // Type and level are changed on the running mission without loading a scene, so the result
        // depends only on what SetMissionText reads when called.
        m->missionType = row.type;
        m->level = row.level;
        text->SetMissionText();
        EXPECT_EQ(parent->ActiveSelf(), row.shown);
        EXPECT_EQ(text->GetComponent<engine::Text>()->GetText(), row.text);
    }
}

TEST_F(HudTest, DangerNoticeLightsTheMarksOfItsLevel) {
    ASSERT_NE(StartMission(), nullptr);
    // marks[i] is the expected state of dangerNoticeFlags[i]. The marks do not simply add up:
    // level 1 lights mark 0 alone, level 2 mark 1 alone, level 3 marks 1 and 2. Levels 0 and 7
    // each follow a lit level, so they have something to switch off.
    struct Row {
        int level;
        bool notice;
        bool marks[3];
    };
    // In this order: each level replaces the one before.
    const Row rows[] = {{1, true, {true, false, false}}, {2, true, {false, true, false}},
                        {3, true, {false, true, true}},  {0, false, {false, false, false}},
                        {2, true, {false, true, false}}, {7, false, {false, false, false}}};
    ControlUI* hud = Hud();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        hud->SetDangerNotice(row.level);
        EXPECT_EQ(hud->dangerNotice->ActiveSelf(), row.notice);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(hud->dangerNoticeFlags[i]->ActiveSelf(), row.marks[i]) << "mark " << i;
        // The event carries the level as it was passed in, even when nothing lights up: 7 is
        // logged as 7, not clamped or turned into 0.
        EXPECT_EQ(engine::EventLog::Find("danger_notice").back().fields["value"], row.level);
    }
}

TEST_F(HudTest, AnActorShootingAndThePlayersDeathLightTheNotice) {
    ASSERT_NE(StartMission(), nullptr);
    Actor* police = engine::GameObject::Find("Actors/Police_01")->GetComponent<Actor>();
    ASSERT_NE(police, nullptr);
    // A shooting actor gives the level 2 pattern, mark 1 without mark 2. The player's death below
    // then adds mark 2, which is the level 3 pattern.
    police->StartShootPlayer();
    EXPECT_TRUE(Hud()->dangerNoticeFlags[1]->ActiveSelf());
    EXPECT_FALSE(Hud()->dangerNoticeFlags[2]->ActiveSelf());
    Mission_X::Instance()->B_MissionFlows_End->GetComponent<MissionFlow_End>()->PlayerDead();
    EXPECT_TRUE(Hud()->dangerNoticeFlags[1]->ActiveSelf());
    EXPECT_TRUE(Hud()->dangerNoticeFlags[2]->ActiveSelf());
    EXPECT_EQ(engine::EventLog::Find("danger_notice").back().fields["level"], "Dead");
}

TEST_F(HudTest, ATapOnReloadRefillsAndFireTapsDuringItSpendNothing) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    PlayerShootController* hub = rig->playerShootController;
    PlayerBulletController* bullets = rig->playerBulletController;
    const int full = bullets->MaxBulletCount;
    // One round has to be gone first, so that the refill can be seen in the count: from full - 1
    // back to full.
    hub->Shoot();
    engine::Engine::RunFor(hub->shootDelay + 0.1, kStageDt);
    engine::GameObject* reloadButton = HudPart("Button_Reload");
    ASSERT_TRUE(reloadButton->ActiveInHierarchy());
    ASSERT_EQ(bullets->CurrentBulletCount, full - 1);

    // Drops the shot fired above, so that the later count of zero shots and the total of two
    // reload events cover the reload alone.
    engine::EventLog::Clear();
    ASSERT_TRUE(reloadButton->GetComponent<engine::Button>()->Click());
    engine::Engine::StepFrames(1, kStageDt);
    ASSERT_EQ(Count("reload", "phase", "start"), 1);
    EXPECT_TRUE(rig->playerReloadController->reloading);
    EXPECT_TRUE(Hud()->reloadText->ActiveSelf());
    EXPECT_FALSE(reloadButton->ActiveSelf());
    // Shoot is called on the controller, not through a button, so the controller itself has to
    // refuse. The three tries take 0.6 s, which must stay below reloadTime, or the reload would
    // end inside the loop and the count would change.
    for (int i = 0; i < 3; ++i) {
        hub->Shoot();
        engine::Engine::RunFor(0.2, kStageDt);
    }
    EXPECT_EQ(bullets->CurrentBulletCount, full - 1);
    EXPECT_EQ(Count("shot"), 0);

    // A whole reloadTime on top of the 0.6 s already spent, so the end is certainly passed.
    // Exactly two events, start and end, also show that the fire taps began no second reload.
    engine::Engine::RunFor(rig->playerReloadController->reloadTime, kStageDt);
    const auto ends = engine::EventLog::Find("reload");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.back().fields["phase"], "end");
    EXPECT_EQ(ends.back().fields["bullets"], full);
    EXPECT_FALSE(Hud()->reloadText->ActiveSelf());
    EXPECT_FALSE(rig->playerReloadController->reloading);
}

TEST_F(HudTest, PauseStopsTheClockAndContinueStartsIt) {
    ASSERT_NE(StartMission(), nullptr);
    ASSERT_TRUE(HudPart("Button_Pause")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("UI_MissionPauseMenu"));
    const auto paused = engine::EventLog::Find("time_scale");
    ASSERT_FALSE(paused.empty());
    EXPECT_EQ(paused.back().fields["value"], 0.0);
    EXPECT_EQ(paused.back().fields["by"], "ControlUI_Button_Pause");
    auto* pause = Mission_X::Instance()->ui_MissionPauseMenu.Get();
    EXPECT_EQ(pause->stageName->GetText(), "Harbor District 1: First Contact");

    // At scale 0 each frame adds nothing to the scaled time, so the two readings can be compared
    // exactly even though a second of frames is run.
    const double before = engine::Time::TimeSinceStart();
    engine::Engine::RunFor(1.0, kStageDt);
    EXPECT_EQ(engine::Time::TimeSinceStart(), before);

    ASSERT_TRUE(MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionPauseMenu", "Button_Continue")->Click());
    // The scale is back within the click itself, before any frame; the screen is only expected to
    // be gone one frame later.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    engine::Engine::StepFrames(1, kStageDt);
    EXPECT_FALSE(Shown("UI_MissionPauseMenu"));
    EXPECT_EQ(engine::EventLog::Find("time_scale").back().fields["value"], 1.0);
}

TEST_F(HudTest, AFirstRunRetryIsFreeAndEndGoesToTheLobbyWithOneFinishedEvent) {
    ASSERT_NE(StartMission(), nullptr);
    const int energy = Energy();
    ASSERT_TRUE(HudPart("Button_Pause")->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionPauseMenu", "Button_Retry")->Click());
    // Read right after the click, before the stage loads again, so a charge made by the button
    // itself would show here.
    EXPECT_EQ(Energy(), energy);
    ASSERT_NE(StartMission(false), nullptr);  // the stage again
    // The retry was pressed while paused, so this checks that scale 0 does not carry over into the
    // new run.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    ASSERT_TRUE(HudPart("Button_Pause")->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(Shown("UI_MissionPauseMenu"));
    // Cleared after the second start, so the starts and the retry are left out of the counts. What
    // remains is the way to the lobby: one finished event and no new start.
    engine::EventLog::Clear();
    ASSERT_TRUE(MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionPauseMenu", "Button_End")->Click());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Waits until the menu is loaded and no load is running, so events logged during the scene
    // change are in the counts too.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("04_MainMenu") && !engine::SceneManager::IsLoading(); }));
    EXPECT_EQ(Count("analytics", "name", "STAGE_FINISHED"), 1);
    EXPECT_EQ(Count("analytics", "name", "STAGE_STARTED"), 0);
}

// ---- the first-mission tutorial ----

class TutorialTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        // Set after the base SetUp, so that this value is the one in force when the test body
        // starts the mission.
        skipTutorial_ = false;
    }
    ControlUI_Tutorial* Tutorial() const { return Hud()->controlUI_Tutorial.Get(); }
    // Returns every step logged since the last clear, in order. Comparing the whole list therefore
    // also catches a step that is skipped or comes twice.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& e : engine::EventLog::Find("tutorial_step")) steps.push_back(e.fields["step"]);
        return steps;
    }
};

TEST_F(TutorialTest, ConditionsFollowTheNormalProgress) {
    ASSERT_TRUE(StartMission());
    // With no progress all four conditions hold. Stage 0 already ends playMission and mainPlay,
    // while the two menu conditions last through stage 2 and end at stage 3. A cleared chapter 0
    // turns all four off, even with no stage recorded.
    struct Row {
        int clearedChapter;  // -1: none
        int stage;           // -1: none
        bool playMission, mainPlay, playMenuMission, missionStart;
    };
    const Row rows[] = {
        {-1, -1, true, true, true, true},  {-1, 0, false, false, true, true}, {-1, 2, false, false, true, true},
        {-1, 3, false, false, false, false}, {0, -1, false, false, false, false}, {0, 5, false, false, false, false},
    };
    const TutorialManager* t = MainCore::Instance()->tutorialManager;
    ASSERT_NE(t, nullptr);
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "c " << row.clearedChapter << ", s " << row.stage);
        // Both values are written for every row, so no row inherits progress from the one before.
        progress->SetMaxClearChapter(GameDefine::MissionType::Normal, row.clearedChapter);
        progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, row.stage);
        EXPECT_EQ(t->Check_PlayMission(), row.playMission);
        EXPECT_EQ(t->Check_UIMainMenu_ButtonPlay(), row.mainPlay);
        EXPECT_EQ(t->Check_UIPlayMenu_ButtonMission(), row.playMenuMission);
        EXPECT_EQ(t->Check_UIMissionMenu_ButtonMissionStart(), row.missionStart);
        EXPECT_FALSE(t->Check_UIPlayMenu_ButtonUpgrade());
        EXPECT_FALSE(t->Check_UIPlayMenu_ButtonArmory());
    }
}

TEST_F(TutorialTest, StepsComeInOrderAndOnlyASidewaysLookEndsTheAimStep) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(Steps(), std::vector<std::string>{"aim"});
    EXPECT_FALSE(HudPart("ZoomUI")->ActiveSelf());
    EXPECT_FALSE(HudPart("Button_Shoot")->ActiveSelf());
    EXPECT_FALSE(HudPart("Button_Reload")->ActiveSelf());
    EXPECT_TRUE(Tutorial()->aimTutorial->ActiveSelf());

    // Zooming before the zoom step, and looking only up and down, change nothing.
    rig->playerZoomControoller->SetZoom(3.0f);
    Drag(0, 120);
    // Two seconds is longer than the delay of about one second before a next step, so a step
    // wrongly triggered by the zoom or the vertical drag would have appeared by now.
    engine::Engine::RunFor(2.0, kStageDt);
    // Back to 1 before the zoom step begins, so that the later SetZoom(2) is a real change made
    // during that step.
    rig->playerZoomControoller->SetZoom(1.0f);
    EXPECT_EQ(Steps(), std::vector<std::string>{"aim"});

    Drag(120, 0);
    engine::Engine::RunFor(0.5, kStageDt);
    EXPECT_EQ(Steps().size(), 1u);  // a second later, not at once
    engine::Engine::RunFor(1.0, kStageDt);
    ASSERT_EQ(Steps(), (std::vector<std::string>{"aim", "zoom"}));
    EXPECT_FALSE(Tutorial()->aimTutorial);  // removed with its watch
    EXPECT_TRUE(HudPart("ZoomUI")->ActiveSelf());
    EXPECT_FALSE(HudPart("Button_Shoot")->ActiveSelf());

    rig->playerZoomControoller->SetZoom(2.0f);
    engine::Engine::RunFor(1.5, kStageDt);
    ASSERT_EQ(Steps(), (std::vector<std::string>{"aim", "zoom", "shoot"}));
    EXPECT_TRUE(HudPart("Button_Shoot")->ActiveSelf());
    EXPECT_FALSE(HudPart("Button_Reload")->ActiveSelf());
    EXPECT_TRUE(Tutorial()->shootTutorial->ActiveSelf());
    // No shot is fired here, so the list has to stay at three: time alone does not finish the
    // shoot step.
    engine::Engine::RunFor(3.0, kStageDt);
    EXPECT_EQ(Steps().size(), 3u);
}

TEST_F(TutorialTest, APlayerWithAStageRecordedGetsNoTutorial) {
    MainCore::Instance();
    ASSERT_TRUE(StartMission());
    // Stage 0 is the smallest record that ends Check_PlayMission. The first start came before it;
    // the second one has to take the new record into account.
    MainCore::Instance()->userSecureDataManager->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 0);
    // The first start may have logged tutorial steps, so they are dropped and the empty list
    // speaks for the second start only.
    engine::EventLog::Clear();
    ASSERT_TRUE(StartMission());
    EXPECT_TRUE(Steps().empty());
    EXPECT_FALSE(Tutorial()->tutorial->ActiveSelf());
    EXPECT_TRUE(HudPart("Button_Shoot")->ActiveSelf());
}

}  // namespace
