/*
 * Gives the armory screens null-tolerant access to the core's stores, plus small readers for
 * balance values and layers. Each getter asks MainCore::Instance anew, so nothing is cached across
 * a core's start or end. The readers build on one another: BalanceList and FirstFloat both go
 * through ListOf, which turns an absent or unfit value into an empty list.
 */
#include "armory/ArmoryServices.h"

#include <cstdlib>

#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/RecordJson.h"
#include "core/GameDefine.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/data/Format.h"
#include "engine/object/Layers.h"
#include "player/EffectLayers.h"
#include "range/UI_GlobalRanking.h"
#include "range/UI_GlobalRanking_SideMenu.h"

namespace armory {

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}
BalanceDataManager_v2* Balance() {
    MainCore* core = MainCore::Instance();
    return core ? core->balanceDataManager_v2 : nullptr;
}
UIPopUpManager* Screens() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}
GameSoundManager* Sound() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameSoundManager : nullptr;
}
LocalizationDataManager_v2* Texts() {
    MainCore* core = MainCore::Instance();
    return core ? core->localizationDataManager_v2 : nullptr;
}

void ReturnToRanking() {
    UIPopUpManager* ui = Screens();
    if (!ui) return;
    // The mission menu is shown first so that the ranking comes up over it; SetMission comes last
    // because it needs the ranking screen's side menu.
    ui->Show("UI_MissionMenu");
    ui->Show("UI_GlobalRanking");
    auto* ranking = ui->Get<UI_GlobalRanking>("UI_GlobalRanking");
    if (ranking && ranking->ui_GlobalRanking_SideMenu)
        ranking->ui_GlobalRanking_SideMenu->SetMission(GameDefine::MissionType::ShootingRange, 0);
}

std::vector<std::string> ListOf(const std::optional<std::string>& value) {
    if (!value) return {};
    return recordjson::TextList(recordjson::Parse(*value)).value_or(std::vector<std::string>{});
}

std::vector<std::string> BalanceList(const std::string& key) {
    BalanceDataManager_v2* balance = Balance();
    // No balance store counts as an absent value, so callers see an empty list in both cases.
    return ListOf(balance ? balance->GetData(key) : std::nullopt);
}

float FirstFloat(const std::optional<std::string>& value) {
    const auto list = ListOf(value);
    // The text ["0.3","0.5"] gives 0.3. strtof also returns 0 for an entry that is not a number,
    // so 0 does not prove the list was empty.
    return list.empty() ? 0.0f : std::strtof(list[0].c_str(), nullptr);
}

std::string PercentText(float rate) { return engine::Format("{0:0}%", rate * 100.0f); }

int LayerNumber(const std::string& name) {
    // The project's layer table names 12 "MainCoreUI"; the weapon layers come from the shot effects' table.
    if (name == "MainCoreUI") {
        // An existing entry is used wherever it lies; 12 is claimed only when the name is unknown.
        // If that fails too, the result is layer 0, never a negative number.
        int layer = engine::Layers::NameToLayer(name);
        if (layer < 0 && engine::Layers::SetLayerName(12, name)) layer = 12;
        return layer < 0 ? 0 : layer;
    }
    return ProjectLayer(name);
}

std::string WeaponName(const std::string& weaponKey) {
    LocalizationDataManager_v2* texts = Texts();
    return texts ? texts->GetWeaponName(weaponKey) : std::string();
}

}  // namespace armory
