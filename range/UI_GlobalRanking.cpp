/*
 * Runs the ranking screen of the shooting range: it loads a chapter's match terms and reward
 * bands, lists the bands and ranked players, and starts or cancels the search for an opponent.
 * Showing the screen fills the match terms and band rows at once, then the server's ranking reply
 * adds the player rows and picks the computer opponent's key from the player's band. Starting a
 * match passes an energy check, the scene download and a server time request before the matcher
 * connects with those terms. The waiting pop-up doubles as the flag that a search is wanted.
 * Callbacks that can outlive the screen hold a Ref and test it, because hiding disposes of the
 * screen.
 */
#include "range/UI_GlobalRanking.h"

#include <chrono>

#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/data/Format.h"
#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/DateTime.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_MissionMenu.h"
#include "mission/EnergyManager.h"
#include "mission/MissionLoadManager.h"
#include "net/InstantDeviceID.h"
#include "net/TitlePanel.h"
#include "net/ProtocolRecords.h"
#include "net/Protocols.h"
#include "range/PhotonMatcher.h"
#include "range/UI_GlobalRanking_ScrollerController.h"
#include "range/UI_GlobalRanking_SideMenu.h"

using nlohmann::json;

namespace {
// The ranking as the screen tells it: a player not yet ranked reads no rank of nobody.
std::string RankingLine(int chapter, int64_t rank, int64_t players, const std::string& score, size_t entries) {
    const auto playersText = [](int64_t n) {
        return engine::Format("{0:n0}", n) + (n == 1 ? " player" : " players");
    };
    std::string line = "Ranking of chapter " + std::to_string(chapter + 1) + ": ";
    // A rank of -1 is the mark for "not ranked" used throughout; OnRankingReply also yields it
    // when the rank text can't be parsed.
    if (rank != -1)
        line += "rank " + engine::Format("{0:n0}", rank) + " of " + playersText(players);
    else
        line += "not ranked yet" + (players > 0 ? " (" + playersText(players) + " ranked)" : std::string());
    line += ", score " + (score.empty() ? std::string("-") : score) + ", " + std::to_string(entries) +
            (entries == 1 ? " entry" : " entries") + " on the list";
    return line;
}

constexpr double kLockout = 0.5;  // seconds a start or cancel keeps the other button still

// Balance numbers come as JSON numbers or as decimal texts.
double Num(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        try {
            return std::stod(it->get<std::string>());
        } catch (...) {
        }
    }
    return 0;
}
// Only a JSON string counts; a number under the key reads as empty text, unlike in Num.
std::string Str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// Returns a reference, so the fallback for an empty column is a static string that outlives the
// call.
const std::string& First(const DataMission::Column& column) {
    static const std::string none;
    const std::string* v = DataMission::At(column, 0);
    return v ? *v : none;
}
// Empty, non-numeric or out-of-range text makes stoi throw and comes back as 0. Text with a
// fraction is cut at the point, so "1.5" reads as 1.
int FirstInt(const DataMission::Column& column) {
    try {
        return std::stoi(First(column));
    } catch (...) {
        return 0;
    }
}
float FirstFloat(const DataMission::Column& column) {
    try {
        return std::stof(First(column));
    } catch (...) {
        return 0;
    }
}
// Null while there is no lobby menu, so callers test the result before they read or write the
// chapter choice.
MissionLoadManager* Selection() {
    MainMenu* lobby = MainMenu::Instance();
    return lobby ? lobby->missionLoadManager.Get() : nullptr;
}
UIPopUpManager* Screens() { return MainCore::Instance() ? MainCore::Instance()->uiPopUpManager : nullptr; }
}  // namespace

UI_GlobalRanking::~UI_GlobalRanking() = default;

