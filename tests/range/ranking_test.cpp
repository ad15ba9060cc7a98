// The ranking screen opened from the shooting-range tab, filled from the devserver's ranking.
#include "core/data/LocalizationItem.h"
#include "lobby/Item_StageRecommended.h"
#include "net/InstantDeviceID.h"
#include "range/UI_GlobalRanking_SideMenu.h"
#include "tests/range/RangeFixture.h"

namespace {

using Cell = UI_GlobalRanking::CellData::CellType;
// Chapter 0's ranking on the devserver. Chapter 2 has its own key with Tier_2 in the same place,
// so a score stored under the wrong key never shows on the screen a test opens.
constexpr const char* kRankKey = "Orvane_PVP_Tier_0_Rank";
constexpr size_t kBands = 7;  // rows of "Chapter0_Mode5_Rank"

class RankingScreen : public RangeFixture {};

struct Entry {
    int userID;  // 0 stands for the player
    int64_t score;
    const char* nick;
};
// One filling of the server and what the screen must show for it. Band rows come first, so a
// listed player of rank r sits at index kBands + r - 1: rank 2 gives 7 + 1 = 8. bandNicks are the
// names expected in the first three band rows, which take the best three players and stay empty
// where there are fewer.
struct ReplyRow {
    const char* name;
    std::vector<Entry> entries;
    int others;             // further players above everyone listed, to push the player off the list
    size_t rows;            // band rows and player rows
    long selfRow;           // index of the Self row, -1 for none
    const char* rankText;
    const char* scoreText;
    int band;
    std::vector<std::string> bandNicks;
};

// The second case checks the end of the list: 101 others outscore the player, whose rank is 102.
// The first 100 players are listed and the player's own row is appended behind them, at 7 + 100 =
// 107, for 108 rows in all. A player without any score shows "-" and "0" and falls into the last
// band, 6.
TEST_F(RankingScreen, TheReplyFillsRowsTextsAndBand) {
    const ReplyRow rows[] = {
        {"in the list", {{101, 900, "Ace"}, {0, 500, "Me"}, {102, 100, "Bob"}}, 0, kBands + 3, long(kBands) + 1, "2",
         "500", 1, {"Ace", "Me", "Bob"}},
        {"outside with myRank", {{0, 1, "Me"}}, 101, kBands + 101, long(kBands) + 100, "102", "1", 6, {"P0", "P1", "P2"}},
        {"absent", {{101, 900, "Ace"}, {102, 100, "Bob"}}, 0, kBands + 2, -1, "-", "0", 6, {"Ace", "Bob", ""}},
        {"fewer than three", {{101, 900, "Ace"}}, 0, kBands + 1, -1, "-", "0", 6, {"Ace", "", ""}},
    };
    const int self = core->instantDeviceID->GetUniqueID();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string rankKey = kRankKey;
        // The same server serves every case, so scores left from the one before would shift the
        // ranks.
        server->ClearRanking(rankKey);
        // Scores fall from 10000 as i grows, so P0 leads, and even the last of 101 others, with
        // 9900, stays above the player's 1. The IDs from 1000 up keep clear of the 101 and 102
        // used in the entries.
        for (int i = 0; i < row.others; ++i)
            server->SetRankScore(rankKey, 1000 + i, 10000 - i, "P" + std::to_string(i));
        for (const auto& e : row.entries) server->SetRankScore(rankKey, e.userID ? e.userID : self, e.score, e.nick);
        // With the earlier cases' events dropped, the ranking event found below can only come from
        // this opening.
        engine::EventLog::Clear();
        UI_GlobalRanking* screen = OpenRanking();
        ASSERT_NE(screen, nullptr);
        // The screen opens before its reply has arrived, so rows, texts and band mean nothing
        // until this holds.
        ASSERT_TRUE(RankingIn());
        ASSERT_EQ(screen->rows.size(), row.rows);
        long selfAt = -1;
        for (size_t i = 0; i < screen->rows.size(); ++i)
            if (screen->rows[i].Type == Cell::Self) selfAt = long(i);
        EXPECT_EQ(selfAt, row.selfRow);
        EXPECT_EQ(Text(screen->CurrentRankText), row.rankText);
        EXPECT_EQ(Text(screen->CurrentScoreText), row.scoreText);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(screen->rows[i].Nickname, row.bandNicks[i]) << i;
        const auto event = engine::EventLog::Find("ranking").back().fields;
        EXPECT_EQ(event["band"], row.band);
        EXPECT_EQ(event["rows"], row.rows);
        EXPECT_EQ(event["rowList"].size(), row.rows);
        EXPECT_EQ(event["chapter"], 0);
        ASSERT_TRUE(screen->ingameData.AIKey.has_value());
        // rfind from position 0 tests for a prefix: band 1 needs a key starting with "AI_C0_B1_".
        // What follows depends on the opponent drawn within the band, so it is left open.
        EXPECT_EQ(screen->ingameData.AIKey->rfind("AI_C0_B" + std::to_string(row.band) + "_", 0), 0u);
        // Both menus are closed and a frame is run so that the next case opens the ranking anew
        // instead of finding it still in view.
        ui->Hide("UI_GlobalRanking");
        ui->Hide("UI_MissionMenu");
        engine::Engine::Step(1.0f / 30.0f);
        EXPECT_FALSE(ui->CheckIsView("UI_GlobalRanking"));
    }
}

