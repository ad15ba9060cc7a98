// The analytics facade on the booted game: common parameters, first-time marks, currency events and the
// team-chat copy posted to the webhook stand-in.
#include <nlohmann/json.hpp>

#include "core/StaticSet.h"
#include "core/data/GameDataManager.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/platform/Analytics.h"
#include "mission/CurrencyUtils.h"
#include "net/AppEventManager.h"
#include "net/AppEventManager_Jandi.h"
#include "net/InstantDeviceID.h"
#include "tests/core/BootFixture.h"
#include "tests/support/DebugLogCapture.h"
#include "tests/support/WebhookServer.h"

namespace {

// Keys are compared by position with the last eleven parameters of an event, so the order here is
// part of the check. It can hold only if the parameter object keeps insertion order; a key-sorted
// JSON object would put Orvane_AppID first.
const char* const kCommon[] = {"Orvane_UserID",     "Orvane_ServerID",   "Orvane_AppID",          "Orvane_DeviceID",
                               "Orvane_RealDeviceID", "Orvane_SessionID", "Orvane_SessionType",    "Orvane_Platform",
                               "Orvane_AppVersion", "Orvane_AppVersionCode", "Orvane_Laguage"};
// Parallel to kCommon: entry i says whether kCommon[i] must be a JSON integer. Indexes 0, 1, 2 and
// 9 are true, which are the user, server and app ids and the version code. A key added above needs
// its entry here at the same index.
const bool kCommonIsInteger[] = {true, true, true, false, false, false, false, false, false, true, false};

class Analytics : public BootFixture {
protected:
    // The base fixture has to boot the game before the core and its managers can be fetched. Both
    // logs are cleared last, because the boot may send events of its own and the tests count calls
    // exactly.
    void SetUp() override {
        BootFixture::SetUp();
        ASSERT_TRUE(BootToTitle());
        core = MainCore::Instance();
        events = core->appEventManager;
        ASSERT_TRUE(events);
        engine::Analytics::Clear();
        engine::EventLog::Clear();
    }
    // The webhook address lives in the engine's static settings rather than in the fixture, so it
    // is erased here to keep a later test from posting to a server that is gone.
    void TearDown() override {
        engine::Settings::Erase(AppEventManager_Jandi::kWebhookSetting);
        BootFixture::TearDown();
    }
    // Returns copies in the order sent, so a test may clear the analytics log afterwards and still
    // read what it collected.
    std::vector<engine::Analytics::Call> Sent(const std::string& name) {
        std::vector<engine::Analytics::Call> found;
        for (auto& c : engine::Analytics::Calls())
            if (c.event == name) found.push_back(c);
        return found;
    }
    // Posting takes both halves: the address in the settings and the switch on the core's static
    // set. The switch belongs to the running core, so this can be called only after SetUp has
    // booted it.
    void CopyTo(const testsupport::WebhookServer& hook) {
        engine::Settings::Set(AppEventManager_Jandi::kWebhookSetting, hook.Url());
        core->staticSet->IsSendJandiAppEvent = true;
    }
    MainCore* core = nullptr;
    AppEventManager* events = nullptr;
};

TEST_F(Analytics, EveryEventEndsWithTheElevenCommonParametersInOrderAndKind) {
    events->LogEvent_STAGE_FINISHED("Normal", "0", "2", true);
    events->LogEvent_GAME_START();
    for (const char* name : {"STAGE_FINISHED", "GAME_START"}) {
        SCOPED_TRACE(name);
        auto calls = Sent(name);
        ASSERT_EQ(calls.size(), 1u);
        const auto& p = calls[0].parameters;
        // STAGE_FINISHED has 4 parameters of its own, so 15 - 11 gives 4; GAME_START has none and
        // gives 0. With fewer than eleven parameters the unsigned subtraction wraps to a huge
        // value: the next check then fails and the loop skips each entry instead of reading
        // outside kCommon.
        const size_t own = p.size() - 11;
        EXPECT_EQ(own, std::string(name) == "GAME_START" ? 0u : 4u);
        size_t i = 0;
        for (auto it = p.begin(); it != p.end(); ++it, ++i) {
            if (i < own) continue;
            EXPECT_EQ(it.key(), kCommon[i - own]);
            EXPECT_EQ(it->is_number_integer(), kCommonIsInteger[i - own]) << it.key();
        }
        EXPECT_EQ(p["Orvane_ServerID"], 0);
        EXPECT_EQ(p["Orvane_Platform"], "Android");
    }
    // The events file keeps what is not an identity value, the clear flag included.
    auto shown = engine::EventLog::Find("analytics");
    ASSERT_FALSE(shown.empty());
    // STAGE_FINISHED was logged first, so the front entry is the one that carries DID_CLEAR. The
    // boolean argument true arrives as the text "True".
    const auto& fields = shown.front().fields["parameters"];
    EXPECT_EQ(fields.value("DID_CLEAR", ""), "True");
    EXPECT_TRUE(fields.contains("Orvane_AppID") && fields.contains("Orvane_Laguage"));
    for (const char* hidden : {"Orvane_UserID", "Orvane_DeviceID", "Orvane_RealDeviceID", "Orvane_SessionID"})
        EXPECT_FALSE(fields.contains(hidden)) << hidden;
}

TEST_F(Analytics, AFirstTimeStepIsMarkedBeforeItIsSentAndSentAsText) {
    // The same step is logged twice on purpose. The mark left by the first call has to stop the
    // second, which is why a single event is expected below.
    events->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::UI_MainMenu);
    events->LogEvent_FIRST_TIME_FLOW(AppEventManager::FirstTimeFlowType::UI_MainMenu);
    auto calls = Sent("FIRST_TIME_FLOW");
    ASSERT_EQ(calls.size(), 1u);
    const auto& p = calls[0].parameters;
    EXPECT_EQ(p["TYPE"], "UI_MainMenu");
    EXPECT_EQ(p["TYPE_NUM"], "6");
    EXPECT_TRUE(p["APP_VERSION_CODE"].is_string());
    EXPECT_EQ(p["LANGUAGE"], "English");
    // The mark is an ordinary game data entry whose key ends in the step's enum number, the same 6
    // that is sent as TYPE_NUM. Renumbering the enum would therefore detach marks already saved by
    // players.
    EXPECT_EQ(core->gameDataManager->GetData("FirstTimeFlowType_6"), "1");
}

