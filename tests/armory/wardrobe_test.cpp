// The wardrobe as a player uses it: categories, a slot's items, the preview dressed by the screen's graph
// slot by slot, buying and wearing through the item list's graph, the drag and the way back.
#include <gtest/gtest.h>

#include "armory/BuyButtonViews.h"
#include "armory/UI_Costum.h"
#include "engine/animation/MorphableCharacter.h"
#include "engine/graph/FlowGraph.h"
#include "engine/input/Input.h"
#include "tests/armory/ArmoryFixture.h"

namespace {

// Opens the wardrobe screen on top of the ArmoryFixture world. The helpers read the live screen
// rather than stored copies, so a test must wait with Dressed() or Frames() before it judges what
// a tap or click has led to.
class Wardrobe : public ArmoryFixture {
protected:
    void SetUp() override {
        ArmoryFixture::SetUp();
        ui->Show("UI_Costum");
        wardrobe = ui->Get<UI_Costum>("UI_Costum");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(wardrobe, nullptr);
    }
    // The previewed character is the first child under the modelPos anchor. The result is null
    // while nothing hangs there, which is how a test tells that the load has not arrived yet.
    engine::MorphableCharacter* Body() {
        engine::Transform* anchor = wardrobe->modelPos.Get();
        return anchor && anchor->ChildCount() ? anchor->GetChild(0)->GetGameObject()->GetComponent<engine::MorphableCharacter>()
                                              : nullptr;
    }
    // Steps until the screen's graph has run every loader and rests again.
    bool Dressed() {
        // Both halves are needed: after a tap the earlier character can still be standing there,
        // and a resting graph alone does not prove that a character was loaded.
        return StepUntil([this] { return wardrobe->flow->CurrentState() == "Idle" && Body(); });
    }
    engine::GameObject* Shown(const engine::Component* holder) { return holder ? holder->GetGameObject() : nullptr; }
    bool Visible(const engine::Component* holder) { return holder && holder->GetGameObject()->ActiveSelf(); }
    // Cells are named after their item key, so "Content/" plus the key finds the cell. The result
    // is false when the key has no cell, when the cell has no button, or when the click itself
    // reports false.
    bool TapItem(const std::string& key) {
        auto* cell = wardrobe->ItemList()->listView->GetGameObject()->GetTransform().Find("Content/" + key);
        auto* b = cell ? cell->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        return b && b->Click();
    }
    UI_Costum* wardrobe = nullptr;
};

}  // namespace

TEST_F(Wardrobe, OpensOnTheCategoriesAndDressesThePreviewInTheWornItems) {
    auto* categories = wardrobe->CategoryList();
    ASSERT_NE(categories, nullptr);
    std::vector<std::string> keys, lists;
    for (const auto& row : categories->itemList) keys.push_back(row.nameTextKey), lists.push_back(row.costumeListKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"UI_Custom_Btn_00_Text", "UI_Custom_Btn_05_Text", "UI_Custom_Btn_10_Text",
                                              "UI_Custom_Btn_12_Text", "UI_Custom_Btn_03_Text", "UI_Custom_Btn_01_Text",
                                              "UI_Custom_Btn_04_Text", "UI_Custom_Btn_08_Text", "UI_Custom_Btn_09_Text"}));
    EXPECT_EQ(lists.front(), "Costume_Skin_List");
    EXPECT_EQ(lists.back(), "Costume_Belt_List");
    // Index 3 is the row named UI_Custom_Btn_12_Text in the order checked above.
    EXPECT_EQ(categories->itemList[3].itemCount, 3);
    // The buttons have different types, so each is cast to the common base to fit one braced list.
    for (const engine::Component* b : {static_cast<engine::Component*>(wardrobe->buyButton_Diamond.Get()),
                                       static_cast<engine::Component*>(wardrobe->buyButton_BattleCoin.Get()),
                                       static_cast<engine::Component*>(wardrobe->buyButton_Equipment.Get()),
                                       static_cast<engine::Component*>(wardrobe->buyButton_NowEquipment.Get())})
        EXPECT_FALSE(Visible(b));
    EXPECT_EQ(Body(), nullptr);  // the load comes a frame later

    ASSERT_TRUE(Dressed());
    EXPECT_EQ(Body()->GetGameObject()->Name(), "Costume_Skin_0");
    // The empty items of the optional slots add nothing; shoes come as a right and a left pack.
    EXPECT_EQ(Body()->PackNames(), (std::vector<std::string>{"Costume_Top_0", "Costume_Pants_0", "Costume_Shoes_0_Right",
                                                             "Costume_Shoes_0_Left"}));
}

