/*
 * Loads scenes through GameSceneManager in a booted game and checks what is left behind: which
 * screens are open, whether the loading overlay is up and which completion callback ran. SetUp
 * registers its scene and screen documents before it boots to the title, then takes the switcher
 * from MainCore. Most tests set some state, start a load and step frames through FinishLoad until
 * isLoadScene drops. The overlay goes down 0.1 s after that, so tests that look at it run some
 * extra time first.
 */
#include <gtest/gtest.h>

#include "core/GameSceneManager.h"
#include "core/MainCore.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "net/NetworkLoadingUI.h"
#include "net/NetworkManager.h"
#include "tests/core/BootFixture.h"

namespace {

// Builds the smallest document a pooled screen needs here: a named object on the UI layer with one
// component. The explicit array call keeps that single component a list.
nlohmann::json Screen(const std::string& name) {
    return {{"object", {{"name", name}, {"layer", "UI"}, {"components", nlohmann::json::array({{{"type", "RectTransform"}}})}}}};
}

class SceneSwitcherTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // A mission scene and the lobby screens, as content would bring them.
        engine::SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
            // The scene's one object carries the scene's own name, because RootNameOf leaves
            // mission names unchanged and the root is looked up by that name.
            if (key == "scenes/Mission_00_Normal_000")
                return nlohmann::json{{"name", "Mission_00_Normal_000"},
                                      {"objects", {{{"name", "Mission_00_Normal_000"}}}}};
            for (const char* screen : {"UI_MainMenu", "UI_PlayMenu", "UI_Test"})
                if (key == std::string("resources/PopUpPools/") + screen) return Screen(screen);
            return std::nullopt;
        });
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use core and switcher without checking them again.
        ASSERT_TRUE(BootToTitle());
        core = MainCore::Instance();
        ASSERT_NE(core, nullptr);
        switcher = core->gameSceneManager;
        ASSERT_NE(switcher, nullptr);
        engine::Engine::RunFor(0.5);
    }

    // Steps until the switcher's load has run to its end.
    void FinishLoad() {
        // By the time the flag drops, the completion callback has run as well, so tests may check
        // its effects right after this.
        ASSERT_TRUE(engine::Engine::StepUntil([this] { return !switcher->isLoadScene; }, 300));
    }
    // A missing overlay counts as not visible.
    bool OverlayVisible() const { return core->networkLoadingUI && core->networkLoadingUI->IsVisible(); }

    MainCore* core = nullptr;
    GameSceneManager* switcher = nullptr;
};

TEST(SceneRootTest, BootAndLobbyScenesMapToTheirRootsAndOthersKeepTheirName) {
    struct Case { const char* scene; const char* root; };
    // The numbered boot and lobby scenes lose their prefix, so "04_MainMenu" gives "MainMenu".
    // Mission and PVP names come back whole, though they hold digits and underscores too.
    for (const Case c : {Case{"00_BlankLoader", "BlankLoader"}, Case{"01_MainCore", "MainCore"},
                         Case{"02_DataLoader", "DataLoader"}, Case{"03_StartMenu", "StartMenu"},
                         Case{"04_MainMenu", "MainMenu"}, Case{"Mission_01_Special_002", "Mission_01_Special_002"},
                         Case{"PVP_0", "PVP_0"}})
        EXPECT_EQ(GameSceneManager::RootNameOf(c.scene), c.root) << c.scene;
}

TEST_F(SceneSwitcherTest, CompletionRunsOnceAfterTheRootsManagedStart) {
    int runs = 0;
    bool lobbyStarted = false;
    // The callback looks for UI_MainMenu while it runs, which shows that the lobby root has
    // already started and opened its screen by then.
    switcher->LoadSceneCompleteCallBack = [&] {
        ++runs;
        lobbyStarted = core->uiPopUpManager->CheckIsView("UI_MainMenu");
        // Stored while it runs: dropped together with it.
        switcher->LoadSceneCompleteCallBack = [&] { runs += 100; };
    };
    switcher->LoadScene("04_MainMenu");
    FinishLoad();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lobbyStarted);
    EXPECT_FALSE(static_cast<bool>(switcher->LoadSceneCompleteCallBack));
    // The second load shows that nothing was kept. Had the callback stored during the first run
    // survived, runs would now be 101 and not 1.
    switcher->LoadScene("04_MainMenu");
    FinishLoad();
    EXPECT_EQ(runs, 1);
}

TEST_F(SceneSwitcherTest, OverlayStaysThroughTheLoadAndHidesShortlyAfter) {
    switcher->LoadScene("04_MainMenu");
    EXPECT_TRUE(OverlayVisible());
    switcher->SetLoadingView(false);  // ignored while loading
    engine::Engine::Step(1.0f / 30);
    EXPECT_TRUE(OverlayVisible());
    FinishLoad();
    EXPECT_TRUE(OverlayVisible());  // the hide waits 0.1 s
    // 0.15 s is just past the 0.1 s delay of the hide.
    engine::Engine::RunFor(0.15);
    EXPECT_FALSE(OverlayVisible());

    // A show within the 0.1 s of a hide keeps it up without a gap.
    switcher->SetLoadingView(true);
    switcher->SetLoadingView(false);
    engine::Engine::RunFor(0.05);
    switcher->SetLoadingView(true);
    // The wait goes well beyond the 0.1 s of the earlier hide, so a hide that the new show had
    // failed to cancel would be seen here.
    engine::Engine::RunFor(0.3);
    EXPECT_TRUE(OverlayVisible());
    // Nothing keeps it up for more than a minute.
    engine::Engine::RunFor(60.5);
    // 0.3 + 60.5 = 60.8 s have gone by since the last show, and no hide was asked for in that
    // time.
    EXPECT_FALSE(OverlayVisible());
}