TEST_F(RankingScreen, BandEdgesOpponentDrawAndCountdown) {
    UI_GlobalRanking* screen = OpenRanking();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->RankingGroupSet.size(), kBands);
    struct Edge {
        int rank;
        uint32_t players;
        int band;
    };
    // Ranks 1 to 3 have a band each, 4 to 10 share band 3 and 11 to 50 band 4, whatever the number
    // of players. Beyond 50 that number counts: rank 51 is band 5 among 1000 but band 6 among 100,
    // and among 1000 the change comes between 299 and 300. Rank -1, no rank, takes the last band.
    const Edge edges[] = {{-1, 5, 6}, {1, 5, 0}, {2, 5, 1}, {3, 5, 2}, {4, 5, 3}, {10, 50, 3}, {11, 50, 4},
                          {50, 100, 4}, {51, 1000, 5}, {299, 1000, 5}, {300, 1000, 6}, {51, 100, 6}};
    for (const auto& e : edges) {
        GameRankData data;
        data.rankUserCount = e.players;
        const auto band = screen->GetRankingGroup(data, e.rank);
        ASSERT_TRUE(band.has_value());
        EXPECT_EQ(band->RankID, e.band) << "rank " << e.rank << " of " << e.players;
    }
    // Only two keys are set and the rest keeps its defaults, so the draw must fall through to
    // AI_4. Twenty repeats keep a single lucky draw from passing the check.
    UI_GlobalRanking::RankingGroup zero;
    zero.AI_0 = "a0", zero.AI_4 = "a4";
    for (int i = 0; i < 20; ++i) EXPECT_EQ(screen->GetAIKey(zero), "a4");

    // A chapter without band rows: no band, so no opponent key, and nothing read past the list.
    screen->RankingGroupSet.clear();
    // With the bands loaded, rank -1 gave the last band and rank 3 a fixed one; both lookups must
    // now cope with an empty list.
    EXPECT_FALSE(screen->GetRankingGroup(GameRankData{}, -1).has_value());
    EXPECT_FALSE(screen->GetRankingGroup(GameRankData{}, 3).has_value());

    struct Count {
        engine::DateTime at;
        int64_t d, h, m;
    };
    // The week turns on Monday at 00:00, and 28 December 2026 is a Monday: exactly then a full 7
    // days remain, and a minute earlier 1 minute. From Wednesday 13:15:30 it is 4 days, 10 hours,
    // 44 minutes and 30 seconds, and the seconds are dropped.
    const Count counts[] = {{engine::DateTime::FromYMDHMS(2026, 12, 28, 0, 0, 0), 7, 0, 0},
                            {engine::DateTime::FromYMDHMS(2026, 12, 27, 23, 59, 0), 0, 0, 1},
                            {engine::DateTime::FromYMDHMS(2026, 12, 30, 13, 15, 30), 4, 10, 44}};
    for (const auto& c : counts) {
        int64_t d = 0, h = 0, m = 0;
        UI_GlobalRanking::WeekCountdown(c.at.Ticks(), d, h, m);
        EXPECT_EQ(std::tie(d, h, m), std::tie(c.d, c.h, c.m));
    }
    // A brace left in the text would mean that a placeholder of the refresh line was not filled
    // in.
    const std::string refresh = screen->Text_GlobalRanking_Refresh->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(refresh.find('{'), std::string::npos) << refresh;
}