void UI_GlobalRanking::Describe(engine::FieldSet<UI_GlobalRanking>& f) {
    f.Field("PhotonMatcher", &UI_GlobalRanking::photonMatcher)
        .Field("UI_PopUp_Waiting", &UI_GlobalRanking::UI_PopUp_Waiting)
        .Field("UI_SideMenu", &UI_GlobalRanking::UI_SideMenu)
        .Field("ui_GlobalRanking_SideMenu", &UI_GlobalRanking::ui_GlobalRanking_SideMenu)
        .Field("CurrentScoreText", &UI_GlobalRanking::CurrentScoreText)
        .Field("CurrentRankText", &UI_GlobalRanking::CurrentRankText)
        .Field("MissionStartButton", &UI_GlobalRanking::MissionStartButton)
        .Field("MissionCancelButton", &UI_GlobalRanking::MissionCancelButton)
        .Field("Text_GlobalRanking_Refresh", &UI_GlobalRanking::Text_GlobalRanking_Refresh)
        .Field("scroller", &UI_GlobalRanking::scroller);
}

// The row's columns hold a list of values, and only the first of each is taken, which matches the
// level 0 this screen selects. A value that is absent or unreadable becomes 0 or empty text.
UI_GlobalRanking::MissionData UI_GlobalRanking::MissionData::FromDataMission(const DataMission& d) {
    MissionData m;
    m.UseBattleEnergy = FirstInt(d.UseBattleEnergy);
    m.GetBattleCoin = FirstInt(d.GetBattleCoin);
    m.Ability_MaxTier = FirstInt(d.Ability_MaxTier);
    m.Ability_WeaponType = First(d.Ability_WeaponType);
    m.Ability_WeaponType2 = First(d.Ability_WeaponType2);
    m.Ability_WeaponType3 = First(d.Ability_WeaponType3);
    m.Ability_Attack = FirstFloat(d.Ability_Attack);
    m.Ability_Range = FirstFloat(d.Ability_Range);
    m.Ability_Stability = FirstFloat(d.Ability_Stability);
    m.Ability_MaxZoom = FirstInt(d.Ability_MaxZoom);
    m.Ability_ClipSize = FirstInt(d.Ability_ClipSize);
    m.Ability_ReloadTime = FirstFloat(d.Ability_ReloadTime);
    m.MaxAbility_Attack = FirstFloat(d.MaxAbility_Attack);
    m.MaxAbility_Range = FirstFloat(d.MaxAbility_Range);
    m.MaxAbility_Stability = FirstFloat(d.MaxAbility_Stability);
    m.MaxAbility_MaxZoom = FirstInt(d.MaxAbility_MaxZoom);
    m.MaxAbility_ClipSize = FirstInt(d.MaxAbility_ClipSize);
    m.MaxAbility_ReloadTime = FirstFloat(d.MaxAbility_ReloadTime);
    m.TargetKey_0 = First(d.TargetKey_0);
    m.TargetKey_1 = First(d.TargetKey_1);
    m.TargetKey_2 = First(d.TargetKey_2);
    // Here the first entry is itself a list, of which at most three numbers are used. A shorter
    // list or an unreadable number leaves that slot at its default without disturbing the others.
    if (d.Circumstances && !d.Circumstances->empty())
        for (size_t i = 0; i < 3 && i < d.Circumstances->front().size(); ++i) {
            try {
                m.Circumstances[i] = std::stof(d.Circumstances->front()[i]);
            } catch (...) {
            }
        }
    m.TimeLimit = FirstInt(d.TimeLimit);
    return m;
}

// Builds the terms that travel to the room. Only the first weapon type and the upper ability
// limits are carried over. AIKey is left unset here, because it depends on the player's rank,
// which arrives later with the ranking reply.
UI_GlobalRanking::IngameMissionData UI_GlobalRanking::IngameMissionData::FromMissionData(const MissionData& m,
                                                                                        engine::Random& random) {
    IngameMissionData d;
    d.GetBattleCoin = m.GetBattleCoin;
    d.UseBattleEnergy = m.UseBattleEnergy;
    d.WeaponType = m.Ability_WeaponType;
    d.MaxAbility_Attack = m.MaxAbility_Attack;
    d.MaxAbility_Range = m.MaxAbility_Range;
    d.MaxAbility_Stability = m.MaxAbility_Stability;
    d.MaxAbility_MaxZoom = m.MaxAbility_MaxZoom;
    d.MaxAbility_ClipSize = m.MaxAbility_ClipSize;
    d.MaxAbility_ReloadTime = m.MaxAbility_ReloadTime;
    const std::string* keys[] = {&m.TargetKey_0, &m.TargetKey_1, &m.TargetKey_2};
    // The upper bound is exclusive, so the draw is 0, 1 or 2 and stays inside the array. The
    // target is settled once per load, before any opponent is known.
    d.TargetKey = *keys[random.Range(0, 3)];
    d.TimeLimit = m.TimeLimit;
    return d;
}