// While the overlay is up, Hide() without a name leaves the top screen open. The same call closes
// it once the overlay has gone, which takes the 0.1 s delay, hence the 0.2 s run.
TEST_F(SceneSwitcherTest, TheWaitOverlayBlocksClosingTheTopScreen) {
    core->uiPopUpManager->Show("UI_Test");
    switcher->SetLoadingView(true);
    core->uiPopUpManager->Hide();
    EXPECT_TRUE(core->uiPopUpManager->CheckIsView("UI_Test"));
    switcher->SetLoadingView(false);
    engine::Engine::RunFor(0.2);
    core->uiPopUpManager->Hide();
    EXPECT_FALSE(core->uiPopUpManager->CheckIsView("UI_Test"));
}

TEST_F(SceneSwitcherTest, ALoadEndingDuringARequestLeavesTheOverlayToThePump) {
    ASSERT_NE(core->networkManager, nullptr);
    core->networkManager->SetIsNetwork(true);
    switcher->LoadScene("04_MainMenu");
    FinishLoad();
    // A full second is ten times the delay of the hide, so the overlay is up because of the
    // running request and not because its hide is still pending.
    engine::Engine::RunFor(1.0);
    EXPECT_TRUE(OverlayVisible());
    core->networkManager->SetIsNetwork(false);
    engine::Engine::RunFor(0.2);
    EXPECT_FALSE(OverlayVisible());
}

TEST_F(SceneSwitcherTest, MissionLoadsCloseEveryScreenAfterTheirOwnCompletion) {
    // The second round loads the mission again while its scene is already there, and the closing
    // must work the same way.
    for (int round = 0; round < 2; ++round) {
        core->uiPopUpManager->Show("UI_Test");
        bool openDuringCompletion = false;
        // The screen is still open when the callback runs and closed once the load has ended,
        // which fixes the order: completion first, then the closing of the screens.
        switcher->LoadSceneCompleteCallBack = [&] { openDuringCompletion = core->uiPopUpManager->CheckIsView("UI_Test"); };
        switcher->LoadScene("Mission_00_Normal_000");
        FinishLoad();
        EXPECT_TRUE(openDuringCompletion) << round;
        EXPECT_FALSE(core->uiPopUpManager->CheckIsView("UI_Test")) << round;
        EXPECT_NE(engine::GameObject::Find("Mission_00_Normal_000"), nullptr);
    }
}

TEST_F(SceneSwitcherTest, ReturnFromAMissionOpensThePlayHubOnlyPastTheFirstRun) {
    struct Case { int64_t maxStage; int64_t maxChapter; bool playHub; };
    // Either value is enough to open the hub. Stage 2 does it with no chapter cleared (-1), and
    // chapter 0 does it with stage 0, while stage 1 with no chapter does not.
    for (const Case c : {Case{-1, -1, false}, Case{1, -1, false}, Case{2, -1, true}, Case{0, 0, true}}) {
        core->userSecureDataManager->SetData("UserMaxStage_Normal_0", c.maxStage);
        core->userSecureDataManager->SetData("MaxClearChapter_0", c.maxChapter);
        // The hub may still be open from the row before, so the screens are closed first to let
        // each row show its own result.
        core->uiPopUpManager->HideAll();
        switcher->setIsGamePlayToMainMenu(true);
        switcher->LoadScene("04_MainMenu");
        FinishLoad();
        // The load uses up the flag, so it has to be set again for each return from a mission.
        EXPECT_FALSE(switcher->isGamePlayToMainMenu);
        EXPECT_EQ(core->uiPopUpManager->CheckIsView("UI_PlayMenu"), c.playHub) << c.maxStage << "/" << c.maxChapter;
    }
}

TEST_F(SceneSwitcherTest, LeavingAMissionReplacesAnEarlierCompletionAndRunsTheGivenOne) {
    bool earlier = false, given = false;
    switcher->LoadSceneCompleteCallBack = [&] { earlier = true; };
    // Called without a callback, it still drops the one stored before, so earlier stays false.
    switcher->LoadScene_GamePlayToMainMenu();
    FinishLoad();
    EXPECT_FALSE(earlier);
    switcher->LoadScene_GamePlayToMainMenu([&] { given = true; });
    FinishLoad();
    EXPECT_TRUE(given);
    // Leaving a mission also swaps the sound: the lobby music plays and the ambience track is off.
    EXPECT_TRUE(core->gameSoundManager->Audio().IsPlaying("BGM_Lobby"));
    EXPECT_FALSE(core->gameSoundManager->Audio().IsAmbienceTrackEnabled());
}

}  // namespace
