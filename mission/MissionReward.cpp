/*
 * Pays the player for a cleared stage from the balance table of its chapter and mission type, and
 * reports what was paid. Init zeroes the sums and must come before SetReward, which selects the
 * stage, loads its table and chooses the payout stored in GetClearReward. That payout credits
 * coins step by step through CreditCoins, adds experience and checks for a level up. While
 * holdLines_ is set, its event lines wait in heldLines_ until Announce either writes them or, if
 * the save failed, drops them and clears the sums.
 */
#include "mission/MissionReward.h"

#include "actors/PlayerTargetRandomizer.h"
#include "actors/SpawnModeData.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/data/Format.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "mission/EnergyManager.h"
#include "mission/Mission_X.h"
#include "screens/MissionDialogs.h"

ENGINE_REGISTER_COMPONENT(MissionReward)

namespace {
UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

// Text that is not a number, or does not fit an int32, counts as 0, so a bad table entry pays
// nothing.
int32_t WholeNumber(const std::string& text) {
    auto v = engine::Decimal::Parse(text);
    auto n = v ? v->ToInt32() : std::nullopt;
    return n ? *n : 0;
}
}  // namespace

void MissionReward::Init() {
    headshotRewardCoin = 0;
    rewardCoin = 0;
    totalRewardCoin = 0;
    dataMission.reset();
    chapterNum = -1;
    missionType = GameDefine::MissionType::None;
    // A missionNum of -1 means no stage is selected; Entry then answers "0" for every column.
    missionNum = -1;
    if (UserSecureDataManager* progress = Progress()) cData = progress->GetCoin();
}

void MissionReward::SetReward(int chapter, GameDefine::MissionType type, int mission) {
    chapterNum = chapter;
    missionType = type;
    missionNum = mission;
    dataMission.reset();
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    const std::string key =
        "Chapter" + std::to_string(chapter) + "_Mode" + std::to_string(GameDefine::ToInt(type));
    auto text = balance ? balance->GetData(key) : std::nullopt;
    if (!text || !DataMission::Deserialize(*text, dataMission))
        engine::Log::Warn("MissionReward: no mission table '" + key + "'");

    using MT = GameDefine::MissionType;
    // The modes' spawn and escape set-up takes the table with the modes' own rules.
    if (type == MT::PrisonEscape || type == MT::MultiKill || type == MT::Wanted)
        GetClearReward = [this] { GetClearReward_Mode(); };
    else
        GetClearReward = [this] { GetClearReward_Normal(); };
    if (dataMission && (type == MT::PrisonEscape || type == MT::MultiKill)) SpawnModeData::SetData(*dataMission);
    if (dataMission && type == MT::Wanted) PlayerTargetRandomizer::SetTargetRunAway(*dataMission);
}

// Picks the current stage's value from one column of the table. A negative stage is turned down
// before the cast to size_t, which would make it a huge index. The fallback "0" lets the callers
// carry on and pay nothing for that column.
std::string MissionReward::Entry(const DataMission::Column& column) const {
    const std::string* v =
        missionNum >= 0 ? DataMission::At(column, static_cast<size_t>(missionNum)) : nullptr;
    if (!v) {
        engine::Log::Warn("MissionReward: the mission table has no entry " + std::to_string(missionNum));
        return "0";
    }
    return *v;
}

// Returns the amount paid, or 0 when the store is absent or refuses the write, so a sum built from
// the results counts only coins that were stored.
int32_t MissionReward::CreditCoins(const std::string& amount, const char* step) {
    UserSecureDataManager* progress = Progress();
    if (!progress) return 0;
    // Each step adds to what is stored at that moment, so coins earned meanwhile are kept.
    CurrencyAmount coins = progress->GetCoin();
    CurrencyUtils::Merge(coins, CurrencyUtils::GetNumberStringToCurrency(amount));
    bool stored = false;
    {
        // The store's own "Coins" line would not say what paid them.
        const engine::EventLog::QuietLines quiet;
        stored = progress->SetCoin(coins);
    }
    if (!stored) {
        engine::Log::Warn(std::string("MissionReward: the ") + step + " coins were not saved");
        return 0;
    }
    // Updated only after the store accepted the new balance, so a refused write leaves the old one
    // here.
    cData = coins;
    const int32_t paid = WholeNumber(amount);
    // A step worth 0 writes no line, so a clear without head shots does not mention them. An
    // amount of 1500 for "clear" reads "(clear +1,500)".
    if (paid != 0) {
        const std::string total = CurrencyUtils::GetCountToFullString(coins);
        Emit("reward_step", {{"step", step}, {"coins", paid}, {"total", total}},
             "Coins: " + total + " (" + step + " +" + engine::Format("{0:n0}", paid) + ")");
    }
    return paid;
}