TEST_F(RankingScreen, AChapterWithoutBandRowsHasNoBandAndNoOpponentKey) {
    server->SetRankScore("Orvane_PVP_Tier_2_Rank", 101, 900, "Ace");
    server->SetRankScore("Orvane_PVP_Tier_2_Rank", 102, 800, "Bob");
    ui->Show("UI_PlayMenu");
    ASSERT_TRUE(Press("UI_PlayMenu", "Button_Mission"));
    // This must be set before the next press, which opens the ranking. The button lies under
    // Chapter_0, yet the event reports chapter 2, so the chapter is taken from this field and not
    // from the button.
    MainMenu::Instance()->missionLoadManager->currentChapter = 2;  // the tables have no bands for it
    ASSERT_TRUE(Press("UI_MissionMenu", "ThemeSlide/Content/Chapter_0/Button_ShootingRange"));
    UI_GlobalRanking* screen = ui->Get<UI_GlobalRanking>("UI_GlobalRanking");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RankingIn());
    EXPECT_TRUE(screen->RankingGroupSet.empty());
    ASSERT_EQ(screen->rows.size(), 2u);
    EXPECT_EQ(screen->rows[0].Nickname, "Ace");
    EXPECT_EQ(screen->rows[1].Nickname, "Bob");  // not overwritten as if it were a band row
    EXPECT_FALSE(screen->ingameData.AIKey.has_value());
    const auto event = engine::EventLog::Find("ranking").back().fields;
    EXPECT_EQ(event["chapter"], 2);
    // The event carries null for a missing band, because 0 would read as the band of rank 1.
    EXPECT_TRUE(event["band"].is_null());
}

TEST_F(RankingScreen, ARankingReplyAfterTheScreenWasHiddenChangesNothing) {
    server->SetRankScore(kRankKey, 101, 900, "Ace");
    UI_GlobalRanking* screen = OpenRanking();
    ASSERT_NE(screen, nullptr);
    ui->Hide("UI_GlobalRanking");  // before the reply is in
    // A condition that never holds makes Run last its full 0.5 s and return false, which gives the
    // late reply time to arrive.
    ASSERT_TRUE(Run([] { return false; }, 0.5) == false);
    EXPECT_TRUE(engine::EventLog::Find("ranking").empty());
    EXPECT_EQ(engine::RoomClient::Shared().GetState(), engine::RoomClient::State::Disconnected);
}

