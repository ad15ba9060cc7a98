// The rating prompt from the play hub and the update request, tapped as a player would.
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/SignIn.h"
#include "mission/CurrencyUtils.h"
#include "tests/lobby/LobbyFixture.h"

namespace {

class Rating : public LobbyFixture {
protected:
    // The base runs first because progress comes from core. The analytics log is cleared last, so
    // Sent sees only what the test itself causes.
    void SetUp() override {
        LobbyFixture::SetUp();
        progress = core->userSecureDataManager;
        // Past the threshold stage of chapter 0, no chapter cleared.
        progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 3);
        engine::Analytics::Clear();
    }
    // Hiding first makes this a fresh visit even when the menu is already open; the prompt is
    // decided on opening.
    void OpenPlayHub() {
        ui->Hide("UI_PlayMenu");
        ui->Show("UI_PlayMenu");
    }
    // Returns copies in the order they were logged, so indexing into their parameters leaves the
    // log untouched.
    std::vector<engine::Analytics::Call> Sent(const std::string& name) {
        std::vector<engine::Analytics::Call> found;
        for (auto& c : engine::Analytics::Calls())
            if (c.event == name) found.push_back(c);
        return found;
    }
    // The 50 applies only when the balance data holds no value. Tests compare with this call, not
    // with a fixed number.
    int Reward() { return core->balanceDataManager_v2->GetData("UserComment_Reward", 50); }
    // An unset state reads as 0. The tests meet 1 after Next, which brings the share page back,
    // and 5 once the prompt is finished for good.
    int64_t State() { return progress->GetData("ShowRatePopUp", int64_t{0}); }
    // The test turns this text back into a number with stoll, which stops at the first non-digit,
    // so the full string must be free of separators.
    std::string Diamonds() { return CurrencyUtils::GetCountToFullString(progress->GetDiamond()); }
    // Borrowed from core and set anew in SetUp; the fixture does not own it.
    UserSecureDataManager* progress = nullptr;
};

TEST_F(Rating, FiveStarsPayTheRewardAndNextAsksAgainAtTheNextVisit) {
    OpenPlayHub();
    ASSERT_TRUE(Shown("User_Comment_Check"));
    // Nothing chosen: the hint, and nothing sent.
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_OK"));
    EXPECT_TRUE(Visible("User_Comment_Check", "Panel/Text_ToolTip"));
    EXPECT_TRUE(Sent("USER_REVIEW_SCORE").empty());

    const std::string before = Diamonds();
    // Star buttons count from zero and the last tap wins: Star_2 and then Star_4 must send a score
    // of 5, not 3.
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_Star_2"));
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_Star_4"));
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_OK"));
    auto score = Sent("USER_REVIEW_SCORE");
    // This has to be fatal, since the next line indexes the first element.
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(score[0].parameters["SCORE"], 5);
    ASSERT_TRUE(Shown("User_Comment_GiftDiamond"));
    EXPECT_EQ(std::stoll(Diamonds()), std::stoll(before) + Reward());
    EXPECT_EQ(TextOf("User_Comment_GiftDiamond", "Panel/Text_Diamond"),
              "You received " + std::to_string(Reward()) + " diamonds.");
    ASSERT_TRUE(Tap("User_Comment_GiftDiamond", "Panel/Button_OK"));
    ASSERT_TRUE(Shown("User_Comment_Share"));
    ASSERT_TRUE(Tap("User_Comment_Share", "Panel/Button_Next"));
    EXPECT_EQ(State(), 1);
    // With state 1 the visit goes straight to the share page without asking for stars again.
    OpenPlayHub();
    EXPECT_TRUE(Shown("User_Comment_Share"));
    ASSERT_TRUE(Tap("User_Comment_Share", "Panel/Button_Yes"));
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(engine::Links::Opened().size(), 1u);
    OpenPlayHub();
    EXPECT_FALSE(Shown("User_Comment_Share"));
    EXPECT_FALSE(Shown("User_Comment_Check"));
}