void MissionReward::GetClearReward_Normal() {
    UserSecureDataManager* progress = Progress();
    if (!progress || !dataMission) return;
    // Level and experience are taken before anything is paid, because LevelUpCheck and EmitReward
    // compare against them at the end.
    const int32_t levelBefore = progress->GetUserLevel();
    const int32_t xpBefore = progress->GetUserXp();
    // Runs before the clear records the new best stage.
    if (progress->GetUserMaxStage(missionType, chapterNum) < missionNum) {
        // With best stage 4, clearing stage 5 lands here; clearing stage 4 again takes the other
        // branch, which pays GetGold and no experience.
        firstReward = true;
        rewardCoin += CreditCoins(Entry(dataMission->FirstGold), "first clear");
        progress->SetUserXp(progress->GetUserXp() + WholeNumber(Entry(dataMission->FirstEXP)));
    } else {
        rewardCoin += CreditCoins(Entry(dataMission->GetGold), "clear");
    }
    GetHeadshotRewardCoin();
    GetExReward();
    LevelUpCheck(levelBefore);
    // Head shot coins are kept apart from rewardCoin and joined only for the report. With 500 for
    // the clear, a bonus of 100 and 3 head shots at 20, rewardCoin is 600 and the event says 660.
    EmitReward(rewardCoin + headshotRewardCoin, progress->GetUserXp() - xpBefore);
}

std::string MissionReward::SettingLine() const {
    return std::to_string(chapterNum) + ", " + GameDefine::ToString(missionType) + ", " +
           std::to_string(rewardCoin);
}

void MissionReward::GetClearReward_Mode() {
    UserSecureDataManager* progress = Progress();
    if (!progress || !dataMission) return;
    const int32_t levelBefore = progress->GetUserLevel();
    const int32_t xpBefore = progress->GetUserXp();
    rewardCoin += CreditCoins(Entry(dataMission->GetGold), "clear");
    GameUtils::Log("MissionReward Setting1 : " + SettingLine());
    GetHeadshotRewardCoin();
    GetExReward();
    GameUtils::Log("MissionReward Setting2 : " + SettingLine());
    // Must follow the clear and bonus steps, since it raises the rewardCoin they have built up.
    // Head shot coins are not part of that sum and are not raised.
    GetETCReward();
    GameUtils::Log("MissionReward Setting3 : " + SettingLine());
    LevelUpCheck(levelBefore);
    GameUtils::Log("MissionReward Setting4 : " + SettingLine());
    EmitReward(rewardCoin + headshotRewardCoin, progress->GetUserXp() - xpBefore);
}

void MissionReward::GetHeadshotRewardCoin() {
    Mission_X* m = Mission_X::Instance();
    const int32_t headShots = m ? m->missionResultData.headShotCount : 0;
    const int32_t perHead = dataMission ? WholeNumber(Entry(dataMission->HeadShot)) : 0;
    // Without a table or a mission instance one factor is 0, and so is the reward.
    headshotRewardCoin = perHead * headShots;
    CreditCoins(std::to_string(headshotRewardCoin), "head shot");
}

void MissionReward::GetExReward() {
    if (dataMission) rewardCoin += CreditCoins(Entry(dataMission->PremiumGold), "bonus");
}