TEST_F(RankingScreen, SidePanelJudgesTheWeaponBeforeAStart) {
    UI_GlobalRanking* screen = OpenRanking();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RankingIn());
    UI_GlobalRanking_SideMenu* panel = screen->ui_GlobalRanking_SideMenu.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(UI_GlobalRanking_SideMenu::WholeAttack("123.75"), "123");
    EXPECT_EQ(UI_GlobalRanking_SideMenu::WholeAttack("80"), "80");
    EXPECT_EQ(Text(panel->UseBattleEnergyText), "1");
    // The attack the mission asks for stands behind the slash, in its own colour, after the
    // weapon's value.
    EXPECT_NE(Text(panel->WeaponDamageText).find("/<color=#FF8C00>100</color>"), std::string::npos)
        << Text(panel->WeaponDamageText);

    // A stat the weapon cannot meet: the start stops there and nothing connects.
    panel->currentDataMission->Ability_Attack = std::vector<std::string>{"100000"};
    // Changing the row alone does not alter the panel; this call judges the weapon against the new
    // 100000.
    panel->SetMission(GameDefine::MissionType::ShootingRange, 0);
    EXPECT_FALSE(panel->CheckNeedAbilityList());
    ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Start"));
    EXPECT_FALSE(engine::EventLog::Find("requirement_failed").empty());
    // The failed item's warning: nothing the player owns reaches the attack.
    EXPECT_TRUE(ui->CheckIsView("UI_PopUp_MissionWarning_Armory"));
    // A connection begun by mistake would need some frames to show, so the checks wait 0.3 s.
    Run([] { return false; }, 0.3);
    EXPECT_FALSE(screen->UI_PopUp_Waiting->ActiveSelf());
    EXPECT_EQ(engine::RoomClient::Shared().GetState(), engine::RoomClient::State::Disconnected);

    // A warning dialog's list shows the verdicts the panel last drew, the failing attack first, even when
    // the row has changed since: the panel is not judged afresh under the dialog.
    const auto verdicts = panel->needAbilityTypeList;
    // An attack of 0 would pass if the panel were judged again, so the equal verdicts below prove
    // that the old ones were reused.
    panel->currentDataMission->Ability_Attack = std::vector<std::string>{"0"};
    engine::GameObject* list = engine::GameObject::Create("WarningList");
    panel->AddNeedAbility_ForWarningPopUp(0, GameDefine::MissionType::ShootingRange, 0, &list->GetTransform());
    EXPECT_EQ(panel->needAbilityTypeList, verdicts);
    ASSERT_GT(list->GetTransform().ChildCount(), 0u);
    const auto* first = list->GetTransform().GetChild(0)->GetGameObject()->GetComponent<Item_StageRecommended>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->needAbilityType, GameDefine::NeedAbilityType::Ability_Attack_No);

    // Starting anyway from the warning goes to matchmaking, not to a stage.
    ASSERT_TRUE(Press("UI_PopUp_MissionWarning_Armory", "Panel/Button_Yes"));
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_MissionWarning_Armory"));
    EXPECT_TRUE(Run([screen] { return screen->UI_PopUp_Waiting->ActiveSelf(); }, 10));
}

}  // namespace

// The upgrade screen opened from the side panel hands back to the ranking, whose panel is drawn again.
TEST_F(RankingScreen, TheUpgradeScreenOpenedFromThePanelReturnsToTheRanking) {
    UI_GlobalRanking* screen = OpenRanking();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RankingIn());
    UI_GlobalRanking_SideMenu* panel = screen->ui_GlobalRanking_SideMenu.Get();
    ASSERT_TRUE(panel && panel->WeaponDamageText);
    const std::string drawn = panel->WeaponDamageText->GetText();
    ASSERT_TRUE(Press("UI_GlobalRanking", "SideMenu/Button_Upgrade"));
    ASSERT_TRUE(ui->CheckIsView("UI_UpgradeMenu"));
    // The overwritten text can only return to the drawn value if the panel is drawn again when the
    // upgrade screen closes.
    panel->WeaponDamageText->SetText("stale");
    ui->Hide("UI_UpgradeMenu");
    EXPECT_TRUE(ui->CheckIsView("UI_GlobalRanking"));
    EXPECT_TRUE(ui->CheckIsView("UI_MissionMenu"));
    EXPECT_EQ(panel->WeaponDamageText->GetText(), drawn);
}
