// The Wanted target card on the Wanted stage, frame by frame: its texts from the saved mode progress the
// moment it shows, its photograph at the second frame end, the same picture on the HUD's target button,
// the card hidden with the briefing, and a second showing that neither captures nor reads again.
#include <gtest/gtest.h>

#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/physics/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "mission/ControlUI_ModeUI.h"
#include "mission/MissionTexts.h"
#include "screens/TargetCaptureCamera.h"
#include "screens/UI_MissionTargetReport.h"
#include "tests/player/StageFixture.h"

namespace {

// SetUp only picks the stage, so each test calls StartMission itself and can first change what the
// start will meet.
class TargetCardTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage_ = "Mission_00_Wanted_000";
    }
    static UI_MissionTargetReport* Card() { return Mission_X::Instance()->ui_MissionTargetReport.Get(); }
    // Gives the frame of the first logged event of that kind, or -1 when there is none. An empty
    // name matches the first one whatever its name; an event without a name field counts as "" and
    // so never matches a name that was asked for.
    static int64_t FrameOf(const std::string& event, const std::string& name = "") {
        for (const auto& e : engine::EventLog::Find(event))
            if (name.empty() || e.fields.value("name", "") == name) return e.frame;
        return -1;
    }
};

TEST_F(TargetCardTest, TheTextsComeAtOnceAndThePhotographAtTheSecondFrameEnd) {
    // This first start comes before the record is edited; the second start below is the one under
    // test.
    ASSERT_NE(StartMission(), nullptr);
    // The saved layout names the texts: target name 4, location 2, the third mission of the mode.
    UserSecureDataManager* progress = MainCore::Instance()->userSecureDataManager;
    DataModeProgress record = progress->GetModeProgressData(0, GameDefine::MissionType::Wanted);
    record.TargetNameLocalizationIndex = 4;
    record.TargetLocationLocalizationIndex = 2;
    record.MissionDataIndex = 2;
    progress->SetModeProgressData(0, GameDefine::MissionType::Wanted, record);
    // Drops the first start's events, so the frame and capture checks below see the second start
    // alone.
    engine::EventLog::Clear();
    // Set after the first start, so only the second runs it. An ASSERT in here leaves the lambda,
    // not the test.
    beforeStart_ = [] {
        UI_MissionTargetReport* card = Card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->targetName->GetText(), MissionTexts::Localized("C0_M3_Random_TargetName4"));
        // Two missing texts would also compare equal, so the name must have content too.
        EXPECT_FALSE(card->targetName->GetText().empty());
        EXPECT_EQ(card->targetLocation->GetText(), MissionTexts::Localized("C0_M3_Random_TargetLocation2"));
        // The saved index counts from 0 and the card from 1: index 2 reads "3", as does the M3 in
        // the text keys.
        EXPECT_EQ(card->missionNumber->GetText(), "3");
    };
    ASSERT_NE(StartMission(), nullptr);
    const int64_t shown = FrameOf("screen_shown", "UI_MissionTargetReport");
    // Without this, a missing event's -1 would make the expected capture frame 0.
    ASSERT_GE(shown, 0);
    const auto captures = engine::EventLog::Find("capture");
    ASSERT_EQ(captures.size(), 1u);
    // The frame that shows the card ends first, so the second frame end falls one later: shown in
    // frame 10, captured in frame 11.
    EXPECT_EQ(captures[0].frame, shown + 1);
    EXPECT_EQ(captures[0].fields["width"], 250);
    EXPECT_EQ(captures[0].fields["height"], 300);

    engine::GameObject* cameraObject = engine::GameObject::Find("TargetCaptureCamera");
    auto* capture = cameraObject->GetComponent<TargetCaptureCamera>();
    ASSERT_TRUE(capture->picture);
    EXPECT_EQ(capture->picture->width, 250);
    EXPECT_EQ(capture->picture->height, 300);
    EXPECT_EQ(capture->picture->format, engine::TextureFormat::RGB24);
    EXPECT_FALSE(capture->picture->mipChain);
    EXPECT_TRUE(capture->picture->applied);
    EXPECT_FALSE(cameraObject->GetComponent<engine::Camera>()->Enabled());
    // Compares the texture itself, not its size or content: card and camera share one picture.
    EXPECT_EQ(Card()->missionTargetImage->texture, capture->picture);
    // The HUD's target button shows the same picture; the start hid the card with the briefing.
    ControlUI_ModeUI* mode = Mission_X::Instance()->controlUI->controlUI_ModeUI.Get();
    ASSERT_TRUE(mode->Button_TargetPicture->GetGameObject()->ActiveSelf());
    EXPECT_EQ(mode->Button_TargetPicture->GetGameObject()->GetComponentInChildren<engine::RawImage>(true)->texture,
              capture->picture);
    EXPECT_FALSE(Card()->GetGameObject()->ActiveSelf());

    // Shown again, it keeps its photograph and texts.
    Card()->targetName->SetText("kept");
    // "kept" is no text of the record, so reading the record again would overwrite it and be
    // noticed.
    Card()->Show();
    // Four frames outlast the two a photograph takes, so a late second capture would be in the log
    // by now.
    engine::Engine::StepFrames(4, kStageDt);
    EXPECT_EQ(engine::EventLog::Find("capture").size(), 1u);
    EXPECT_EQ(Card()->targetName->GetText(), "kept");
    EXPECT_EQ(Card()->missionTargetImage->texture, capture->picture);
}

TEST_F(TargetCardTest, ACardWithoutAPictureAsksForNoPhotograph) {
    ASSERT_NE(StartMission(), nullptr);
    engine::EventLog::Clear();
    UI_MissionTargetReport* card = Card();
    card->missionTargetImage = nullptr;
    // Called directly, because the start has already shown the card and its events are cleared.
    card->GetImage();
    engine::Engine::StepFrames(4, kStageDt);
    EXPECT_TRUE(engine::EventLog::Find("capture").empty());
}

TEST_F(TargetCardTest, ACameraObjectWithoutACameraTakesNoPhotograph) {
    ASSERT_NE(StartMission(), nullptr);
    engine::EventLog::Clear();
    engine::GameObject* cameraObject = engine::GameObject::Find("TargetCaptureCamera");
    engine::GameObject::Destroy(cameraObject->GetComponent<engine::Camera>());
    // Lets the camera's removal take effect before a photograph is requested.
    engine::Engine::StepFrames(1, kStageDt);
    auto* capture = cameraObject->GetComponent<TargetCaptureCamera>();
    bool called = false;
    testing::internal::CaptureStderr();
    capture->SetCaptureTexture([&called] { called = true; });
    engine::Engine::StepFrames(4, kStageDt);
    const std::string log = testing::internal::GetCapturedStderr();
    // The callback runs even without a photograph, so a caller waiting on it still goes on.
    EXPECT_TRUE(called);
    EXPECT_TRUE(engine::EventLog::Find("capture").empty());
    EXPECT_NE(log.find("no camera on the object"), std::string::npos) << log;
}

}  // namespace