// Each row moves the coin balance from one amount to another. 100 to 250 earns 150, 250 to 40
// spends 210, and an unchanged balance is silent. The last row differs by just 201000, so it is
// the balance passing a million that silences it, not the size of the change.
TEST_F(Analytics, CurrencyChangesReportTheDifferenceBelowAMillionOnly) {
    struct Row { const char* from; const char* to; const char* event; double value; };
    const Row rows[] = {
        {"100", "250", "earn_virtual_currency", 150},
        {"250", "250", nullptr, 0},
        {"250", "40", "spend_virtual_currency", 210},
        {"999000", "1200000", nullptr, 0},
    };
    UserSecureDataManager* progress = core->userSecureDataManager;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency(r.from));
        // Setting the starting amount is itself a currency change and may send an event, so the
        // log is emptied between the two writes.
        engine::Analytics::Clear();
        progress->SetCoin(CurrencyUtils::GetNumberStringToCurrency(r.to));
        auto earn = Sent("earn_virtual_currency"), spend = Sent("spend_virtual_currency");
        if (!r.event) {
            EXPECT_TRUE(earn.empty() && spend.empty());
            continue;
        }
        auto calls = Sent(r.event);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].parameters["virtual_currency_name"], "Coin");
        // The value is a positive amount in both directions; the event name alone tells earning
        // from spending.
        EXPECT_DOUBLE_EQ(calls[0].parameters["value"].get<double>(), r.value);
        // The item name may be left out, but when it is present it has to be empty, since a plain
        // SetCoin names no item.
        if (calls[0].parameters.contains("item_name")) {
            EXPECT_EQ(calls[0].parameters["item_name"], "");
        }
    }
}