void UI_GlobalRanking::Awake() {
    // Seeded before the show callback can run, since LoadMissionData already draws the target key
    // from this generator and GetAIKey draws from it later.
    random_.Seed(engine::LaunchSeed(0x6A0B1717ull));
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([self = engine::Ref<UI_GlobalRanking>(this)] {
            if (self) self->ShowCallback();
        });
        visible->HideCallback.AddListener([self = engine::Ref<UI_GlobalRanking>(this)] {
            if (self) self->HideCallback();
        });
    }
    if (MissionCancelButton) MissionCancelButton->onClick.AddListener([this] { CancelWaitingButtonClicked(); });
    titleui::BindClick(GetTransform(), "Button_Exit", [] {
        if (UIPopUpManager* screens = Screens()) screens->Hide("UI_GlobalRanking");
    });
}

// Zero-based, and 0 when there is no lobby; texts for the player add 1.
int UI_GlobalRanking::Chapter() const {
    const MissionLoadManager* selection = Selection();
    return selection ? selection->currentChapter : 0;
}

// LoadMissionData has to come before LoadRankingGroup: it replaces ingameData as a whole, which
// would wipe an AIKey set by a ranking reply.
void UI_GlobalRanking::ShowCallback() {
    LoadMissionData();
    LoadRankingGroup();
    SetTextRankingRefresh();
    if (MissionLoadManager* selection = Selection()) {
        selection->currentMissionType = GameDefine::MissionType::ShootingRange;
        selection->currentLevel = 0;
    }
    if (photonMatcher) photonMatcher->LobbyIndex = Chapter();
    ActiveWaitingPopUp(false);
    if (UI_SideMenu) UI_SideMenu->SetActive(true);
    if (UIPopUpManager* screens = Screens())
        if (auto* menu = screens->Get<UI_MissionMenu>("UI_MissionMenu"))
            menu->ui_MissionMenu_SideMenu = engine::Ref<UI_MissionMenu_SideMenu>(ui_GlobalRanking_SideMenu.Get());
}

// Reads the chapter's row from the balance data and derives both the screen's terms and the room's
// terms from it. Chapter 0 reads the key "Chapter0_Mode5".
void UI_GlobalRanking::LoadMissionData() {
    MissionLoadManager* selection = Selection();
    if (selection) {
        selection->currentMissionType = GameDefine::MissionType::ShootingRange;
        selection->currentLevel = 0;
    }
    const std::string key = "Chapter" + std::to_string(Chapter()) + "_Mode5";
    BalanceDataManager_v2* balance = MainCore::Instance() ? MainCore::Instance()->balanceDataManager_v2 : nullptr;
    const std::optional<std::string> text = balance ? balance->GetData(key) : std::nullopt;
    dataMission.reset();
    if (!text || !DataMission::Deserialize(*text, dataMission) || !dataMission) {
        GameUtils::Log("UI_GlobalRanking / LoadMissionData / no mission row " + key + "; the match terms stay empty");
        // An empty row keeps the optional filled, because it is dereferenced below. All numeric
        // terms then read 0, including the energy cost, so the energy check asks for nothing.
        dataMission = DataMission{};
    }
    if (UIPopUpManager* screens = Screens())
        if (auto* menu = screens->Get<UI_MissionMenu>("UI_MissionMenu"))
            menu->ui_MissionMenu_SideMenu = engine::Ref<UI_MissionMenu_SideMenu>(ui_GlobalRanking_SideMenu.Get());
    if (ui_GlobalRanking_SideMenu) ui_GlobalRanking_SideMenu->currentDataMission = dataMission;
    missionData = MissionData::FromDataMission(*dataMission);
    ingameData = IngameMissionData::FromMissionData(missionData, random_);
    if (ui_GlobalRanking_SideMenu) ui_GlobalRanking_SideMenu->SetMission(GameDefine::MissionType::ShootingRange, 0);
}

