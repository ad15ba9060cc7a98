/*
 * Fills a profile screen from the progress store and the balance tables. Awake hooks the screen's
 * show event, so each showing runs SetView, which writes level and nickname and then calls Init on
 * the statistics block. Init counts the owned weapons, works out two percentages and passes the
 * results to the localized texts. Balance values are parsed as JSON through helpers that turn
 * missing or malformed data into 0, so the calculations need no error paths of their own. The
 * buttons open or hide screens by name.
 */
#include "lobby/UI_UserInfoMenu.h"

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/LocalizationItem.h"
#include "core/data/UserSecureDataManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/object/ComponentRegistry.h"
#include "lobby/UI_TopMenu.h"
#include "net/InstantDeviceID.h"
#include "net/TitlePanel.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(UI_UserInfoMenu)
ENGINE_REGISTER_COMPONENT(UI_UserInfoMenu_PlayData)

using GameDefine::MissionType;

namespace {
MainCore* Core() { return MainCore::Instance(); }
UserSecureDataManager* Progress() { return Core() ? Core()->userSecureDataManager : nullptr; }

// Parsing is told not to throw: bad text gives a discarded value and a missing key gives null.
// Neither is an array, a number or a string, so Entry and Whole read both as 0.
nlohmann::json Balance(const std::string& key) {
    BalanceDataManager_v2* balance = Core() ? Core()->balanceDataManager_v2 : nullptr;
    auto text = balance ? balance->GetData(key) : std::nullopt;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// A whole number written as a JSON number or a decimal string; 0 otherwise.
int64_t Whole(const nlohmann::json& v) {
    // A JSON number with a fraction is not an integer here and falls through to 0.
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        try {
            // stoll throws on text without a leading number and on values out of range; both end
            // up as 0 below.
            return std::stoll(v.get<std::string>());
        } catch (...) {
        }
    }
    return 0;
}

int64_t Entry(const nlohmann::json& array, int64_t i) {
    // The bounds are tested before indexing because operator[] on a const JSON array does not
    // check them. A chapter beyond the end of the table therefore counts 0 stages.
    return array.is_array() && i >= 0 && static_cast<size_t>(i) < array.size() ? Whole(array[static_cast<size_t>(i)]) : 0;
}

void Put(const engine::Ref<LocalizationItem>& item, int32_t value) {
    if (LocalizationItem* i = item.Get()) i->SetText_UIText(value);
}
// The separate float overload keeps the fraction of the percentages; passed as int32_t they would
// be cut to whole numbers.
void Put(const engine::Ref<LocalizationItem>& item, float value) {
    if (LocalizationItem* i = item.Get()) i->SetText_UIText(value);
}
}  // namespace

void UI_UserInfoMenu_PlayData::Describe(engine::FieldSet<UI_UserInfoMenu_PlayData>& f) {
    f.Field("KilledEnemyCount", &UI_UserInfoMenu_PlayData::KilledEnemyCount)
        .Field("HeadShotCount", &UI_UserInfoMenu_PlayData::HeadShotCount)
        .Field("Accuracy", &UI_UserInfoMenu_PlayData::Accuracy)
        .Field("NormalMissionCompleteCount", &UI_UserInfoMenu_PlayData::NormalMissionCompleteCount)
        .Field("SpecialMissionCompleteCount", &UI_UserInfoMenu_PlayData::SpecialMissionCompleteCount)
        .Field("ScenarioProgress", &UI_UserInfoMenu_PlayData::ScenarioProgress)
        .Field("SniperRifleQuantity", &UI_UserInfoMenu_PlayData::SniperRifleQuantity)
        .Field("AssaultRifleQuantity", &UI_UserInfoMenu_PlayData::AssaultRifleQuantity)
        .Field("ShotgunQuantity", &UI_UserInfoMenu_PlayData::ShotgunQuantity)
        .Field("PistolQuantity", &UI_UserInfoMenu_PlayData::PistolQuantity)
        .Field("SpecialGunQuantity", &UI_UserInfoMenu_PlayData::SpecialGunQuantity);
}

void UI_UserInfoMenu_PlayData::Init() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    // Has to run before the five weapon texts below, which show the counters it fills.
    CalculateWeaponList();
    Put(KilledEnemyCount, progress->GetKillEnemyCount(GameDefine::KillType::Total));
    Put(HeadShotCount, progress->GetKillEnemyCount(GameDefine::KillType::HeadShot));
    Put(Accuracy, CalculateAccuracy());
    Put(NormalMissionCompleteCount, progress->GetMissionClearCount(MissionType::Normal));
    Put(SpecialMissionCompleteCount, progress->GetMissionClearCount(MissionType::Special));
    Put(ScenarioProgress, CalculateScenarioProgress());
    Put(SniperRifleQuantity, sniperRifle);
    Put(AssaultRifleQuantity, assaultRifle);
    Put(ShotgunQuantity, shotGun);
    Put(PistolQuantity, pistol);
    Put(SpecialGunQuantity, special);
}

