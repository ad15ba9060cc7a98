/*
 * Drives the request pump against the fixture's server and checks what is left on disk, on screen
 * and in the logs. Requests are written to the queue file first and leave one at a time, oldest
 * first, and a slot is emptied once its exchange is done. Failures come from faults set on the
 * server: a failed exchange keeps its slot and opens the dialog, whose Retry sends the slot again,
 * until the tenth failure in a row drops it. Callbacks belong to an operation, so a reply may
 * reach a callback registered after its request was queued.
 */
#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "engine/data/Json.h"
#include "net/Protocols.h"

namespace {

using devserver::Fault;
using devserver::FaultKind;
namespace Op = devserver::Op;

// Records what a callback receives. The code starts as Fail, so reading Success shows that a reply
// really arrived.
struct Replies {
    int count = 0;
    DefineType::ResponseCode last = DefineType::ResponseCode::Fail;
    std::string text;
    // The callback keeps a pointer to this object, so the object must stay in place for as long as
    // a reply can still reach it.
    ProtocolCallback Callback() {
        return [this](DefineType::ResponseCode code, const std::string& json) {
            ++count;
            last = code;
            text = json;
        };
    }
};

// Decodes the record stored under a slot number. A slot that is not in the file gives a default
// record, so callers compare the name to tell the two apart.
NetworkData Record(const engine::SaveFile::Table& file, const std::string& slot) {
    NetworkData d;
    auto it = file.find(slot);
    if (it != file.end()) engine::json::Read(it->second, d);
    return d;
}

class PumpTest : public NetFixture {};

TEST_F(PumpTest, FreshQueueSendsFromSlotZeroAndGoesIdle) {
    Replies replies;
    Protocol_GetServerBalanceData::Request(replies.Callback(), {"ArmoryMenuSaleGun", "ArmoryMenuSalePercentage",
                                                                "Daily_AD_Video_CountLimit"});
    // On disk before anything travels.
    auto file = QueueFile();
    // The write position names the next free slot: one request went into slot 0, so it is now 1.
    EXPECT_EQ(file["NDQ_SavePoint"], "1");
    EXPECT_EQ(Record(file, "0").ProtocolName, "Protocol_GetServerBalanceData");
    EXPECT_TRUE(pump->IsNetwork());

    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
    EXPECT_EQ(replies.last, DefineType::ResponseCode::Success);
    RES_GetServerBalanceData res;
    ASSERT_TRUE(engine::json::Read(replies.text, res));
    ASSERT_EQ(res.serverBalanceDataList.size(), 3u);
    EXPECT_EQ(res.serverBalanceDataList[2].data, "5");

    file = QueueFile();
    // A consumed slot is overwritten with an empty record and stays in the file. The read position
    // has caught up with the write position at 1, which means nothing waits.
    EXPECT_EQ(file["0"], R"({"ProtocolName":"","JSONString":""})");
    EXPECT_EQ(file["NDQ_LoadPoint"], "1");
    EXPECT_EQ(file.count("1"), 0u);
    EXPECT_FALSE(pump->IsNetwork());
    EXPECT_FALSE(pump->IsSendProtocol);
    EXPECT_FALSE(Dialog().IsShown());

    // One request_sent and one reply with its code, per exchange.
    auto sent = engine::EventLog::Find("request_sent");
    auto got = engine::EventLog::Find("reply");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(sent[0].fields["protocol"], "Protocol_GetServerBalanceData");
    EXPECT_EQ(got[0].fields["protocol"], "Protocol_GetServerBalanceData");
    EXPECT_EQ(got[0].fields["rCode"], 0);
}

TEST_F(PumpTest, RequestsSurviveARestartAndGoOutOldestFirstOnce) {
    // Without a count the fault stays on until ClearFaults, so no request can get through in the
    // first run.
    server->SetFault(Op::Any, Fault{FaultKind::Http500});
    Replies first;
    Protocol_SimpleLog::Request(first.Callback(), "A", 1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Dialog().IsShown());
    Protocol_SimpleLog::Request(first.Callback(), "B", 1);
    Protocol_SimpleLog::Request(first.Callback(), "C", 1);
    // Each new request sends the failed first one again; the later ones wait behind it.
    ASSERT_TRUE(Settle());
    for (const auto& ex : server->Exchanges())
        EXPECT_EQ(nlohmann::json::parse(ex.requestJson).value("logKey", ""), "A");

    // The process ends; the next run starts with a new request of its own.
    Boot();
    server->ClearFaults();
    // Drops the first run's failed attempts, so the counts below cover the second run alone.
    server->ClearRecords();
    Replies second;
    Protocol_SimpleLog::Request(second.Callback(), "D", 1);
    // One new request empties the whole queue: three left from the earlier run plus D give four
    // replies. All four are the same operation, so they reach the one callback registered in this
    // run.
    ASSERT_TRUE(StepUntil([&] { return second.count == 4; }));
    // Ten more frames give a wrongly repeated request time to show up before the exact counts are
    // checked.
    StepFramesAndDrain(10);
    EXPECT_EQ(second.count, 4);  // earlier requests reach this run's callback of their operation
    EXPECT_EQ(first.count, 0);

    std::vector<std::string> keys;
    for (const auto& ex : server->Exchanges()) {
        keys.push_back(nlohmann::json::parse(ex.requestJson).value("logKey", ""));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(server->MaxConcurrentRequests(), 1);
    for (const char* k : {"A", "B", "C", "D"}) EXPECT_EQ(server->SimpleLogCount(k), 1) << k;
    EXPECT_EQ(Queue().WaitingCount(), 0);
}

TEST_F(PumpTest, NineFailuresThenSuccessRunTheCallbackOnce) {
    // The last value is how many times the fault applies: nine failures, one short of the tenth
    // that would drop the request.
    server->SetFault(Op::ServerTime, Fault{FaultKind::Http500, 0, 9});
    Replies replies;
    Protocol_ServerTime::Request(replies.Callback());
    for (int i = 1; i <= 9; ++i) {
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Dialog().IsShown()) << i;
        EXPECT_EQ(pump->continueErrorCount, i);
        Dialog().Click_Retry();
        EXPECT_FALSE(Dialog().IsShown());
    }
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
    StepFramesAndDrain(5);
    EXPECT_EQ(replies.count, 1);
    // A success resets the count, so failures from separate requests do not add up to a drop.
    EXPECT_EQ(pump->continueErrorCount, 0);
    EXPECT_TRUE(server->ErrorReports().empty());
    // Every attempt went to the time endpoint.
    for (const auto& ex : server->Exchanges()) EXPECT_EQ(ex.path, "/time/Pellor_Protocol.aspx");
    // Nine failures and the one success.
    EXPECT_EQ(server->Exchanges().size(), 10u);
}

TEST_F(PumpTest, TenthFailureIsReportedAndDroppedThenTheNextGoesOut) {
    server->SetFault(Op::SimpleLog, Fault{FaultKind::Http500});
    Replies dropped, next;
    Protocol_SimpleLog::Request(dropped.Callback(), "lost", 1);
    ASSERT_TRUE(Settle());
    // The stored text is copied now, because the slot is emptied when the request is dropped and
    // the report must quote it.
    const std::string droppedJson = *Record(QueueFile(), "0").JSONString;
    Protocol_Crosspromotion::Request(next.Callback());
    // The first send has already failed once, and nine rounds bring the count to ten.
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(Dialog().IsShown());
        Dialog().Click_Retry();
        ASSERT_TRUE(Settle());
    }
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    const auto report = server->ErrorReports().at(0);
    EXPECT_EQ(report.fields[5], "53_NetworkManager");
    EXPECT_EQ(report.fields[7], "Response_Error()");
    auto hints = nlohmann::json::parse(report.fields[6]);
    // An HTTP 500 still completes the transfer, so the state reads Finished. The hints end with
    // the name and stored text of the dropped request, which leaves a trace of what was lost.
    EXPECT_EQ(hints, nlohmann::json({"HTTPRequestStates = Finished", "ContinueErrorCount = 10",
                                     "Protocol_SimpleLog", droppedJson}));
    EXPECT_EQ(pump->continueErrorCount, 0);
    // The read position has moved past the dropped request, so the next Retry sends the one behind
    // it.
    EXPECT_EQ(QueueFile()["NDQ_LoadPoint"], "1");