// Rebuilds the bands and their rows from the balance data, then asks the server for the ranking.
// The reply is handled separately in OnRankingReply, which appends to the rows left here.
void UI_GlobalRanking::LoadRankingGroup() {
    const int chapter = Chapter();
    const std::string key = "Chapter" + std::to_string(chapter) + "_Mode5_Rank";
    BalanceDataManager_v2* balance = MainCore::Instance() ? MainCore::Instance()->balanceDataManager_v2 : nullptr;
    // With exceptions switched off, broken JSON gives a discarded value that is not an array, so
    // it takes the same path as any other wrong type and leaves no bands.
    const json bands = json::parse(balance ? balance->GetData(key, "[]") : "[]", nullptr, false);
    RankingGroupSet.clear();
    if (!bands.is_array()) GameUtils::Log("UI_GlobalRanking / LoadRankingGroup / " + key + " is not a list; no bands");
    else
        for (const auto& b : bands) {
            if (!b.is_object()) continue;
            RankingGroup g;
            g.RankID = int(Num(b, "RankID"));
            g.RankMin = int(Num(b, "RankMin"));
            g.RankMax = int(Num(b, "RankMax"));
            g.RankRateMin = float(Num(b, "RankRateMin"));
            g.RankRateMax = float(Num(b, "RankRateMax"));
            g.RankReward_Gun = Str(b, "RankReward_Gun");
            g.RankReward_Diamond = int(Num(b, "RankReward_Diamond"));
            g.RankReward_BattleCoin = int(Num(b, "RankReward_BattleCoin"));
            g.AI_0 = Str(b, "AI_0");
            g.AI_1 = Str(b, "AI_1");
            g.AI_2 = Str(b, "AI_2");
            g.AI_3 = Str(b, "AI_3");
            g.AI_4 = Str(b, "AI_4");
            g.AI_AppearRatio_0 = float(Num(b, "AI_AppearRatio_0"));
            g.AI_AppearRatio_1 = float(Num(b, "AI_AppearRatio_1"));
            g.AI_AppearRatio_2 = float(Num(b, "AI_AppearRatio_2"));
            g.AI_AppearRatio_3 = float(Num(b, "AI_AppearRatio_3"));
            g.AI_AppearRatio_4 = float(Num(b, "AI_AppearRatio_4"));
            RankingGroupSet.push_back(g);
        }
    rows.clear();
    rewardWeaponKeys.clear();
    // One row per band, in band order and at the front of the list. OnRankingReply relies on this
    // when it writes nicknames into the first rows by index.
    for (const auto& band : RankingGroupSet) {
        CellData row;
        // RankID counts from zero, so 0, 1 and 2 are the top places. A band without a RankID reads
        // as 0 and lands among them. Only these bands have their reward weapon's picture fetched.
        row.Type = band.RankID <= 2 ? CellData::CellType::TopRank : CellData::CellType::Rank;
        row.RankingGroup = band;
        rows.push_back(row);
        if (band.RankID <= 2 && !band.RankReward_Gun.empty()) rewardWeaponKeys.push_back(band.RankReward_Gun);
    }
    const std::string rankKey = "Orvane_PVP_Tier_" + std::to_string(chapter) + "_Rank";
    Protocol_GameRank::Request(
        [self = engine::Ref<UI_GlobalRanking>(this)](DefineType::ResponseCode code, const std::string& reply) {
            if (self) self->OnRankingReply(static_cast<int>(code), reply);
        },
        REQ_GameRank_CallType_v5::GetRank, json::array({rankKey}).dump());
}

