#include "net/OlderProtocols.h"

#include "core/MainCore.h"
#include "core/StaticSet.h"
#include "core/data/LocalizationDataManager.h"

using protocol_detail::Send;
using W = protocol_detail::Writer;
using P = DefineType::Protocol;

REQ_Create MakeREQ_Create() {
    const protocol_detail::Head h = protocol_detail::CurrentHead();
    REQ_Create r;
    protocol_detail::FillAccount(r, h);
    return r;
}

REQ_Login MakeREQ_Login() {
    const protocol_detail::Head h = protocol_detail::CurrentHead();
    REQ_Login r;
    protocol_detail::FillAccount(r, h);
    MainCore* core = MainCore::Instance();
    if (core && core->localizationDataManager) r.Localization = core->localizationDataManager->language;
    r.AppVersionCode = h.appVersion;
    if (core && core->staticSet) {
        const StaticSet& s = *core->staticSet;
        r.BalanceDataVersion = s.BalanceDataVersion;
        r.LocalizationDataVersion = s.LocalizationDataVersion;
        r.NoticeDataVersion = s.NoticeDataVersion;
        r.CrossPromotionDataVersion = s.CrossPromotionDataVersion;
        r.RewardedCrosspromotionDataVersion = s.RewardedCrosspromotionDataVersion;
    }
    return r;
}

REQ_UserDatas MakeREQ_UserDatas(REQ_UserDatas_CallType callType,
                                const std::optional<std::vector<UserDatas_JSON>>& jsonDatas) {
    const protocol_detail::Head h = protocol_detail::CurrentHead();
    REQ_UserDatas r;
    r.AppID = h.appID;
    r.DeviceID = h.instantID;
    r.Platform = h.platform;
    r.UniqueID = h.userID;
    r.AppVersionCode = h.appVersion;
    r.CallType = callType;
    r.jsonDatas = jsonDatas;
    r.RealDeviceID = h.realDeviceID;
    return r;
}

void Protocol_Create::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    Send("Protocol_Create", P::Create_v1, engine::json::WriteFields(MakeREQ_Create()), W::Fields, true);
}

void Protocol_Login::Request(ProtocolCallback callback) {
    Callback = std::move(callback);
    Send("Protocol_Login", P::Login_v4, engine::json::Write(MakeREQ_Login()), W::General, true);
}

void Protocol_UserDatas::Request(ProtocolCallback callback, REQ_UserDatas_CallType callType,
                                 const std::optional<std::vector<UserDatas_JSON>>& jsonDatas) {
    Callback = std::move(callback);
    Send("Protocol_UserDatas", P::UserDatas_V2, engine::json::Write(MakeREQ_UserDatas(callType, jsonDatas)),
         W::General, false);
}