    Dialog().Click_Retry();
    ASSERT_TRUE(StepUntil([&] { return next.count == 1; }));
    // Dropping a request does not run its callback; a caller waiting for that reply hears nothing.
    EXPECT_EQ(dropped.count, 0);
}

TEST_F(PumpTest, FailReplyKeepsItsSlotRefreshesTheClockAndRunsNoCallback) {
    server->SetServerTimeOffset(3600);
    server->SetFault(Op::Post, Fault{FaultKind::ReplyCode, devserver::Code::Fail, 1});
    Replies replies;
    Protocol_Post::Request(replies.Callback(), PostType::GetList);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(replies.count, 0);
    EXPECT_EQ(pump->continueErrorCount, 1);
    // The record held in memory is let go while its slot on disk stays filled, so the request is
    // not lost.
    EXPECT_FALSE(pump->netData.has_value());
    EXPECT_EQ(Record(QueueFile(), "0").ProtocolName, "Protocol_Post");
    // The server's clock is an hour ahead of the device's.
    const auto& set = *Core().staticSet;
    // A tick is 100 nanoseconds, so a second has 10000000 of them. Asking for 3500 of the 3600
    // seconds leaves 100 seconds for the run itself. The LL keeps the product, 35000000000, from
    // overflowing an int.
    EXPECT_GT(set.ServerDateTime.Ticks() - set.ClientDateTime.Ticks(), 3500LL * 10000000);
    ASSERT_EQ(engine::EventLog::Find("reply").size(), 1u);
    EXPECT_EQ(engine::EventLog::Find("reply")[0].fields["rCode"], 1);

    Dialog().Click_Retry();
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
    EXPECT_EQ(replies.last, DefineType::ResponseCode::Success);
    EXPECT_EQ(Queue().WaitingCount(), 0);
}