// Joins the ranked players to the band rows, finds the player's own rank, and from that the band
// and the opponent key. A failed request returns before anything changes, so the band rows stay
// and AIKey remains unset.
void UI_GlobalRanking::OnRankingReply(int rCode, const std::string& reply) {
    if (rCode != static_cast<int>(DefineType::ResponseCode::Success)) return;
    RES_GameRank res;
    GameRankData data;
    std::string error;
    // The reply is wrapped twice: the outer record carries the ranking as JSON text, which needs a
    // second read. Both reads finish before any row is touched, so a bad reply can't leave the
    // list half filled.
    if (!engine::json::Read(reply, res, &error) || !res.json || !engine::json::Read(*res.json, data, &error)) {
        GameUtils::Log("UI_GlobalRanking / ranking reply unreadable (" + error + "); the list stays as it was");
        return;
    }
    int ownRank = -1;
    bool ownMissing = true;
    const size_t bandRows = RankingGroupSet.size();
    auto parseRank = [](const std::string& text) {
        try {
            return std::stoi(text);
        } catch (...) {
            return -1;
        }
    };
    for (size_t i = 0; i < data.rankList.size(); ++i) {
        const auto& entry = data.rankList[i];
        CellData row;
        row.GameRankData = entry;
        row.Nickname = entry.nickName;
        // The player is recognised by user ID, not by nickname, which two players could share.
        if (data.myRank && data.myRank->userID == entry.userID) {
            row.Type = CellData::CellType::Self;
            ownRank = parseRank(entry.rank);
            ownMissing = false;
        } else {
            row.Type = CellData::CellType::Other;
        }
        // Only band rows take a place's nickname; a chapter with fewer bands leaves the players' rows alone.
        if (i < 3 && i < bandRows) rows[i].Nickname = entry.nickName;
        rows.push_back(row);
    }
    if (data.myRank) {
        // A player outside the delivered list still gets a row, added at the end from the separate
        // own record. Without this the rank would stay -1 and the band would be chosen as if the
        // player were unranked.
        if (ownMissing) {
            CellData row;
            row.Type = CellData::CellType::Self;
            row.GameRankData = *data.myRank;
            row.Nickname = data.myRank->nickName;
            rows.push_back(row);
            ownRank = parseRank(data.myRank->rank);
        }
        if (CurrentScoreText) CurrentScoreText->SetText(data.myRank->score);
    }
    if (CurrentRankText) CurrentRankText->SetText(ownRank == -1 ? "-" : std::to_string(ownRank));
    const auto band = GetRankingGroup(data, ownRank);
    // Drawn anew for each reply that is read. With no bands there is nothing to draw from, and the
    // key is cleared so that no earlier choice goes out with the next match.
    if (band) ingameData.AIKey = GetAIKey(*band);
    else ingameData.AIKey.reset();

    // A plain copy of the rows for the event log. Band rows have no rank or score and player rows
    // have no band, so each field is written only where it exists.
    json shown = json::array();
    for (const auto& row : rows) {
        json r = {{"type", static_cast<int>(row.Type)}, {"nickname", row.Nickname}};
        if (row.GameRankData) r["rank"] = row.GameRankData->rank, r["score"] = row.GameRankData->score;
        if (row.RankingGroup) r["band"] = row.RankingGroup->RankID;
        shown.push_back(r);
    }
    const std::string score = CurrentScoreText ? CurrentScoreText->text : std::string();
    engine::EventLog::Emit("ranking",
                           {{"chapter", Chapter()},
                            {"rank", ownRank},
                            {"score", score},
                            {"players", data.rankUserCount},
                            {"rows", shown.size()},
                            {"rowList", shown},
                            {"band", band ? json(band->RankID) : json()},
                            {"aiKey", ingameData.AIKey ? json(*ingameData.AIKey) : json()}},
                           RankingLine(Chapter(), ownRank, data.rankUserCount, score, rows.size()));

    // Each reward weapon's bundle that comes in redraws the list with its picture.
    if (GameAssetBundleManager* bundles = MainCore::Instance() ? MainCore::Instance()->gameAssetBundleManager : nullptr)
        bundles->DownloadStart_Weapon_ForUI(rewardWeaponKeys, [self = engine::Ref<UI_GlobalRanking>(this)] {
            if (self && self->scroller) self->scroller->SetView(self->rows);
        });
    // Shows the list at once instead of waiting for the weapon pictures; the callback above draws
    // it again as they arrive.
    if (scroller) scroller->SetView(rows);
}