TEST_F(Analytics, WithTheSwitchOffNothingIsPosted) {
    testsupport::WebhookServer hook;
    // The address is set although the switch is off, so silence here can come only from the switch
    // and not from a missing address.
    engine::Settings::Set(AppEventManager_Jandi::kWebhookSetting, hook.Url());
    core->staticSet->IsSendJandiAppEvent = false;
    events->LogEvent_GAME_START();
    events->LogEvent_USER_REVIEW_SCORE(5);
    // There is no event to wait for when nothing should happen, so one second of game time (30
    // frames of 1/30 s) passes to let an unwanted post show itself.
    for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0f / 30);
    EXPECT_TRUE(hook.receiver->Messages().empty());
    EXPECT_TRUE(engine::EventLog::Find("webhook_posted").empty());
}

TEST_F(Analytics, TheCopyReachesTheWebhookByteForByteWithoutHoldingAFrame) {
    testsupport::WebhookServer hook;
    CopyTo(hook);
    core->instantDeviceID->SetNickName("Hawk");
    events->LogEvent_STAGE_STARTED("Normal", "0", "1", false);
    events->LogEvent_GAME_START();
    // Sent and forgotten: nothing is answered inside the caller's frame.
    EXPECT_TRUE(engine::EventLog::Find("webhook_posted").empty());
    ASSERT_TRUE(StepUntil([] { return engine::EventLog::Find("webhook_posted").size() == 2; }));

    auto messages = hook.receiver->Messages();
    ASSERT_EQ(messages.size(), 2u);
    // The two posts may arrive in either order. Both bodies start with the same characters up to
    // the event name, so sorting them in descending order puts STAGE_STARTED before GAME_START.
    std::sort(messages.begin(), messages.end(), [](auto& a, auto& b) { return a.body > b.body; });
    // The nickname comes first and the event's own parameters follow in their order, all as text,
    // with the retry flag as "False". The common parameters are not copied. An event without
    // parameters of its own gets an empty list, without even the nickname.
    EXPECT_EQ(messages[0].body,
              R"({"body":"STAGE_STARTED","connectColor":"#FAC11B","connectInfo":[)"
              R"({"description":"Hawk","title":"NICK_NAME"},{"description":"Normal","title":"STAGE_PLAY_TYPE"},)"
              R"({"description":"0","title":"CHAPTER_NUMBER"},{"description":"1","title":"STAGE_NUMBER"},)"
              R"({"description":"False","title":"IS_RETRY"}]})");
    EXPECT_EQ(messages[1].body, R"({"body":"GAME_START","connectColor":"#FAC11B","connectInfo":[]})");
    EXPECT_EQ(messages[0].accept, "application/vnd.tosslab.jandi-v2+json");
    EXPECT_EQ(messages[0].contentType, "application/json");
    EXPECT_EQ(messages[0].team, "7");
    // The address holds the token: no event line names it.
    for (const auto& e : engine::EventLog::Entries())
        EXPECT_EQ((e.fields.dump() + e.line).find(hook.Token()), std::string::npos) << e.event;
}

TEST_F(Analytics, AnErrorStatusIsReportedOnceAndNotRetried) {
    testsupport::WebhookServer hook;
    hook.receiver->Fail(500, "down");
    CopyTo(hook);
    events->LogEvent_UPDATE_REQUEST(5);
    // The boot goes on meanwhile and may copy events of its own: count this message's posts only.
    const auto ours = [](const std::string& body) { return body.find(R"("body":"UPDATE_REQUEST")") != std::string::npos; };
    const auto posted = [&] {
        std::vector<engine::EventLog::Entry> found;
        for (auto& e : engine::EventLog::Find("webhook_posted"))
            if (ours(e.fields.value("body", ""))) found.push_back(e);
        return found;
    };
    ASSERT_TRUE(StepUntil([&] { return !posted().empty(); }));
    // Two more seconds of frames give a retry the time to appear before the posts are counted.
    for (int i = 0; i < 60; ++i) engine::Engine::Step(1.0f / 30);
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(posted()[0].fields["status"], 500);
    std::vector<std::string> received;
    // The receiver's own list is checked as well as the event log, so a repeated request would be
    // noticed even if the game logged it once.
    for (const auto& m : hook.receiver->Messages())
        if (ours(m.body)) received.push_back(m.body);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find(R"({"description":"5","title":"CHAPTER"})"), std::string::npos);
}

