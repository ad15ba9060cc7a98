// The older builders against the devserver, their records with each writer, and the array wrapper.
#include "NetFixture.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/data/Json.h"
#include "net/JsonHelper.h"
#include "net/OlderProtocols.h"

namespace {

class OlderProtocolTest : public NetFixture {
  protected:
    // Read from the running core, since the id is made on the device and cannot be written into
    // the expected text beforehand.
    std::string DeviceId() { return Core().instantDeviceID->GetDeviceID(); }
};

TEST_F(OlderProtocolTest, EachBuilderSendsItsRecordAndTheServerAnswersIt) {
    Core().staticSet->NoticeDataVersion = 7;
    const std::string app = std::to_string(Core().staticSet->AppID);
    const std::string device = DeviceId();
    std::vector<std::pair<DefineType::ResponseCode, std::string>> replies;
    // Replies are collected in the order they arrive. Each request is settled before the next is
    // sent, so the index of a reply matches the order of the requests.
    auto keep = [&](DefineType::ResponseCode code, const std::string& json) {
        replies.emplace_back(code, json);
    };

    // Create_v1: the field writer, the create-or-login values in the older order.
    Protocol_Create::Request(keep);
    EXPECT_TRUE(pump->IsViewLoading);  // the wait overlay shows for the sign-in operations
    // The envelope is compared as exact text, so field order, quoting and the operation number all
    // count. ID is an empty string and not null because this is the field writer, which writes
    // unset text as "".
    EXPECT_EQ(LastQueued(), Envelope(2, R"({"ID":"","Type":"Guest","DeviceID":")" + device +
                                            R"(","Platform":"Android","AppID":)" + app +
                                            R"(,"RealDeviceID":"d3v1c3-os-id"})"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0],
              std::make_pair(DefineType::ResponseCode::Success, std::string(R"({"UserDatasJSON":[]})")));

    // Login_v4: the general writer; the two newer version lists are left empty (null).
    Protocol_Login::Request(keep);
    EXPECT_EQ(
        LastQueued(),
        Envelope(
            32,
            R"({"ID":"","Type":"Guest","DeviceID":")" + device + R"(","Platform":"Android","AppID":)" + app +
                R"(,"Localization":"English","AppVersionCode":)" +
                std::to_string(Core().staticSet->AppVersionCode) +
                R"(,"RealDeviceID":"d3v1c3-os-id","BalanceDataVersion":0,"LocalizationDataVersion":0,)"
                R"("NoticeDataVersion":7,"CrossPromotionDataVersion":0,"RewardedCrosspromotionDataVersion":0,)"
                R"("BalanceData_v2_Version":null,"LocalizationData_v2_Version":null})"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(replies.size(), 2u);
    // The account number is needed for the user data requests further down, so the reply is parsed
    // here and not just compared as text.
    RES_Login login;
    std::string error;
    ASSERT_TRUE(engine::json::Read(replies[1].second, login, &error)) << error << replies[1].second;
    const int32_t userID = login.UserInfoData.UniqueID;
    EXPECT_GT(userID, 0);
    ASSERT_TRUE(login.NoticeData && login.PostData && login.RankData && login.SaleEventJSON);
    EXPECT_TRUE(login.UserDatasJSON.empty());

    // UserDatas_V2: no list is null; a stored list comes back on a later select and login.
    Core().instantDeviceID->SetUniqueID(userID);
    // The shared beginning of both user data requests. It stops after the version code without a
    // closing brace, so that each expectation can add its own call type and list.
    const std::string uniqueHead = R"({"AppID":)" + app + R"(,"DeviceID":")" + device +
                                   R"(","Platform":"Android","UniqueID":)" + std::to_string(userID) +
                                   R"(,"AppVersionCode":)" + std::to_string(Core().staticSet->AppVersionCode);
    // Two entries are sent: one with text and one explicitly without, to show that an absent value
    // is kept as null on the way to the server and back.
    Protocol_UserDatas::Request(
        keep, REQ_UserDatas_CallType::Update,
        std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Goods, R"({"coin":5})"},
                                    {REQ_UserDatas_DataType::RankScore, std::nullopt}});
    // The keys are the enum numbers, 4 for Goods and 16 for RankScore, and call type 0 is the
    // update. The stored data is itself JSON carried inside a string, hence the escaped quotes.
    EXPECT_EQ(LastQueued(),
              Envelope(27, uniqueHead + R"(,"CallType":0,"jsonDatas":[{"key":4,"dataJSON":"{\"coin\":5}"},)"
                                        R"({"key":16,"dataJSON":null}],"RealDeviceID":"d3v1c3-os-id"})"));
    ASSERT_TRUE(Settle());
    // No list is passed for a select, and the record then carries null rather than an empty array.
    Protocol_UserDatas::Request(keep, REQ_UserDatas_CallType::Select);
    EXPECT_FALSE(pump->IsViewLoading);  // not for the user datas
    EXPECT_EQ(LastQueued(),
              Envelope(27, uniqueHead + R"(,"CallType":1,"jsonDatas":null,"RealDeviceID":"d3v1c3-os-id"})"));
    ASSERT_TRUE(Settle());
    // The four replies so far are create, login, update and select, so index 3 is the select.
    ASSERT_EQ(replies.size(), 4u);
    const std::string stored =
        R"({"jsonDatas":[{"key":4,"dataJSON":"{\"coin\":5}"},{"key":16,"dataJSON":null}]})";
    EXPECT_EQ(replies[3], std::make_pair(DefineType::ResponseCode::Success, stored));
    // The same create request that first returned an empty list now returns the stored entries:
    // the server finds the existing account by the device and does not start a new one.
    Protocol_Create::Request(keep);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(replies.back().second,
              R"({"UserDatasJSON":[{"key":4,"dataJSON":"{\"coin\":5}"},{"key":16,"dataJSON":null}]})");

    // An account the server does not know is told so.
    Core().instantDeviceID->SetUniqueID(userID + 1000);
    // The number now in use lies 1000 above the real one, and the failure reaches the caller as a
    // response code of its own.
    Protocol_UserDatas::Request(keep, REQ_UserDatas_CallType::Select);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(replies.back().first, DefineType::ResponseCode::NotFindUser);
}

