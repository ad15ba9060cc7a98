/*
 * Answers questions about the armory sale from one balance value holding a list of weapon keys.
 * Both the ownership check and the gun type lookup start from the key that GetArmoryMenuSaleGunKey
 * returns.
 */
#include "mission/SaleCheckManager.h"

#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SaleCheckManager)

std::optional<std::string> SaleCheckManager::GetArmoryMenuSaleGunKey() {
    MainCore* core = MainCore::Instance();
    auto text = core && core->balanceDataManager_v2 ? core->balanceDataManager_v2->GetArmoryMenuSaleGun()
                                                    : std::nullopt;
    // A value that is absent is the normal "no sale" case and gives no warning, unlike a malformed
    // or empty list.
    if (!text) return std::nullopt;
    auto list = recordjson::TextList(recordjson::Parse(*text));
    if (!list || list->empty()) {
        // The server sends a list of weapon keys; anything else is taken as no sale.
        engine::Log::Warn("balance value ArmoryMenuSaleGun is not a list of weapon keys: " + *text);
        return std::nullopt;
    }
    // Only the first key counts; further entries are ignored.
    return list->front();
}

bool SaleCheckManager::CheckArmoryMenuSale() {
    auto key = GetArmoryMenuSaleGunKey();
    if (!key) return false;
    MainCore* core = MainCore::Instance();
    // Without a progress store ownership is unknown, and the answer is no sale.
    return core && core->userSecureDataManager && !core->userSecureDataManager->IsBuyWeapon(*key);
}

GameDefine::GunType SaleCheckManager::WhatArmoryMenuSale() {
    using G = GameDefine::GunType;
    auto key = GetArmoryMenuSaleGunKey();
    if (!key) return G::None;
    // The match is case-sensitive, and the first type in this order wins if a key contains several
    // names.
    for (G type : {G::AssaultRifle, G::Pistol, G::ShotGun, G::SniperRifle, G::Special})
        if (key->find(GameDefine::ToString(type)) != std::string::npos) return type;
    return G::None;
}