TEST_F(Rating, TwoStarsWithOnlyTheFreeTextSendTheComplaintAndFinish) {
    OpenPlayHub();
    // Star_1 is the second star, a score low enough to lead to the complaint form instead of the
    // reward page.
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_Star_1"));
    ASSERT_TRUE(Tap("User_Comment_Check", "Panel/Button_OK"));
    ASSERT_TRUE(Shown("User_Comment_Report"));
    EXPECT_EQ(TextOf("User_Comment_Report", "Panel/Text_Diamond"), "Answer for " + std::to_string(Reward()) + " diamonds");
    // With no box ticked and no text typed, OK only shows the hint and the form stays open.
    ASSERT_TRUE(Tap("User_Comment_Report", "Panel/Button_OK"));
    EXPECT_TRUE(Visible("User_Comment_Report", "Panel/Text_ToolTip"));
    ASSERT_TRUE(Type("User_Comment_Report", "Panel/InputField", "too dark"));
    EXPECT_TRUE(Visible("User_Comment_Report", "Panel/InputField/Mark_Text"));
    ASSERT_TRUE(Tap("User_Comment_Report", "Panel/Button_OK"));
    auto review = Sent("USER_REVIEW");
    ASSERT_EQ(review.size(), 1u);
    // Unticked boxes are still sent, as the text "False", so the review carries all five boxes and
    // the free text in REPORT_5.
    for (const char* box : {"REPORT_0", "REPORT_1", "REPORT_2", "REPORT_3", "REPORT_4"})
        EXPECT_EQ(review[0].parameters[box], "False") << box;
    EXPECT_EQ(review[0].parameters["REPORT_5"], "too dark");
    ASSERT_TRUE(Shown("User_Comment_GiftDiamond"));
    ASSERT_TRUE(Tap("User_Comment_GiftDiamond", "Panel/Button_OK"));
    // After a low score the share page is skipped and the state goes directly to 5, where the
    // five-star path passes through 1.
    EXPECT_FALSE(Shown("User_Comment_Share"));
    EXPECT_EQ(State(), 5);
}

TEST_F(Rating, ThePromptWaitsForTheThresholdAndStopsAfterAClearedChapter) {
    // One stage below the one set in SetUp, which is enough to keep the prompt away.
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 2);
    OpenPlayHub();
    EXPECT_FALSE(Shown("User_Comment_Check"));
    // Stage 9 is well past the threshold, so the cleared chapter alone must hold the prompt back.
    progress->SetUserMaxStage(GameDefine::MissionType::Normal, 0, 9);
    progress->SetMaxClearChapter(GameDefine::MissionType::Normal, 0);
    OpenPlayHub();
    EXPECT_FALSE(Shown("User_Comment_Check"));
}

TEST_F(Rating, TheUpdateRequestNamesTheChapterAfterTheLastAndHidesItsButton) {
    core->balanceDataManager_v2->SetData("ChapterMax", "4");
    ui->Hide("UI_PlayMenu");
    // The menu is disposed of, not just hidden, so that it is built again with the new
    // "ChapterMax" in place.
    ui->Dispose("UI_PlayMenu");
    OpenPlayHub();
    // The progress from SetUp also brings up the rating prompt on this visit; it is put away
    // before the menu's own button is used.
    ui->Hide("User_Comment_Check");
    ASSERT_TRUE(Visible("UI_PlayMenu", "Button_UserComment"));
    ASSERT_TRUE(Tap("UI_PlayMenu", "Button_UserComment"));
    ASSERT_TRUE(Tap("UI_PopUp_UserComment", "Panel/Button_OK"));
    auto request = Sent("UPDATE_REQUEST");
    ASSERT_EQ(request.size(), 1u);
    // The request names chapter 4 + 1 = 5, while the flag checked next is keyed by the current
    // maximum, 4. A higher maximum therefore reads a different key and is not held back by this
    // answer.
    EXPECT_EQ(request[0].parameters["CHAPTER"], 5);
    EXPECT_EQ(progress->GetData("UserCommentDisabled_4", int64_t{0}), 1);
    EXPECT_FALSE(Shown("UI_PopUp_UserComment"));
    EXPECT_FALSE(Visible("UI_PlayMenu", "Button_UserComment"));
    // Made anew, the button stays hidden until "ChapterMax" changes.
    ui->Hide("UI_PlayMenu");
    ui->Dispose("UI_PlayMenu");
    OpenPlayHub();
    // Two frames run first, so a button that appeared only after the menu opened would be caught.
    Frames(2);
    EXPECT_FALSE(Visible("UI_PlayMenu", "Button_UserComment"));
}

}  // namespace