// Checks one record against the text of both writers. They differ in one point seen below: Write
// gives null for unset text, WriteFields gives an empty string. T must be default constructible,
// since the record is also read back.
template <class T>
void ExpectWrites(const char* name, const T& record, const std::string& general, const std::string& fields) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::json::Write(record), general);
    EXPECT_EQ(engine::json::WriteFields(record), fields);
    T back;
    std::string error;
    ASSERT_TRUE(engine::json::Read(general, back, &error)) << error;
    // The record read back is compared by writing it again, so the types need no equality
    // operator. The general text is used because it still tells null from empty, which the other
    // form has lost.
    EXPECT_EQ(engine::json::Write(back), general);
}

TEST(OlderRecords, EachRecordWritesItsFieldsInOrderWithEitherWriter) {
    // Key_B has no value, so this one record shows both forms: null from the general writer and ""
    // from the field writer. The list comes after the version number, as declared.
    PData_Balance balance{3, {{"Key_A", "1"}, {"Key_B", std::nullopt}}};
    ExpectWrites(
        "PData_Balance", balance,
        R"({"BalanceDataVersion":3,"BalanceDataList":[{"KeyData":"Key_A","ValueData":"1"},{"KeyData":"Key_B","ValueData":null}]})",
        R"({"BalanceDataVersion":3,"BalanceDataList":[{"KeyData":"Key_A","ValueData":"1"},{"KeyData":"Key_B","ValueData":""}]})");
    // The unset text sits between other fields here, which shows that neither writer drops it or
    // shifts what follows.
    PData_Localization localization{2, {{"English", "Key_Name", std::nullopt, 30, 1}}};
    ExpectWrites(
        "PData_Localization", localization,
        R"({"LocalizationDataVersion":2,"LocalizationDataList":[{"Language":"English","Localization_Key":"Key_Name","Localization_Data":null,"Localization_Size":30,"Localization_FontIndex":1}]})",
        R"({"LocalizationDataVersion":2,"LocalizationDataList":[{"Language":"English","Localization_Key":"Key_Name","Localization_Data":"","Localization_Size":30,"Localization_FontIndex":1}]})");
    PData_Notice notice{1, {{9, "T", std::nullopt, "u", 2}}};
    ExpectWrites(
        "PData_Notice", notice,
        R"({"NoticeDataVersion":1,"NoticeDataList":[{"ID":9,"NoticeTitle":"T","NoticeDetail":null,"NoticeImageURL":"u","NoticeType":2}]})",
        R"({"NoticeDataVersion":1,"NoticeDataList":[{"ID":9,"NoticeTitle":"T","NoticeDetail":"","NoticeImageURL":"u","NoticeType":2}]})");
    // One field in the middle is left unset while its neighbours hold single letters, so a swapped
    // pair of fields would be visible in the text.
    PData_Crosspromotion cross{4, {{53, "t", "d", "s", "l", std::nullopt, "v"}}};
    ExpectWrites(
        "PData_Crosspromotion", cross,
        R"({"CrossPromotionDataVersion":4,"CrosspromotionDataList":[{"CrossPromotion_AppID":53,"CrossPromotion_Title":"t","CrossPromotion_Detail":"d","CrossPromotion_StoreURL":"s","CrossPromotion_ImageURL_L":"l","CrossPromotion_ImageURL_S":null,"CrossPromotion_VideoURL":"v"}]})",
        R"({"CrossPromotionDataVersion":4,"CrosspromotionDataList":[{"CrossPromotion_AppID":53,"CrossPromotion_Title":"t","CrossPromotion_Detail":"d","CrossPromotion_StoreURL":"s","CrossPromotion_ImageURL_L":"l","CrossPromotion_ImageURL_S":"","CrossPromotion_VideoURL":"v"}]})");
    // There is no unset text in this record or in the two after it, so both writers must agree and
    // one expected string serves for both. Field names are part of the wire format and are
    // compared exactly as spelled.
    const std::string rewarded =
        R"({"RewardedCrosspromotionDataVersion":5,"RewardedCrosspromotionData":{"CrossPromotion_AppID":7,"RewardType":1,"RewradAmount":100}})";
    ExpectWrites("PData_RewardedCrosspromotion", PData_RewardedCrosspromotion{5, {7, 1, 100}}, rewarded,
                 rewarded);
    const std::string items = R"({"ItemList":[{"ItemID":11,"Count":2}]})";
    ExpectWrites("PData_ItemList", PData_ItemList{{{11, 2}}}, items, items);
    const std::string character = R"({"Datas":["a","b"]})";
    ExpectWrites("RES_UserDatas_CharacterA", RES_UserDatas_CharacterA{{"a", "b"}}, character, character);
}

TEST(OlderRecords, TheArrayWrapperRoundTrips) {
    const std::string array = R"([{"ItemID":1,"Count":2},{"ItemID":3,"Count":4}])";
    // The reader takes the bare array, while the writer puts its result under an "array" key, so
    // the expected text below is the input wrapped once.
    auto items = JsonHelper::getJsonArray<PData_Item>(array);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1].ItemID, 3);
    EXPECT_EQ(JsonHelper::arrayToJson(*items), R"({"array":)" + array + "}");
    // An empty list still gives the wrapper with an empty array inside, not null or an empty text.
    EXPECT_EQ(JsonHelper::arrayToJson(std::vector<PData_Item>{}), R"({"array":[]})");
    std::string error;
    // The four inputs are an object where an array is needed, an element with text in a number
    // field, an array cut off in the middle and no text at all. Each must give an empty result to
    // the caller.
    for (const char* bad : {R"({"ItemID":1})", R"([{"ItemID":"one"}])", "[1,", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(JsonHelper::getJsonArray<PData_Item>(bad, &error));
    }
}

}  // namespace