void MissionReward::GetETCReward() {
    // Set before the type test, so the total is valid even when no mode bonus applies.
    totalRewardCoin = rewardCoin;
    using MT = GameDefine::MissionType;
    if (missionType != MT::PrisonEscape && missionType != MT::Wanted && missionType != MT::MultiKill) return;
    MainCore* core = MainCore::Instance();
    BalanceDataManager_v2* balance = core ? core->balanceDataManager_v2 : nullptr;
    auto rateText = balance ? balance->GetData("Premium_SubMissionCoinBonusRate") : std::nullopt;
    // A missing rate counts as 0, which leaves the product equal to the total, so no bonus is
    // paid.
    const engine::Decimal rate = engine::Decimal::ParseOr(rateText ? *rateText : "0");
    // With a rate of 0.2 and a total of 600 the product is 720: the difference of 120 is credited,
    // and both sums become 720. If the product cannot be represented or does not fit an int32, the
    // raise is skipped, but the experience below is still added.
    auto raised = engine::Decimal::TryMultiply(engine::Decimal(1) + rate, engine::Decimal(totalRewardCoin));
    auto whole = raised ? raised->ToInt32() : std::nullopt;
    if (whole && *whole > totalRewardCoin) {
        // The screen shows the raised amount, so the player is paid the raise too.
        CreditCoins(std::to_string(*whole - totalRewardCoin), "mode bonus");
        totalRewardCoin = *whole;
        rewardCoin = *whole;
    }
    if (UserSecureDataManager* progress = Progress(); progress && dataMission)
        progress->SetUserXp(progress->GetUserXp() + WholeNumber(Entry(dataMission->GetEXP)));
}

// Needs the level from before the payout. However many levels were gained, the player gets one
// energy refill and one diamond: going from level 3 to 5 pays the same as from 3 to 4.
void MissionReward::LevelUpCheck(int32_t levelBefore) {
    UserSecureDataManager* progress = Progress();
    if (!progress || progress->GetUserLevel() <= levelBefore) return;
    GameUtils::Log("LevelUP");
    engine::Ref<MissionReward> self(this);
    // Only stored here, so whoever runs it decides when the dialog appears. The mission and its
    // dialog are looked up at that moment, and the weak reference makes the action do nothing once
    // this component is gone.
    levelUPAction = [self] {
        Mission_X* m = Mission_X::Instance();
        if (!self || !m) return;
        if (UI_PopUp_LevelUP* dialog = m->ui_PopUp_LevelUP.Get()) dialog->Show_PopUpLevelUP_02();
    };
    MainCore* core = MainCore::Instance();
    if (core && core->energyManager) core->energyManager->refillEnergy();
    dData = progress->GetDiamond();
    CurrencyUtils::Merge(dData, CurrencyUtils::GetNumberStringToCurrency("1"));
    progress->SetDiamond(dData);
}

void MissionReward::EmitReward(int32_t coins, int32_t exp) {
    Emit("reward", {{"coins", coins}, {"exp", exp}},
         "reward: " + engine::Format("{0:n0}", coins) + " coins, " + engine::Format("{0:n0}", exp) + " exp");
}

// Lines are held because a payout may be reported before it is known whether it reached the disk.
// They keep their order until Announce.
void MissionReward::Emit(const std::string& name, nlohmann::json fields, const std::string& line) {
    if (holdLines_)
        heldLines_.push_back({name, std::move(fields), line});
    else
        engine::EventLog::Emit(name, std::move(fields), line);
}

void MissionReward::Announce(bool stored) {
    // Ends the holding first, so lines emitted from now on go straight to the log.
    holdLines_ = false;
    std::vector<Line> lines = std::move(heldLines_);
    heldLines_.clear();
    if (stored) {
        for (Line& l : lines) engine::EventLog::Emit(l.name, std::move(l.fields), l.text);
        return;
    }
    // The save failed, so the sums and pending dialog actions are dropped, leaving nothing for a
    // screen to show as paid. The chapter and stage numbers stay, since the event below names
    // them.
    headshotRewardCoin = 0;
    rewardCoin = 0;
    totalRewardCoin = 0;
    firstReward = false;
    levelUPAction = nullptr;
    newCityUnlockAction = nullptr;
    // Read again from the store, because cData may still hold a balance that includes the failed
    // payout.
    if (UserSecureDataManager* progress = Progress()) cData = progress->GetCoin();
    engine::EventLog::Emit("reward_unsaved", {{"chapter", chapterNum}, {"stage", missionNum}},
                           "The reward could not be saved (the disk refused the write): nothing was paid and the "
                           "stage is not marked cleared");
}
