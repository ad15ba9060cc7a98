// The special-operation path screen after a Special stage's clear: the cards and their marks, the row
// placed on the cleared card and moved on to the next one, the start button after the move, the last
// stage's clamped move, and nothing of a showing left pending once the screen is shown again or hidden.
#include "core/data/UserSecureDataManager.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "screens/MissionScreens.h"
#include "screens/UI_SpecialMission.h"
#include "tests/player/StageFixture.h"

namespace {
using GameDefine::MissionType;

class SpecialPath : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_Special_001";
        ASSERT_NE(StartMission(), nullptr);
        progress = MainCore::Instance()->userSecureDataManager;
        ui = MainCore::Instance()->uiPopUpManager;
        // Past the opening stages, with Special stages 0 and 1 of chapter 0 reached.
        progress->SetUserMaxStage(MissionType::Normal, 0, 4);
        progress->SetUserMaxStage(MissionType::Special, 0, 1);
    }
    UI_SpecialMission* OpenByNext() {
        Mission_X::Instance()->ui_MissionResultSuccessMenu_1->Click_Button_Next();
        return ui->Get<UI_SpecialMission>("UI_SpecialMission");
    }
    static void Seconds(double s) { engine::Engine::StepFrames(static_cast<int>(s * 30 + 0.5), kStageDt); }
    static bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
    static float RowX(const UI_SpecialMission& s) { return s.layoutRect->LocalPosition().x; }
    bool StartShown(const UI_SpecialMission& s) const { return s.startButton->GetGameObject()->ActiveSelf(); }

    UserSecureDataManager* progress = nullptr;
    UIPopUpManager* ui = nullptr;
};

TEST_F(SpecialPath, NextOpensThePathWhichMovesFromTheClearedStageToTheNext) {
    UI_SpecialMission* path = OpenByNext();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("Mission_00_Special_001"));  // Next does not leave the scene
    ASSERT_EQ(path->detailItems.size(), 5u);
    EXPECT_EQ(path->chapterImage->sprite, path->chapter_0);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(Active(path->detailItems[k]->clearMission), k <= 1) << k;
    EXPECT_FALSE(StartShown(*path));

    Seconds(0.1);
    EXPECT_FLOAT_EQ(RowX(*path), path->GetContentPosX(1));
    EXPECT_FALSE(Active(path->detailItems[1]->nextMission));
    // The stage pictures arrive over frames.
    EXPECT_EQ(path->detailItems[3]->currentMission->sprite, "UI/Mode1_FileImage/Chapter0_Mode1_FileImage_003");

    Seconds(1.5 + 0.5);
    EXPECT_LT(RowX(*path), path->GetContentPosX(1));  // on its way
    EXPECT_FALSE(StartShown(*path));
    Seconds(0.6);
    EXPECT_FLOAT_EQ(RowX(*path), path->GetContentPosX(2));
    EXPECT_TRUE(StartShown(*path));
    EXPECT_TRUE(Active(path->detailItems[2]->nextMission));

    ASSERT_TRUE(ui->FindButton("UI_SpecialMission", "Panel/Button_Start")->Click());
    EXPECT_TRUE(StepUntil([] { return engine::SceneManager::IsLoaded("04_MainMenu"); }));
}

TEST_F(SpecialPath, TheLastStageMovesToTheLastCardAndMarksNoNext) {
    Mission_X::Instance()->level = 4;
    UI_SpecialMission* path = OpenByNext();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetContentPosX(5), path->GetContentPosX(4));
    Seconds(3.0);
    EXPECT_FLOAT_EQ(RowX(*path), path->GetContentPosX(4));
    EXPECT_TRUE(StartShown(*path));
    for (const auto& card : path->detailItems) EXPECT_FALSE(Active(card->nextMission));
    EXPECT_TRUE(Active(path->detailItems[4]->clearMission));
}

TEST_F(SpecialPath, ShowingAgainOrHidingDropsWhatAnEarlierShowingLeftPending) {
    UI_SpecialMission* path = OpenByNext();
    Seconds(1.0);
    OpenByNext();  // shown again: one move, from the start
    Seconds(3.0);
    EXPECT_EQ(engine::EventLog::Find("special_path").size(), 1u);

    ui->Hide("UI_SpecialMission");
    path = OpenByNext();
    Seconds(0.5);
    ui->Hide("UI_SpecialMission");
    Seconds(3.0);
    EXPECT_EQ(engine::EventLog::Find("special_path").size(), 1u);
    EXPECT_FALSE(StartShown(*path));
}

}  // namespace