void UI_UserInfoMenu_PlayData::CalculateWeaponList() {
    // Reset on each call, since the counters are members and would otherwise add up from one
    // showing to the next.
    sniperRifle = assaultRifle = shotGun = pistol = special = 0;
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    // The first kind whose word the key holds counts it.
    const std::pair<const char*, int32_t*> kinds[] = {{"SniperRifle", &sniperRifle}, {"AssaultRifle", &assaultRifle},
                                                     {"ShotGun", &shotGun},         {"Pistol", &pistol},
                                                     {"Special", &special}};
    for (const std::string& key : progress->GetBuyWeaponList()) {
        GameUtils::Log("GunName : " + key);
        // The match is case-sensitive and the array order decides: a key that holds both "Pistol"
        // and "Special" counts as a pistol. A key with none of the words is not counted.
        for (const auto& [word, count] : kinds)
            if (key.find(word) != std::string::npos) {
                ++*count;
                break;
            }
    }
}

float UI_UserInfoMenu_PlayData::CalculateAccuracy() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return 0;
    const float hits = static_cast<float>(progress->GetAccuracyRate(GameDefine::AccuracyType::Hit));
    const float misses = static_cast<float>(progress->GetAccuracyRate(GameDefine::AccuracyType::Miss));
    // 30 hits and 10 misses give 75. The zero test avoids 0 / 0, which would put NaN on the
    // screen.
    return hits + misses == 0 ? 0.0f : hits / (hits + misses) * 100.0f;
}

float UI_UserInfoMenu_PlayData::CalculateScenarioProgress() {
    UserSecureDataManager* progress = Progress();
    if (!progress) return 0;
    // Adds the full stage counts of chapters 0 to cleared to the progress in the chapter after
    // them, where the highest stage is taken as an index and so gets 1 added. With counts 10 and
    // 12, cleared 0 and highest stage 3 in chapter 1, this gives 4 + 10 = 14.
    auto done = [progress](MissionType type, const nlohmann::json& counts) {
        const int32_t cleared = progress->GetMaxClearChapter(type);
        int64_t n = progress->GetUserMaxStage(type, cleared + 1) + 1;
        for (int32_t i = 0; i <= cleared; ++i) n += Entry(counts, i);
        return n;
    };
    const nlohmann::json normal = Balance("Mode0_Count"), specials = Balance("Mode1_Count");
    // The highest chapter index, not a number of chapters, so the loop below includes it. If the
    // value is missing it reads 0 and just chapter 0 is summed.
    const int64_t chapterMax = Whole(Balance("ChapterMax"));
    int64_t total = 0;
    for (int64_t k = 0; k <= chapterMax; ++k) total += Entry(normal, k) + Entry(specials, k);
    // Without any stage counts the division below would be by zero.
    if (total <= 0) return 0;
    // Suppose ChapterMax is 1, Normal has 10 and 12 stages and Special 4 and 5, 31 in total. With
    // 14 Normal and 5 Special stages done, the result is 19 / 31, about 61.3 percent.
    return static_cast<float>(done(MissionType::Normal, normal) + done(MissionType::Special, specials)) /
           static_cast<float>(total) * 100.0f;
}

void UI_UserInfoMenu::Describe(engine::FieldSet<UI_UserInfoMenu>& f) {
    f.Field("Text_NickName", &UI_UserInfoMenu::Text_NickName)
        .Field("Text_Lv", &UI_UserInfoMenu::Text_Lv)
        .Field("uiTopMenu", &UI_UserInfoMenu::uiTopMenu)
        .Field("ui_UserInfoMenu_PlayData", &UI_UserInfoMenu::ui_UserInfoMenu_PlayData);
}

void UI_UserInfoMenu::Awake() {
    // SetView is reached through this event alone within the class, so without a UIPopUpVisible on
    // the same object the texts are not filled.
    if (auto* visible = GetComponent<UIPopUpVisible>()) {
        visible->ShowCallback.AddListener([this] { ShowCallback(); });
        visible->HideCallback.AddListener([this] { HideCallback(); });
    }
    titleui::BindClick(GetTransform(), "Panel/Button_SetNickName", [this] { Click_Button_SetNickName(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Setting", [this] { Click_Button_Setting(); });
    titleui::BindClick(GetTransform(), "Panel/Button_Close", [this] { Click_Hide(); });
}

void UI_UserInfoMenu::SetView() {
    MainCore* core = Core();
    // Without a store the level text keeps what it had, whereas the nickname below is blanked when
    // it can't be read.
    if (engine::Text* t = Text_Lv.Get(); t && Progress()) t->SetText(std::to_string(Progress()->GetUserLevel()));
    if (engine::Text* t = Text_NickName.Get())
        t->SetText(core && core->instantDeviceID ? core->instantDeviceID->GetNickName() : std::string());
    // The block has no show hook of its own; its numbers are refreshed from here.
    if (UI_UserInfoMenu_PlayData* data = ui_UserInfoMenu_PlayData.Get()) data->Init();
}

void UI_UserInfoMenu::Click_Button_SetNickName() {
    GameUtils::Log("UI_UserInfoMenu / Click_Button_SetNickName ()");
    screenhelpers::Show("UI_PopUp_NickNameChange");
}

void UI_UserInfoMenu::Click_Button_Setting() { screenhelpers::Show("UI_SettingMenu"); }

void UI_UserInfoMenu::Click_Hide() { screenhelpers::Hide("UI_UserInfoMenu"); }
