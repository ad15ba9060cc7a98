// The armory sale check's three questions, from the balance value the server sends.
#include "mission/SaleCheckManager.h"
#include "tests/core/data/StoresFixture.h"

using GameDefine::GunType;

// Writes a sale list into the balance store and puts the manager's three questions to it: is there
// a sale, which key, which gun type. The manager is asked again after each change to the list or
// to the owned weapons, so its answers have to follow the stores.
class SaleCheck : public StoresFixture {
  protected:
    void SetUp() override {
        StoresFixture::SetUp();
        // The component is added while the core is being built, so the core's pointer to it can be
        // read right afterwards.
        MakeCore(1, "English", [](engine::GameObject* go) { go->AddComponent<SaleCheckManager>(); });
        sale = core->saleCheckManager;
        ASSERT_NE(sale, nullptr);
    }
    // Removes the stored value itself, then the cache, which could otherwise still answer with the
    // old list.
    void NoSale() {
        balance->Store().File().DeleteKey(std::string(BalanceDataManager_v2::kKeyPrefix) +
                                          "ArmoryMenuSaleGun");
        balance->Store().ClearCache();
    }
    SaleCheckManager* sale = nullptr;
};

TEST_F(SaleCheck, NoSaleValueMeansNoSale) {
    NoSale();
    EXPECT_FALSE(sale->CheckArmoryMenuSale());
    EXPECT_FALSE(sale->GetArmoryMenuSaleGunKey());
    EXPECT_EQ(sale->WhatArmoryMenuSale(), GunType::None);
}

TEST_F(SaleCheck, AnOwnedSaleWeaponIsNoLongerOfferedButStillNamed) {
    balance->SetArmoryMenuSaleGun(R"(["Key_Pistol_T1-1","Key_ShotGun_T0-1"])");
    EXPECT_TRUE(sale->CheckArmoryMenuSale());
    // The second key is still not owned, yet it does not keep the sale open, and the first key
    // goes on giving the name and type.
    progress->AddBuyWeaponList("Key_Pistol_T1-1");
    EXPECT_FALSE(sale->CheckArmoryMenuSale());
    EXPECT_EQ(sale->GetArmoryMenuSaleGunKey(), "Key_Pistol_T1-1");
    EXPECT_EQ(sale->WhatArmoryMenuSale(), GunType::Pistol);
}

// Keys naming two types show that the order of the checks decides, not the position in the key:
// Key_SniperRifle_Pistol gives Pistol.
TEST_F(SaleCheck, TheGunTypeIsTheFirstNameFoundInAFixedOrder) {
    const std::pair<const char*, GunType> cases[] = {
        {"Key_SniperRifle_T2-1", GunType::SniperRifle},
        {"Key_AssaultRifle_T0-1", GunType::AssaultRifle},
        {"Key_Special_ShotGun", GunType::ShotGun},           // ShotGun is tried before Special
        {"Key_SniperRifle_Pistol", GunType::Pistol},         // Pistol before SniperRifle
        {"Key_Pistol_AssaultRifle", GunType::AssaultRifle},  // AssaultRifle first of all
        {"Key_Special_T0-1", GunType::Special},
        {"Key_Crossbow_T0-1", GunType::None},
    };
    for (const auto& [key, type] : cases) {
        balance->SetArmoryMenuSaleGun(nlohmann::json::array({key}).dump());
        EXPECT_EQ(sale->WhatArmoryMenuSale(), type) << key;
    }
    // Something other than a list of keys is no sale rather than a crash.
    balance->SetArmoryMenuSaleGun("\"Key_Pistol_T1-1\"");
    // The value is valid JSON but a bare string. It contains "Pistol", so None below shows that
    // the raw text is not searched.
    EXPECT_FALSE(sale->CheckArmoryMenuSale());
    EXPECT_EQ(sale->WhatArmoryMenuSale(), GunType::None);
}
