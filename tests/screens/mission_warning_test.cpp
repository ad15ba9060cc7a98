// The mission warning dialogs over the mission selection: a start the equipped weapon does not meet opens
// the fitting one; ChangeWeapon equips the proposal and starts, its Upgrade leaves the weapon, the list is
// rebuilt for every showing, and No leaves everything as it was.
#include <nlohmann/json.hpp>

#include "armory/Weapon3DManager.h"
#include "core/MainMenu.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/GameDataManager.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "lobby/Item_StageRecommended.h"
#include "lobby/UI_MissionMenu.h"
#include "lobby/UI_MissionMenu_SideMenu.h"
#include "mission/MissionLoadManager.h"
#include "screens/MissionWarningDialogs.h"
#include "tests/lobby/LobbyFixture.h"

namespace {
using GameDefine::MissionType;
constexpr const char* kEquip = "UI_PopUp_MissionWarning_Armory_WeaponEquipment";

class MissionWarning : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        progress = core->userSecureDataManager;
        progress->SetUserMaxStage(MissionType::Normal, 0, 2);
        progress->SetUserEnergy(20);
        core->gameDataManager->SetLastSelectLevel(0, MissionType::Normal, 2);  // a stage that costs energy
        ui->Show("UI_MissionMenu");
        menu = ui->Get<UI_MissionMenu>("UI_MissionMenu");
        ASSERT_NE(menu, nullptr);
        level = MainMenu::Instance()->missionLoadManager->currentLevel;
        ASSERT_EQ(level, 2);
    }
    // The stage's attack requirement as the table gives it; the panel judges the stage again.
    void RequireAttack(const char* attack) {
        BalanceDataManager_v2* balance = core->balanceDataManager_v2;
        nlohmann::json row = nlohmann::json::parse(*balance->GetData("Chapter0_Mode0"));
        row["Ability_Attack"][static_cast<size_t>(level)] = attack;
        balance->SetData("Chapter0_Mode0", row.dump());
        menu->ui_MissionMenu_SideMenu->SetMission(MissionType::Normal, level);
    }
    bool PressStart() { return Tap("UI_MissionMenu", "SideMenu_Normal/Button_MissionStart"); }
    std::vector<GameDefine::NeedAbilityType> Listed(const std::string& dialog) {
        std::vector<GameDefine::NeedAbilityType> out;
        for (engine::Transform* child : Find(dialog, "Panel/ScrollView/Content")->Children())
            if (!child->GetGameObject()->IsDestroying())
                out.push_back(child->GetGameObject()->GetComponent<Item_StageRecommended>()->needAbilityType);
        return out;
    }
    std::string StageScene() const { return MissionLoadManager::SceneName(0, MissionType::Normal, level); }

    UserSecureDataManager* progress = nullptr;
    UI_MissionMenu* menu = nullptr;
    int level = 0;
};

