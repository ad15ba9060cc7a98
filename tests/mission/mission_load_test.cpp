// Loading a mission from the lobby's selection: the scene asked of the switcher for every kind of
// mission, the analytics of the start, and the selection's counts from the shipped balance table.
#include <gtest/gtest.h>

#include "core/GameDefine.h"
#include "core/MainCore.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Analytics.h"
#include "mission/MissionLoadManager.h"
#include "tests/core/BootFixture.h"

namespace {

using MT = GameDefine::MissionType;

class MissionLoadTest : public BootFixture {
protected:
    MissionLoadTest() { withServer = false; }

    void SetUp() override {
        BootFixture::SetUp();
        // Every mission scene the content could bring: a bare root under the scene's own name.
        engine::SceneManager::AddDocumentSource([](const std::string& key) -> std::optional<nlohmann::json> {
            const std::string prefix = "scenes/Mission_";
            if (key.rfind(prefix, 0) != 0) return std::nullopt;
            const std::string name = key.substr(7);
            return nlohmann::json{{"name", name}, {"objects", {{{"name", name}}}}};
        });
        engine::SceneManager::LoadScene("01_MainCore");
        ASSERT_TRUE(StepUntil([] { return MainCore::Instance() && MainCore::Instance()->IsInitialized(); }));
        engine::GameObject* lobby = engine::GameObject::Create("Selection");
        lobby->DontDestroyOnLoad();
        selection = lobby->AddComponent<MissionLoadManager>();
    }

    // Loads the selection and returns the scene that came up.
    std::string LoadSelected() {
        engine::EventLog::Clear();
        selection->Load();
        if (!StepUntil([] { return !ScenesLoaded().empty() && !MainCore::Instance()->gameSceneManager->isLoadScene; }))
            return "(nothing loaded)";
        return ScenesLoaded().back();
    }

    MissionLoadManager* selection = nullptr;
};

TEST_F(MissionLoadTest, SceneNameOfEveryMissionTypeChapterAndStage) {
    struct Case {
        int chapter;
        MT type;
        int level;
        const char* scene;
    } cases[] = {
        {0, MT::Normal, 0, "Mission_00_Normal_000"},
        {1, MT::Special, 4, "Mission_01_Special_004"},
        {10, MT::Normal, 12, "Mission_10_Normal_012"},
        {3, MT::Special, 123, "Mission_03_Special_123"},
        // The repeatable modes are one scene per chapter; the stage comes from the saved progress.
        {2, MT::MultiKill, 5, "Mission_02_MultiKill_000"},
        {0, MT::Wanted, 3, "Mission_00_Wanted_000"},
        {1, MT::PrisonEscape, 7, "Mission_01_PrisonEscape_000"},
        {0, MT::ShootingRange, 2, "Mission_00_ShootingRange_000"},
        {0, MT::None, 9, "Mission_00_None_000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        selection->SetMission(c.chapter, c.type, c.level);
        engine::Analytics::Clear();
        EXPECT_EQ(LoadSelected(), c.scene);

        // The start is recorded with the selected stage, never as a retry.
        std::vector<engine::Analytics::Call> calls;
        for (const auto& call : engine::Analytics::Calls())
            if (call.event == "STAGE_STARTED") calls.push_back(call);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].parameters["STAGE_PLAY_TYPE"], GameDefine::ToString(c.type));
        EXPECT_EQ(calls[0].parameters["CHAPTER_NUMBER"], std::to_string(c.chapter));
        EXPECT_EQ(calls[0].parameters["STAGE_NUMBER"], std::to_string(c.level));
        EXPECT_EQ(calls[0].parameters["IS_RETRY"], "False");
    }
}

TEST_F(MissionLoadTest, CountsFollowTheBalanceTable) {
    // Shipped: "ChapterMax" 1, "Mode0_Count" [10, 10], "Mode1_Count" [5, 5].
    selection->SetMission(1, MT::Normal, 0);
    selection->SetMaxCount();
    EXPECT_EQ(selection->maxChapter, 2);
    EXPECT_EQ(selection->maxLevel, 10);

    selection->SetMission(0, MT::Special, 0);
    selection->SetMaxCount();
    EXPECT_EQ(selection->maxLevel, 5);

    // Other types keep the count of the last story selection; a chapter past the table does too.
    selection->maxLevel = 7;
    selection->SetMission(0, MT::PrisonEscape, 0);
    selection->SetMaxCount();
    EXPECT_EQ(selection->maxLevel, 7);
    selection->SetMission(9, MT::Normal, 0);
    selection->SetMaxCount();
    EXPECT_EQ(selection->maxLevel, 7);
}

TEST_F(MissionLoadTest, DigitsOfTheSceneName) {
    EXPECT_EQ(MissionLoadManager::CountTo00(7), "07");
    EXPECT_EQ(MissionLoadManager::CountTo000(7), "007");
    EXPECT_EQ(MissionLoadManager::CountTo00(123), "123");
    EXPECT_EQ(MissionLoadManager::CountTo000(123), "123");
}

}  // namespace