// The sender's debug line for a post that did not go through, word for word.
TEST_F(Analytics, AFailedPostWritesItsLine) {
    testsupport::WebhookServer hook;
    hook.receiver->Fail(500, "down");
    // One row per way a post can fail. The line is matched from its start; end holds the
    // characters expected right after the text, and its length also tells the two rows apart
    // further down.
    struct Row {
        const char* name;
        std::string url;
        std::string line;  // the start of the line
        std::string end;   // what follows the first text after it, up to the next line
    } rows[] = {
        {"an error status", hook.Url(),
         "[info] [Jandi] Request finished Successfully, but the server sent an error. Status Code: 500-Internal Server "
         "Error Message: down",
         "\n"},
        // The failure's message, a line break and its stack trace (none here).
        {"no connection", "http://127.0.0.1:1/connect-api/webhook/7/0123456789abcdef0123456789abcdef",
         "[info] [Jandi] Request Finished with Error! ", "\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::EventLog::Clear();
        engine::Settings::Set(AppEventManager_Jandi::kWebhookSetting, row.url);
        core->staticSet->IsSendJandiAppEvent = true;
        // The capture starts before the event is logged and is read only after the post has been
        // reported, so the sender's line falls inside it.
        testsupport::DebugLogCapture log;
        events->LogEvent_UPDATE_REQUEST(5);
        ASSERT_TRUE(StepUntil([] { return !engine::EventLog::Find("webhook_posted").empty(); }));
        const std::string out = log.Take();
        const size_t at = out.find(row.line);
        ASSERT_NE(at, std::string::npos) << out;
        // For the error status, row.line is the whole text, so the search finds the newline
        // directly behind it. For the failed connection it first passes over the failure's
        // message, whose wording is left open, and then expects two newlines.
        const size_t textEnd = out.find('\n', at + row.line.size());
        ASSERT_NE(textEnd, std::string::npos) << out;
        EXPECT_EQ(out.substr(textEnd, row.end.size()), row.end) << out;
        // Only the error status row ends in a single newline, and only there is the complete text
        // known, so only there must nothing stand between the prefix and the line break.
        if (row.end.size() == 1) {
            EXPECT_EQ(out.substr(at, textEnd - at), row.line) << out;
        }
    }
}

TEST_F(Analytics, AWrongTokenIsRefusedByTheWebhook) {
    testsupport::WebhookServer hook;
    CopyTo(hook);
    std::string url = hook.Url();
    // Replacing the last four characters spoils the token and leaves the rest of the address
    // intact, so the request still reaches the server and is refused there. The test relies on the
    // real token not ending in the same four characters.
    url.replace(url.size() - 4, 4, "beef");
    engine::Settings::Set(AppEventManager_Jandi::kWebhookSetting, url);
    events->LogEvent_GAME_START();
    ASSERT_TRUE(StepUntil([] { return !engine::EventLog::Find("webhook_posted").empty(); }));
    EXPECT_EQ(engine::EventLog::Find("webhook_posted")[0].fields["status"], 401);
    EXPECT_TRUE(hook.receiver->Messages().empty());
    EXPECT_EQ(hook.receiver->RefusedCount(), 1u);
}

}  // namespace