// With the proposal's bundle already on the device no overlay holds the closes back: one close, then the
// start (a second close took the mission menu with it and nothing started).
TEST_F(MissionWarning, ChangeWeaponEquipsTheProposalBeforeTheStartPaysAndLoads) {
    progress->AddBuyWeaponList("Key_SniperRifle_T0-6");
    // The player looked at it in the armory: its bundle is fetched and kept.
    MainMenu::Instance()->weapon3DManager->SetGun3D("Key_SniperRifle_T0-6");
    ASSERT_TRUE(Settle());
    MainMenu::Instance()->weapon3DManager->SetGun3D(progress->GetSelectedWeapon());
    ASSERT_TRUE(Settle());
    // The player has closed the introductions over the menu: the dialog will lie right above it.
    for (const char* intro : {"UI_PopUp_Supplies_Tutorial_0", "UI_PopUp_Tutorial_StartPack_Guide"})
        if (Shown(intro)) {
            ASSERT_TRUE(Tap(intro, "Panel/Button_Close")) << intro;
        }
    RequireAttack("140");
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(Shown(kEquip));
    ASSERT_GE(ui->ShownScreens().size(), 2u);
    EXPECT_EQ(ui->ShownScreens()[0], kEquip);
    EXPECT_EQ(ui->ShownScreens()[1], "UI_MissionMenu");
    const std::string name = core->localizationDataManager_v2->GetWeaponName("Key_SniperRifle_T0-6");
    EXPECT_NE(TextOf(kEquip, "Panel/Text_Message").find(name), std::string::npos);
    const auto listed = Listed(kEquip);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), GameDefine::NeedAbilityType::Ability_Attack_No);  // the failed one first
    EXPECT_FALSE(engine::SceneManager::IsLoaded(StageScene()));

    const int energy = progress->GetUserEnergy();
    ASSERT_FALSE(ui->IsBusyOverlayVisible());
    ASSERT_TRUE(Tap(kEquip, "Panel/Button_ChangeWeapon"));
    EXPECT_FALSE(Shown(kEquip));
    EXPECT_EQ(progress->GetSelectedWeapon(), "Key_SniperRifle_T0-6");
    EXPECT_LT(progress->GetUserEnergy(), energy);
    EXPECT_TRUE(StepUntil([this] { return engine::SceneManager::IsLoaded(StageScene()); }));
}

TEST_F(MissionWarning, TheEquipmentDialogsUpgradeKeepsTheWeaponAndNoChangesNothing) {
    const std::string equipped = progress->GetSelectedWeapon();
    progress->AddBuyWeaponList("Key_SniperRifle_T0-6");
    RequireAttack("140");
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(Tap(kEquip, "Panel/Button_Upgrade"));
    EXPECT_FALSE(Shown(kEquip));
    EXPECT_TRUE(Shown("UI_UpgradeMenu"));
    EXPECT_EQ(progress->GetSelectedWeapon(), equipped);
    ui->Hide("UI_UpgradeMenu");

    const int energy = progress->GetUserEnergy();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(Tap(kEquip, "Panel/Button_No"));
    EXPECT_FALSE(Shown(kEquip));
    EXPECT_EQ(progress->GetSelectedWeapon(), equipped);
    EXPECT_EQ(progress->GetUserEnergy(), energy);
}

TEST_F(MissionWarning, UpgradeAndArmoryDialogsLeadOnAndTheListIsRebuiltPerShowing) {
    // Only upgrades reach it: the equipped starter can, fully upgraded.
    RequireAttack("135");
    ASSERT_TRUE(PressStart());
    const char* upgrade = "UI_PopUp_MissionWarning_Upgrade";
    ASSERT_TRUE(Shown(upgrade));
    const size_t first = Listed(upgrade).size();
    ASSERT_TRUE(Tap(upgrade, "Panel/Button_Upgrade"));
    EXPECT_TRUE(Shown("UI_UpgradeMenu"));
    ui->Hide("UI_UpgradeMenu");

    // Nothing reaches it: the armory, listing this stage's verdicts only.
    RequireAttack("100000");
    ASSERT_TRUE(PressStart());
    const char* armory = "UI_PopUp_MissionWarning_Armory";
    ASSERT_TRUE(Shown(armory));
    EXPECT_EQ(Listed(armory).size(), first);
    EXPECT_EQ(Listed(armory).front(), GameDefine::NeedAbilityType::Ability_Attack_No);
    ASSERT_TRUE(Tap(armory, "Panel/Button_Armory"));
    EXPECT_FALSE(Shown(armory));
    EXPECT_TRUE(Shown("UI_ArmoryMenu_2"));
}

TEST_F(MissionWarning, StartAnywayLoadsTheStageThroughTheSelectionsStart) {
    RequireAttack("100000");
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(Tap("UI_PopUp_MissionWarning_Armory", "Panel/Button_Yes"));
    EXPECT_TRUE(StepUntil([this] { return engine::SceneManager::IsLoaded(StageScene()); }));
}

}  // namespace
