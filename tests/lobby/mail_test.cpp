// The mail box as a player goes through it: the icon's count, each post's item screen and its credit.
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/Icon_Post.h"
#include "mission/CurrencyUtils.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
constexpr const char* kItem = "UI_PopUp_Post_Item";

class Mail : public LobbyFixture {
protected:
    // Null when the main menu or its icon is missing; the tests below use the result directly, as
    // the first test has checked it.
    Icon_Post* Icon() {
        engine::Transform* t = Find("UI_MainMenu", "Icon_Post");
        return t ? t->GetGameObject()->GetComponent<Icon_Post>() : nullptr;
    }
    // Posts the server holds now reach the icon with its next count.
    void Recount() {
        // A post added on the server does not reach the icon by itself; the count has to be
        // requested and the reply awaited.
        Icon()->UpdateReceivedPostCount();
        ASSERT_TRUE(Settle());
    }
    UserSecureDataManager& Progress() { return *core->userSecureDataManager; }
};

TEST_F(Mail, EachPostIsCreditedWhenShownAndTheLastOneClosesTheBox) {
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->postCount, 0);
    EXPECT_FALSE(Visible("UI_MainMenu", "Icon_Post/Badge"));
    EXPECT_EQ(TextOf("UI_MainMenu", "Icon_Post/Text_Count"), "0");
    // A count of 0: the icon does nothing.
    ASSERT_TRUE(Tap("UI_MainMenu", "Icon_Post"));
    EXPECT_FALSE(Shown("UI_PopUp_Post"));

    // A new player already owns this weapon, so posting it later leads to the refund instead of a
    // new weapon.
    const std::string starter = Progress().GetBuyWeaponList().front();
    auto row = core->balanceDataManager_v2->GetWeaponData(starter);
    ASSERT_TRUE(row);
    // The second argument picks the kind of credit: 1 gives the amount as coins, 0 gives nothing,
    // and 4 gives the weapon named by the key. The posts are opened in the order they are added.
    server->AddPost(userID, 1, 1500, "", "welcome");
    server->AddPost(userID, 0, 0, "", "nothing");
    server->AddPost(userID, 4, 0, "Key_NoSuchWeapon", "unknown");
    server->AddPost(userID, 4, 0, starter, "owned");
    Recount();
    EXPECT_EQ(Icon()->postCount, 4);
    EXPECT_TRUE(Visible("UI_MainMenu", "Icon_Post/Badge"));
    EXPECT_EQ(TextOf("UI_MainMenu", "Icon_Post/Text_Count"), "4");

    const CurrencyAmount coinsBefore = Progress().GetCoin();
    ASSERT_TRUE(Tap("UI_MainMenu", "Icon_Post"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Shown(kItem));
    EXPECT_EQ(TextOf(kItem, "Panel/Coin/Text"), "1500");
    CurrencyAmount expected = coinsBefore;
    CurrencyUtils::Merge(expected, CurrencyUtils::GetNumberStringToCurrency("1500"));
    EXPECT_EQ(Progress().GetCoin(), expected);
    // Showing a post already credits it and lowers the count from 4 to 3; the confirm button only
    // moves on to the next one.
    EXPECT_EQ(Icon()->postCount, 3);

    // Confirm: the None post and the unknown weapon open and close at once; the owned weapon is refunded.
    const CurrencyAmount diamondsBefore = Progress().GetDiamond();
    const size_t owned = Progress().GetBuyWeaponList().size();
    ASSERT_TRUE(Tap(kItem, "Panel/Button_Confirm"));
    // Waiting for the count alone could stop between two posts, so the item screen must be up as
    // well. One confirm takes the count from 3 to 0, because two posts close by themselves.
    ASSERT_TRUE(StepUntil([this] { return Icon()->postCount == 0 && Shown(kItem); }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Visible(kItem, "Panel/Text_AlreadyOwned"));
    EXPECT_FALSE(Visible(kItem, "Panel/Text_GetPost"));
    EXPECT_EQ(Progress().GetBuyWeaponList().size(), owned);
    // The comparison with diamonds below holds only for this refund type, so a changed table stops
    // the test here.
    ASSERT_EQ(row->RefundType, "2");
    EXPECT_EQ(TextOf(kItem, "Panel/Diamond/Text"), row->RefundCost);
    CurrencyAmount refunded = diamondsBefore;
    CurrencyUtils::Merge(refunded, CurrencyUtils::GetNumberStringToCurrency(row->RefundCost));
    EXPECT_EQ(Progress().GetDiamond(), refunded);
    // The coins still equal the sum after the first post, so confirming did not credit it a second
    // time.
    EXPECT_EQ(Progress().GetCoin(), expected);

    // The last post confirmed: the count is 0 and the mail box closes.
    ASSERT_TRUE(Tap(kItem, "Panel/Button_Confirm"));
    Frames(2);
    EXPECT_FALSE(Shown(kItem));
    EXPECT_FALSE(Shown("UI_PopUp_Post"));
    EXPECT_FALSE(Visible("UI_MainMenu", "Icon_Post/Badge"));
}

TEST_F(Mail, ANewWeaponJoinsTheOwnedListAndCloseLeavesTheRestOnTheServer) {
    server->AddPost(userID, 4, 0, "Key_SniperRifle_T1-1", "gift");
    server->AddPost(userID, 3, 70, "", "battle coins");
    Recount();
    ASSERT_TRUE(Tap("UI_MainMenu", "Icon_Post"));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Shown(kItem));
    EXPECT_TRUE(Visible(kItem, "Panel/Weapon"));
    EXPECT_NE(TextOf(kItem, "Panel/Weapon/Text"), "");
    // The weapon is owned as soon as its post is shown, before any button is pressed.
    const auto owned = Progress().GetBuyWeaponList();
    EXPECT_NE(std::find(owned.begin(), owned.end(), "Key_SniperRifle_T1-1"), owned.end());
    ASSERT_TRUE(Tap(kItem, "Panel/Button_Close"));
    EXPECT_FALSE(Shown("UI_PopUp_Post"));
    // Two posts were counted and one was shown. Closing leaves the battle coins unclaimed, so the
    // icon keeps 1.
    EXPECT_EQ(Icon()->postCount, 1);
}

}  // namespace