TEST_F(Wardrobe, TryingOnBuyingAndWearingAnItem) {
    ASSERT_TRUE(Dressed());
    wardrobe->ShowItems("Costume_Belt_List");
    auto* items = wardrobe->ItemList();
    EXPECT_FALSE(wardrobe->CategoryList()->IsShown());
    // Opening a slot preselects the item worn there, here the belt slot's empty item.
    EXPECT_EQ(items->selectCostumKey, "Key_Costume_Belt_None");
    ASSERT_TRUE(Dressed());
    // The worn and free first item offers the worn mark.
    EXPECT_TRUE(Visible(wardrobe->buyButton_NowEquipment.Get()));

    ASSERT_TRUE(TapItem("Key_Costume_Belt_0"));
    ASSERT_TRUE(Dressed());
    // The belt's packs are appended after those of the other slots, so the last two names are the
    // belt's. One item may bring several packs.
    const auto packs = Body()->PackNames();
    EXPECT_EQ(std::vector<std::string>(packs.end() - 2, packs.end()),
              (std::vector<std::string>{"Costume_Belt_0_01", "Costume_Belt_0_02"}));
    // Free: offered to wear at once.
    EXPECT_TRUE(Visible(wardrobe->buyButton_Equipment.Get()));
    ASSERT_TRUE(wardrobe->buyButton_Equipment->GetComponent<engine::Button>()->Click());
    Frames(3);
    EXPECT_EQ(progress->GetSelectedCostumParts(GameDefine::CostumType::Belt), "Key_Costume_Belt_0");
    EXPECT_EQ(engine::EventLog::Find("costume_worn").back().fields,
              (nlohmann::json{{"slot", "Belt"}, {"key", "Key_Costume_Belt_0"}}));
    // Wearing the item swaps the offered button: the same selection now shows the worn mark
    // instead of the wear button.
    EXPECT_TRUE(Visible(wardrobe->buyButton_NowEquipment.Get()));

    // A diamond item with too few diamonds buys nothing; with enough it is owned, then worn.
    wardrobe->ShowItems("Costume_Hat_List");
    ASSERT_TRUE(Dressed());
    ASSERT_TRUE(TapItem("Key_Costume_Hat_1"));
    Frames(3);
    ASSERT_TRUE(Visible(wardrobe->buyButton_Diamond.Get()));
    EXPECT_EQ(TextOf(wardrobe->buyButton_Diamond->textDiamond), "50");
    // One below the price of 50: the click goes through, but the hat stays unowned and the balance
    // stays at 49.
    SetDiamonds("49");
    ASSERT_TRUE(wardrobe->buyButton_Diamond->GetComponent<engine::Button>()->Click());
    Frames(3);
    EXPECT_FALSE(progress->IsBuyCostumItem("Key_Costume_Hat_1"));
    EXPECT_EQ(Amount(progress->GetDiamond()), "49");
    // Exactly the price is enough: 50 - 50 leaves 0, so a balance equal to the price must pass the
    // check.
    SetDiamonds("50");
    ASSERT_TRUE(wardrobe->buyButton_Diamond->GetComponent<engine::Button>()->Click());
    Frames(3);
    EXPECT_TRUE(progress->IsBuyCostumItem("Key_Costume_Hat_1"));
    EXPECT_EQ(Amount(progress->GetDiamond()), "0");
    EXPECT_EQ(engine::EventLog::Find("costume_bought").back().fields,
              (nlohmann::json{{"key", "Key_Costume_Hat_1"}, {"currency", "Diamond"}}));
    // Buying does not wear the item. It only changes the offer to the wear button, which needs a
    // click of its own.
    ASSERT_TRUE(Visible(wardrobe->buyButton_Equipment.Get()));
    ASSERT_TRUE(wardrobe->buyButton_Equipment->GetComponent<engine::Button>()->Click());
    Frames(3);
    EXPECT_EQ(progress->GetSelectedCostumParts(GameDefine::CostumType::Hat), "Key_Costume_Hat_1");
}

TEST_F(Wardrobe, BackDragAndHide) {
    ASSERT_TRUE(Dressed());
    wardrobe->ShowItems("Costume_Top_List");
    // The press is handled during the next frame, hence the single step before the checks.
    engine::Input::PressBack();
    Frames(1);
    EXPECT_TRUE(wardrobe->CategoryList()->IsShown());
    EXPECT_TRUE(wardrobe->ItemList()->selectCostumKey.empty());

    engine::Transform* anchor = wardrobe->modelPos.Get();
    // A known starting angle, so the expected result below follows from the drag alone.
    anchor->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    engine::PointerEventData drag;
    // A drag of 30 to the right turns the anchor by -30 degrees, from 180 to 150: one degree per
    // unit, against the sign of the drag.
    drag.delta = {30.0f, 0.0f};
    wardrobe->GetTransform().Find("DragArea")->GetGameObject()->GetComponent<UICostumeModelRotation>()->OnDrag(drag);
    const glm::quat expected = engine::Transform::EulerToQuat({0.0f, 150.0f, 0.0f});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(anchor->LocalRotation(), expected)), 1.0f, 1e-5f);

    // An empty list shows no items, selects nothing and sends nothing.
    ASSERT_TRUE(Dressed());
    wardrobe->ShowItems("Costume_Nothing_List");
    EXPECT_TRUE(wardrobe->ItemList()->selectCostumKey.empty());
    EXPECT_TRUE(wardrobe->ItemList()->listView->ActiveCellViews().empty());
    // No frame is stepped after ShowItems, so this is the state straight after the call. An event
    // sent for the empty list could have moved the graph out of Idle.
    EXPECT_EQ(wardrobe->flow->CurrentState(), "Idle");

    ui->Hide("UI_Costum");
    Frames(1);
    // Hiding takes the character off the anchor and undoes the drag, from 150 back to 180 degrees.
    // The anchor itself outlives the hiding, so the pointer taken earlier still serves.
    EXPECT_EQ(anchor->ChildCount(), 0);
    EXPECT_EQ(anchor->LocalEulerAngles(), glm::vec3(0.0f, 180.0f, 0.0f));
}