// An envelope without its clock, or with one no server can have, is an unreadable reply: the dialog, the
// request kept for Retry, and the game clock untouched. (A reply without ServerTime used to set the clock to
// year 1, which emptied a new player's energy for good.)
TEST_F(PumpTest, AReplyWithoutAPlausibleClockIsAFailedExchange) {
    // In turn: no clock at all, a few ticks after year 1, a negative value, and a number beyond
    // the signed 64-bit range, which ends near 9.2e18.
    const char* envelopes[] = {
        R"({"rCode":0})",
        R"({"rCode":0,"JSONProtocol":"{}","ServerTime":5})",
        R"({"rCode":0,"JSONProtocol":"{}","ServerTime":-1})",
        R"({"rCode":0,"JSONProtocol":"{}","ServerTime":1.5e20})",
    };
    Replies replies;
    auto& set = *Core().staticSet;
    bool first = true;
    for (const char* envelope : envelopes) {
        SCOPED_TRACE(envelope);
        // A known time is put back before each round, so any write to the clock by the bad reply
        // shows.
        set.ServerDateTime = engine::DateTime::FromYMDHMS(2026, 3, 1);
        server->SetFault(Op::ServerCheck, Fault{FaultKind::Envelope, 0, 1, envelope});
        // The request is queued once and Retry sends the same slot again, so slot 0 holds it
        // through all four rounds.
        if (first) Protocol_ServerCheck::Request(replies.Callback());
        else Dialog().Click_Retry();
        first = false;
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Dialog().IsShown());
        EXPECT_EQ(replies.count, 0);
        EXPECT_EQ(set.ServerDateTime, engine::DateTime::FromYMDHMS(2026, 3, 1));
        EXPECT_EQ(Record(QueueFile(), "0").ProtocolName, "Protocol_ServerCheck");
        EXPECT_EQ(engine::EventLog::Find("request_failed").back().fields["state"], "Finished");
    }
    Dialog().Click_Retry();
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
    EXPECT_EQ(replies.last, DefineType::ResponseCode::Success);
    EXPECT_GT(set.ServerDateTime.Year(), 2020);
}

// Codes other than Success and Fail count as answers: the callback gets the code and decides, and
// no dialog opens.
TEST_F(PumpTest, OtherReplyCodesReachTheCallback) {
    for (int code : {devserver::Code::BanMember, devserver::Code::SessionFail, devserver::Code::NotFindItem}) {
        server->SetFault(Op::ServerCheck, Fault{FaultKind::ReplyCode, code, 1});
        Replies replies;
        Protocol_ServerCheck::Request(replies.Callback());
        ASSERT_TRUE(StepUntil([&] { return replies.count == 1; })) << code;
        EXPECT_EQ(static_cast<int>(replies.last), code);
        EXPECT_FALSE(Dialog().IsShown());
    }
}

TEST_F(PumpTest, BrokenRepliesAreFailedExchangesNeverLeftInFlight) {
    // The unanswered request has to run into its timeout, and one second keeps that wait short.
    engine::Settings::Set("net.requestTimeoutSeconds", "1");
    const FaultKind kinds[] = {FaultKind::EmptyBody, FaultKind::BadBase64, FaultKind::NoAnswer, FaultKind::Http500};
    // Matched to the kinds by index. Three faults still complete the HTTP transfer and end as
    // Finished; the unanswered one alone times out.
    const char* states[] = {"Finished", "Finished", "TimedOut", "Finished"};
    Replies replies;
    for (size_t i = 0; i < 4; ++i) {
        server->SetFault(Op::ServerCheck, Fault{kinds[i], 0, 1});
        if (i == 0) Protocol_ServerCheck::Request(replies.Callback());
        else Dialog().Click_Retry();
        ASSERT_TRUE(Settle()) << i;
        EXPECT_TRUE(Dialog().IsShown()) << i;
        EXPECT_EQ(engine::EventLog::Find("request_failed").back().fields["state"], states[i]);
    }
    EXPECT_EQ(replies.count, 0);
    Dialog().Click_Retry();
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
}