// Takes the first band whose upper bound lies above the player, so bands must be listed from best
// to worst; lower bounds are not compared. Without bands the result is empty, while an unranked
// player, or one beyond every bound, gets the last band.
std::optional<UI_GlobalRanking::RankingGroup> UI_GlobalRanking::GetRankingGroup(const GameRankData& data, int rank) const {
    if (RankingGroupSet.empty()) return std::nullopt;
    if (rank == -1) return RankingGroupSet.back();
    // The share of the field at or above this rank: rank 30 of 200 gives 0.15, which passes over a
    // band with RankRateMax 0.1 and fits one with 0.2. A player count of zero gives 0 instead of a
    // division by zero.
    const float ratio = data.rankUserCount ? float(rank) / float(data.rankUserCount) : 0.0f;
    for (const auto& band : RankingGroupSet) {
        // A non-zero RankMin marks a band measured in places; otherwise the share decides. Both
        // upper bounds are exclusive, so a band with RankMin 1 and RankMax 2 holds rank 1 alone.
        if (band.RankMin != 0 ? rank < band.RankMax : ratio < band.RankRateMax) return band;
    }
    return RankingGroupSet.back();
}

// Weighted draw among five keys; the weights need not add up to 1. With weights 1, 1, 2, 0, 0 the
// sum is 4, and a draw of 2.5 passes the running totals 1 and 2 and stops at 4, giving AI_2.
std::string UI_GlobalRanking::GetAIKey(const RankingGroup& b) {
    const float w[5] = {b.AI_AppearRatio_0, b.AI_AppearRatio_1, b.AI_AppearRatio_2, b.AI_AppearRatio_3,
                        b.AI_AppearRatio_4};
    const std::string* keys[5] = {&b.AI_0, &b.AI_1, &b.AI_2, &b.AI_3, &b.AI_4};
    const float sum = w[0] + w[1] + w[2] + w[3] + w[4];
    const float r = random_.Range(0.0f, sum);
    float acc = 0;
    for (int i = 0; i < 4; ++i) {
        acc += w[i];
        if (r < acc) return *keys[i];
    }
    // The last key takes whatever the first four leave, which also covers a draw equal to the sum
    // and the case where all weights are zero.
    return *keys[4];
}

// Splits the time left until the next Monday 00:00 into whole days, hours and minutes, dropping
// seconds. On Wednesday at 10:30 the week is 2 days 10:30 old, which leaves 4 days, 13 hours and
// 30 minutes. Exactly on the boundary the result is a full 7 days, not zero.
void UI_GlobalRanking::WeekCountdown(int64_t ticks, int64_t& days, int64_t& hours, int64_t& minutes) {
    constexpr int64_t kWeek = 7 * engine::DateTime::TicksPerDay;
    // Tick 0 is a Monday 00:00, so weeks of the game clock run Monday to Monday.
    const int64_t span = kWeek - ticks % kWeek;
    days = span / engine::DateTime::TicksPerDay;
    hours = span % engine::DateTime::TicksPerDay / engine::DateTime::TicksPerHour;
    minutes = span % engine::DateTime::TicksPerHour / engine::DateTime::TicksPerMinute;
}

// Works from the game clock at the moment of the call and schedules no repeat, so the text stands
// still until it is called again.
void UI_GlobalRanking::SetTextRankingRefresh() {
    int64_t d = 0, h = 0, m = 0;
    WeekCountdown(GameUtils::GetGameTime().Ticks(), d, h, m);
    if (Text_GlobalRanking_Refresh) Text_GlobalRanking_Refresh->SetText_UIText(d, h, m);
}

