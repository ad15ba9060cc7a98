// The ranking list on the ranking screen: band and player cells, the pinned own row, the reward weapon.
#include "armory/UI_ArmoryMenu_2.h"
#include "net/InstantDeviceID.h"
#include "range/UI_GlobalRanking_ScrollerController.h"
#include "tests/range/RangeFixture.h"

namespace {

using Place = UI_FixableScrollRect::Place;
// Scores are put on the fake server under this key, so it must be the board that the screen asks
// for, or the list would show no players.
constexpr const char* kRankKey = "Orvane_PVP_Tier_0_Rank";

class RankingList : public RangeFixture {
protected:
    UI_GlobalRanking_ScrollerController* Open() {
        UI_GlobalRanking* screen = OpenRanking();
        if (!screen || !RankingIn()) return nullptr;
        // One frame after the reply, so that the list has laid out its cells before a test asks
        // for them.
        engine::Engine::Step(1.0f / 30.0f);
        return screen->scroller.Get();
    }
    // Null when the row has no live cell, which is why tests jump to a distant row first and
    // assert on the result. The cast is unchecked and relies on the list using this one cell
    // class.
    static UI_GlobalRanking_ScrollerCellView* Cell(UI_GlobalRanking_ScrollerController* list, int row) {
        return static_cast<UI_GlobalRanking_ScrollerCellView*>(list->ScrollView->ActiveCellView(row));
    }
};

TEST_F(RankingList, CellsShowBandsAndPlayers) {
    server->SetRankScore(kRankKey, 101, 900, "Ace");
    UI_GlobalRanking_ScrollerController* list = Open();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->ScrollView->GetGameObject()->ActiveSelf());
    EXPECT_EQ(list->FSR.Copy(), nullptr);  // no own row, no pinned copy
    struct Shown {
        int row;
        const char* range;
        const char* diamonds;
    };
    // The seven bands fill rows 0 to 6, so the first player stands at row 7.
    const Shown bands[] = {{0, "1", "300"}, {3, "4 ~ 10", "80"}, {4, "11 ~ 50", "50"}, {5, "0% ~ 30%", "30"},
                           {6, "30% ~ 101%", "10"}};
    for (const auto& b : bands) {
        list->ScrollView->JumpToDataIndex(b.row);
        UI_GlobalRanking_ScrollerCellView* cell = Cell(list, b.row);
        ASSERT_NE(cell, nullptr) << b.row;
        EXPECT_EQ(Text(cell->_rankingText), b.range);
        EXPECT_EQ(Text(cell->_reward_diamond), b.diamonds);
    }
    list->ScrollView->JumpToDataIndex(0);
    EXPECT_EQ(Text(Cell(list, 0)->_nicknameText), "Ace");  // the first place's player on the top band
    list->ScrollView->JumpToDataIndex(7);
    UI_GlobalRanking_ScrollerCellView* player = Cell(list, 7);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(Text(player->_rankText), "1");
    EXPECT_EQ(Text(player->_scoreText), "900");
    EXPECT_EQ(Text(player->_nicknameText), "Ace");
}

TEST_F(RankingList, TheOwnRowIsPinnedWhileItIsScrolledOutOfSight) {
    server->SetRankScore(kRankKey, 101, 900, "Ace");
    // 500 puts the own player between Ace with 900 and the low scores, which run from 100 down to
    // 91. The ten players below make the list long enough to scroll past the own row.
    server->SetRankScore(kRankKey, core->instantDeviceID->GetUniqueID(), 500, "Me");
    for (int i = 0; i < 10; ++i) server->SetRankScore(kRankKey, 200 + i, 100 - i, "Low" + std::to_string(i));
    UI_GlobalRanking_ScrollerController* list = Open();
    ASSERT_NE(list, nullptr);
    engine::ListView& view = *list->ScrollView;
    const int self = 8;  // seven bands, Ace, then the player
    ASSERT_EQ(list->CellData[self].Type, UI_GlobalRanking_ScrollerCellData::CellType::Self);
    ASSERT_NE(list->FSR.Copy(), nullptr);
    EXPECT_EQ(list->FSR.Where(), Place::Bottom);  // below the view at the top of the list
    EXPECT_TRUE(list->FSR.Copy()->ActiveSelf());

    // Scrolls to 100 short of the own row's offset, which leaves the row itself in view, so the
    // pinned copy must step aside.
    view.SetScrollPosition(view.CellOffset(self) - 100);
    EXPECT_EQ(list->FSR.Where(), Place::Hidden);
    EXPECT_FALSE(list->FSR.Copy()->ActiveSelf());
    view.SetScrollPosition(view.ScrollSize());  // the players below have pushed the own row above the view
    EXPECT_EQ(list->FSR.Where(), Place::Top);
    EXPECT_TRUE(list->FSR.Copy()->ActiveSelf());

    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The
    // extra frame after hiding gives the destruction time to take effect.
    const engine::Ref<engine::GameObject> copy(list->FSR.Copy());
    ui->Hide("UI_GlobalRanking");  // closing the screen takes the copy away with the list
    engine::Engine::Step(1.0f / 30.0f);
    EXPECT_FALSE(copy);
}

TEST_F(RankingList, ARewardWeaponOpensTheArmoryOnIt) {
    UI_GlobalRanking_ScrollerController* list = Open();
    ASSERT_NE(list, nullptr);
    UI_GlobalRanking_ScrollerCellView* second = Cell(list, 1);
    ASSERT_NE(second, nullptr);
    // Asserted before the click, since the armory is expected to open on exactly this key.
    ASSERT_EQ(second->_reward_weaponKey, "Key_AssaultRifle_T1-1");
    ASSERT_TRUE(second->weaponButton->GetComponent<engine::Button>()->Click());
    auto* armory = ui->Get<UI_ArmoryMenu_2>("UI_ArmoryMenu_2");
    ASSERT_NE(armory, nullptr);
    // The gun type has to follow from the reward key as well, so that the armory shows the list
    // which contains the selected weapon.
    EXPECT_EQ(armory->selectGunType, GameDefine::GunType::AssaultRifle);
    EXPECT_EQ(armory->selectItem, "Key_AssaultRifle_T1-1");
    EXPECT_TRUE(armory->fromRanking);
}

}  // namespace