TEST_F(PumpTest, RecordWithoutJsonIsReportedAndFails) {
    // The record goes straight into the queue, past the Request calls, so the flag and the start
    // of the pump, set on the next lines, have to be done by hand.
    Queue().Put(NetworkData{std::string("Protocol_ServerCheck"), std::nullopt});
    pump->IsSendProtocol = true;
    pump->Start_HTTPRequest();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(pump->continueErrorCount, 1);
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    EXPECT_EQ(server->ErrorReports()[0].fields[7], "Start_HTTPRequest_Coroutine / netData = null");
    // The fault is found before anything is sent, so it counts as a failure although the server
    // saw no exchange.
    EXPECT_TRUE(server->Exchanges().empty());
}

TEST_F(PumpTest, RetryWhileOfflineSendsNothing) {
    server->SetFault(Op::ServerCheck, Fault{FaultKind::Http500, 0, 1});
    Replies replies;
    Protocol_ServerCheck::Request(replies.Callback());
    ASSERT_TRUE(Settle());
    engine::Reachability::SetStatus(engine::ReachabilityStatus::Offline);
    Dialog().Click_Retry();
    StepFramesAndDrain(10);
    // Offline, Retry leaves the dialog open, so the player can press it again once the connection
    // is back.
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(server->Exchanges().size(), 1u);
    engine::Reachability::SetStatus(engine::ReachabilityStatus::VerifiedOnline);
    Dialog().Click_Retry();
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));
}

TEST_F(PumpTest, OverlayFollowsTheOperationButInFlightAlwaysSet) {
    Replies replies;
    Protocol_Crosspromotion::Request(replies.Callback());
    // The overlay depends on the operation, so it cannot tell whether a request is in flight;
    // IsNetwork can.
    EXPECT_TRUE(pump->IsNetwork());
    EXPECT_FALSE(Core().networkLoadingUI->IsVisible());
    ASSERT_TRUE(StepUntil([&] { return replies.count == 1; }));

    Protocol_ServerCheck::Request(replies.Callback());
    EXPECT_TRUE(Core().networkLoadingUI->IsVisible());
    ASSERT_TRUE(StepUntil([&] { return replies.count == 2; }));
    // The overlay gets half a second to disappear after the reply.
    engine::Engine::RunFor(0.5);
    EXPECT_FALSE(Core().networkLoadingUI->IsVisible());
}

TEST_F(PumpTest, CallbackThatQueuesSendsAtOnceAndAThrowingCallbackIsReported) {
    Replies later;
    bool queued = false;
    Protocol_ServerTime::Request([&](DefineType::ResponseCode, const std::string&) {
        Protocol_SimpleLog::Request(later.Callback(), "inner", 1);
        queued = true;
        // Thrown after the inner request is queued. The exception must neither stop that request
        // nor leave the outer one in its slot, which the empty queue at the end confirms.
        throw std::runtime_error("caller bug");
    });
    ASSERT_TRUE(StepUntil([&] { return later.count == 1; }));
    EXPECT_TRUE(queued);
    ASSERT_TRUE(StepUntil([&] { return !server->ErrorReports().empty(); }));
    EXPECT_EQ(server->ErrorReports()[0].fields[7], "ProtocolSwitch Error / caller bug");
    EXPECT_EQ(Queue().WaitingCount(), 0);
}

TEST_F(PumpTest, SecondNicknameWhileTheFirstWaitsSendsTheFirstOnce) {
    Replies login;
    Protocol_CreateOrLogin::Request(login.Callback());
    ASSERT_TRUE(StepUntil([&] { return login.count == 1; }));
    RES_CreateOrLogin res;
    ASSERT_TRUE(engine::json::Read(login.text, res));
    // The nickname is registered for an account number, so the test logs in and stores the number
    // itself, with no title scene to do it.
    Core().instantDeviceID->SetUniqueID(res.UserInfoData.UniqueID);

    server->SetFault(Op::RegistNickName, Fault{FaultKind::Http500, 0, 1});
    Replies first, second;
    Protocol_RegistNickName::Request(first.Callback(), "Hawk");
    ASSERT_TRUE(Settle());
    // Both flags are cleared by hand, so finding them set below proves that the second Request set
    // them.
    pump->IsSendProtocol = false;
    pump->IsViewLoading = false;
    Protocol_RegistNickName::Request(second.Callback(), "Owl");
    // Sent as any request is: marked as sending, with its overlay.
    EXPECT_TRUE(pump->IsSendProtocol);
    EXPECT_TRUE(pump->IsViewLoading);
    ASSERT_TRUE(StepUntil([&] { return second.count == 1; }));
    StepFramesAndDrain(10);
    // The second name is not queued. Its Request sends the waiting first one again and takes over
    // the callback, so the reply for Hawk runs the Owl caller's callback.
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(server->NickName(res.UserInfoData.UniqueID), "Hawk");
    EXPECT_EQ(server->ExchangesOf(Op::RegistNickName).size(), 2u);  // the failed try and its resend
}

}  // namespace