// Checks that the player can afford the match but deducts nothing here. The steps then run one
// after another through callbacks: scene bundle, server time, pop-up, matcher. Each callback stops
// if the screen has gone in the meantime.
void UI_GlobalRanking::MissionStartButtonClicked() {
    MainCore* core = MainCore::Instance();
    if (!core || !core->userSecureDataManager) return;
    if (core->userSecureDataManager->GetUserBattleEnergy() < missionData.UseBattleEnergy) {
        if (core->energyManager) core->energyManager->show_PopUpBattleEnergy();
        return;
    }
    GameAssetBundleManager* bundles = core->gameAssetBundleManager;
    auto onBundle = [self = engine::Ref<UI_GlobalRanking>(this)] {
        if (!self) return;
        MainCore* c = MainCore::Instance();
        if (c && c->gameSoundManager) c->gameSoundManager->Play_ES_Button_MissionStart();
        // The response code and the text are both ignored, so matchmaking goes ahead whether or
        // not the request succeeded.
        Protocol_ServerTime::Request([self](DefineType::ResponseCode, const std::string&) {
            if (!self) return;
            if (self->MissionCancelButton) {
                self->MissionCancelButton->SetInteractable(false);
                // Keeps a quick second tap from cancelling a search that is only just connecting;
                // CancelWaitingButtonClicked does the same for the start button.
                engine::Timers::After(kLockout, [self] {
                    if (self && self->MissionCancelButton) self->MissionCancelButton->SetInteractable(true);
                });
            }
            // The pop-up must be active before matchmaking starts, because the matcher's
            // disconnect check reads a hidden pop-up as a cancelled search.
            self->ActiveWaitingPopUp(true);
            self->StartMatchmaking();
        });
    };
    if (!bundles) return onBundle();
    // Set before the download is started, so the callback is in place even if completion is
    // reported during that call.
    bundles->OnDownloading_Scene_Complete = onBundle;
    bundles->DownloadStart_Scene("pvp_0");
}

void UI_GlobalRanking::StartMatchmaking() {
    if (!photonMatcher) return;
    // Answers true once the screen is gone or its waiting pop-up is missing or hidden. This lets a
    // connection still being made learn that nobody is waiting for it.
    photonMatcher->DisconnectConditionCheck = [self = engine::Ref<UI_GlobalRanking>(this)] {
        return !self || !self->UI_PopUp_Waiting || !self->UI_PopUp_Waiting->ActiveSelf();
    };
    MainCore* core = MainCore::Instance();
    const std::string nick = core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : "Guest";
    // The terms go as JSON text inside a JSON value, not as an object. They are copied as they
    // stand now: if the ranking reply has not come yet, they carry no AIKey.
    photonMatcher->Connect(nick, std::string("d"), json(engine::json::Write(ingameData)));
}

void UI_GlobalRanking::CancelWaitingButtonClicked() {
    if (MissionStartButton) {
        MissionStartButton->SetInteractable(false);
        engine::Timers::After(kLockout, [self = engine::Ref<UI_GlobalRanking>(this)] {
            if (self && self->MissionStartButton) self->MissionStartButton->SetInteractable(true);
        });
    }
    // Hidden before the matcher is told to leave, so its disconnect check already answers true
    // while it shuts down.
    ActiveWaitingPopUp(false);
    CancelMatchmaking();
}

// Leaves the room first, while the connection needed for that still exists. HideCallback calls
// this too, whether or not a search is running.
void UI_GlobalRanking::CancelMatchmaking() {
    if (!photonMatcher) return;
    photonMatcher->LeaveRoom();
    photonMatcher->Disconnect();
}

void UI_GlobalRanking::ActiveWaitingPopUp(bool on) {
    if (UI_PopUp_Waiting) UI_PopUp_Waiting->SetActive(on);
}

// Undoes what ShowCallback set up, ending with the disposal of the screen; code that uses this
// object's members has to stay ahead of that call.
void UI_GlobalRanking::HideCallback() {
    CancelMatchmaking();
    ActiveWaitingPopUp(false);
    // The earlier mission type is put back before the mission menu reloads its chapter, so the
    // menu doesn't load while the shooting range is still selected.
    if (MissionLoadManager* selection = Selection()) selection->currentMissionType = selection->prevMissionType;
    UIPopUpManager* screens = Screens();
    if (screens)
        if (auto* menu = screens->Get<UI_MissionMenu>("UI_MissionMenu")) menu->LoadChapterMission();
    // Every show builds the screen afresh; what is still on its way finds it gone.
    if (screens) screens->Dispose("UI_GlobalRanking");
}

ENGINE_REGISTER_COMPONENT(UI_GlobalRanking)
