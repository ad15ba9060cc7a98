/*
 * Boots the game up to its request for server balance data and checks what the loader does with
 * the answer: which values are stored, whether the title scene opens, and which analytics events
 * go out. One test lets the development server answer. Another holds that answer back and hands
 * replies straight to the protocol's response handler, so each case is decided by one known text.
 * The last runs two starts in a row to tell events sent once from those sent at every start. Each
 * start must reach the balance request before a reply makes sense.
 */
#include <gtest/gtest.h>

#include "content/DownloadProgressBar.h"
#include "core/DataLoader.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Text.h"
#include "net/Protocols.h"  // Protocol_GetServerBalanceData
#include "tests/core/BootFixture.h"

namespace {

using Code = DefineType::ResponseCode;

class DataLoaderTest : public BootFixture {
protected:
    BalanceDataManager_v2& Balance() { return *MainCore::Instance()->balanceDataManager_v2; }
    // An absent key reads as "<absent>", so it can be compared like any other value and differs
    // from an empty text.
    std::string Stored(const char* key) { return Balance().GetData(key).value_or("<absent>"); }
    static bool OnTitle() { return engine::SceneManager::IsLoaded("03_StartMenu"); }

    // Counts the recorded first-time events with the given TYPE. An event without that parameter
    // reads as an empty type and is not counted.
    static int FirstTimeFlowSent(const std::string& type) {
        int n = 0;
        for (const auto& c : engine::Analytics::Calls())
            if (c.event == "FIRST_TIME_FLOW" && c.parameters.value("TYPE", "") == type) ++n;
        return n;
    }
};

TEST_F(DataLoaderTest, AsksForTheThreeValuesAndMovesToTheTitleOnSuccess) {
    ASSERT_TRUE(BootToBalanceRequest());
    ASSERT_TRUE(StepUntil([this] { return !server->ExchangesOf(devserver::Op::GetServerBalanceData).empty(); }));
    const auto request =
        nlohmann::json::parse(server->ExchangesOf(devserver::Op::GetServerBalanceData).front().requestJson);
    // The order is part of the check, because the reply's values are matched to these keys by
    // position.
    EXPECT_EQ(request["serverBalanceKeyList"],
              nlohmann::json({"ArmoryMenuSaleGun", "ArmoryMenuSalePercentage", "Daily_AD_Video_CountLimit"}));

    // While it waits, the bar's loading line names what is being checked.
    auto* loader = engine::GameObject::Find("DataLoader")->GetComponent<DataLoader>();
    ASSERT_NE(loader->downloadProgressBar.Get(), nullptr);
    LocalizationDataManager_v2& texts = *MainCore::Instance()->localizationDataManager_v2;
    const auto checking = texts.GetData(texts.language, "LoadingDataCheck_1");
    ASSERT_TRUE(checking.has_value());
    // Searches for the text within the line rather than comparing the whole, so the line may show
    // more around it.
    EXPECT_NE(loader->downloadProgressBar->whatDownloadText->GetText().find(checking->Localization_Data),
              std::string::npos);

    ASSERT_TRUE(StepUntil(OnTitle));
    engine::Engine::StepFrames(3);  // the title root's managed start
    EXPECT_EQ(Stored("ArmoryMenuSaleGun"), R"(["Key_AssaultRifle_T1-1"])");
    EXPECT_EQ(Stored("ArmoryMenuSalePercentage"), R"(["0.3"])");
    EXPECT_EQ(Stored("Daily_AD_Video_CountLimit"), "12");
    EXPECT_EQ(ScenesLoaded("03_StartMenu").size(), 1u);
    EXPECT_EQ(FirstTimeFlowSent("StartMenu"), 1);
}

TEST_F(DataLoaderTest, RepliesAreTakenByPositionAndOnlyACompleteSuccessMovesOn) {
    // The keys in this reply are wrong on purpose. By position "A" belongs to the sale gun, "B" to
    // the percentage and "C" to the limit, although the first entry names the limit.
    const std::string three = R"({"serverBalanceDataList":[{"key":"Daily_AD_Video_CountLimit","data":"A"},)"
                              R"({"key":"ArmoryMenuSaleGun","data":"B"},{"key":"x","data":"C"}]})";
    const std::string two = R"({"serverBalanceDataList":[{"key":"ArmoryMenuSaleGun","data":"A"},)"
                            R"({"key":"ArmoryMenuSalePercentage","data":"B"}]})";
    struct Case {
        const char* what;
        Code code;
        std::string json;
        const char* gun;      // expected values afterwards; nullptr: unchanged
        const char* percent;
        const char* limit;
        bool movesOn;
    };
    // Storing and moving on are separate results. LoginFail still stores A, B and C but stays on
    // the loader; two values for three keys are both stored, yet do not move on; an empty text
    // with Success stores nothing and does move on.
    const Case cases[] = {
        {"keys in another order", Code::Success, three, "A", "B", "C", true},
        {"a code other than Success", Code::LoginFail, three, "A", "B", "C", false},
        {"a list shorter than the keys", Code::Success, two, "A", "B", nullptr, false},
        {"an empty list", Code::Success, R"({"serverBalanceDataList":[]})", nullptr, nullptr, nullptr, false},
        {"no text at all", Code::Success, "", nullptr, nullptr, nullptr, true},
        {"text that is not the record", Code::Success, "<html>", nullptr, nullptr, nullptr, false},
    };
    // Hold the real reply, so only the injected one reaches the loader.
    server->SetFault(devserver::Op::GetServerBalanceData, devserver::Fault{devserver::FaultKind::NoAnswer});
    for (const Case& c : cases) {
        Restart();
        ASSERT_TRUE(BootToBalanceRequest()) << c.what;
        // Read in each round before the reply is injected, since a null in the table means "as it
        // was just now".
        const std::string gun = Stored("ArmoryMenuSaleGun"), percent = Stored("ArmoryMenuSalePercentage"),
                          limit = Stored("Daily_AD_Video_CountLimit");
        Protocol_GetServerBalanceData::Response(c.code, c.json);
        EXPECT_EQ(Stored("ArmoryMenuSaleGun"), c.gun ? c.gun : gun) << c.what;
        EXPECT_EQ(Stored("ArmoryMenuSalePercentage"), c.percent ? c.percent : percent) << c.what;
        EXPECT_EQ(Stored("Daily_AD_Video_CountLimit"), c.limit ? c.limit : limit) << c.what;
        // The result is ignored on purpose: in the cases that stay, this wait runs out, and the
        // check below decides.
        StepUntil(OnTitle, 1.0);
        EXPECT_EQ(OnTitle(), c.movesOn) << c.what;
        // Also looks for an object of the expected scene: the title's after a move, the loader's
        // own otherwise.
        EXPECT_NE(engine::GameObject::Find(c.movesOn ? "StartMenu" : "DataLoader"), nullptr) << c.what;
    }
    server->ClearFaults();
}

TEST_F(DataLoaderTest, FirstTimeFlowStepsAreSentOncePerDevice) {
    ASSERT_TRUE(BootToBalanceRequest());
    ASSERT_TRUE(StepUntil(OnTitle));
    engine::Engine::StepFrames(3);
    EXPECT_EQ(FirstTimeFlowSent("MainCore"), 1);
    EXPECT_EQ(FirstTimeFlowSent("DataLoader"), 1);
    EXPECT_EQ(FirstTimeFlowSent("StartMenu"), 1);

    // The second start must find the steps already marked as sent, so the three counts that were 1
    // are now 0.
    Restart();
    ASSERT_TRUE(BootToBalanceRequest());
    ASSERT_TRUE(StepUntil(OnTitle));
    engine::Engine::StepFrames(3);
    EXPECT_EQ(FirstTimeFlowSent("MainCore"), 0);
    EXPECT_EQ(FirstTimeFlowSent("DataLoader"), 0);
    EXPECT_EQ(FirstTimeFlowSent("StartMenu"), 0);
    int gameStarts = 0;
    // The comparison adds 1 for each matching event and 0 for the others.
    for (const auto& c : engine::Analytics::Calls()) gameStarts += c.event == "GAME_START";
    EXPECT_EQ(gameStarts, 1);  // sent at every start
}

}  // namespace
