/*
 * Arms the player's rig for a mission. GetDatas looks up the selected weapon's stats, writes them
 * into the rig's controllers, then attaches the kill rule for the mission type and binds the shoot
 * callbacks to it. SetGun fetches the weapon model through the content manager and hands it over
 * when the download completes, and SetSound starts the ambience and the gun sounds. They reach the
 * rig through Mission_X::Instance(), so the mission and its player must exist before these calls
 * can have their full effect.
 */
#include "mission/GamePlayDataManager.h"

#include "actors/Actor.h"
#include "actors/PersonManager.h"
#include "content/GameAssetBundleManager.h"
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "core/sound/GameSoundManager.h"
#include "engine/log/EventLog.h"
#include "engine/graph/GraphOperations.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/LaunchSeed.h"
#include "engine/time/Timers.h"
#include "mission/KillRule.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"

ENGINE_REGISTER_COMPONENT(GamePlayDataManager)
ENGINE_GRAPH_OPERATION(GamePlayDataManager, "CalcWeaponData", &GamePlayDataManager::CalcWeaponData)

namespace {

UserSecureDataManager* Progress() {
    MainCore* core = MainCore::Instance();
    return core ? core->userSecureDataManager : nullptr;
}

GameAssetBundleManager* Content() {
    MainCore* core = MainCore::Instance();
    return core ? core->gameAssetBundleManager : nullptr;
}

float ParseFloat(const std::string& text, float fallback) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        // The whole text has to be a number: "0.35" gives 0.35, but "0.35s" stops after four of
        // five characters and gives the fallback. An empty text makes stof throw and ends there
        // too.
        return used == text.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

int32_t ParseInt(const std::string& text, int32_t fallback) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used);
        // "1.5" is refused as well, since stol stops at the point.
        return used == text.size() ? static_cast<int32_t>(v) : fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace

// The names are component names that SetSceneFeature looks up in the registry, so they must match
// the registered ones exactly. An empty string means that no rule is attached and the shoot
// callbacks stay as they are.
std::string GamePlayDataManager::KillRuleFor(GameDefine::MissionType missionType) {
    switch (missionType) {
        case GameDefine::MissionType::Normal:
        case GameDefine::MissionType::Special:
        case GameDefine::MissionType::Wanted:
            return "KillmodeManager";
        case GameDefine::MissionType::PrisonEscape:
        case GameDefine::MissionType::MultiKill:
            return "KillGroupModeManager";
        default:
            return std::string();
    }
}

void GamePlayDataManager::GetDatas() {
    UserSecureDataManager* progress = Progress();
    const std::string weaponKey = progress ? progress->GetSelectedWeapon() : std::string();
    sumWeaponData = GameUtils::CalcWeaponData(weaponKey);
    if (!sumWeaponData) engine::Log::Error("GamePlayDataManager: no weapon stats for '" + weaponKey + "'");

    // True from ApplyToRig proves that the mission and its player exist, which is why both are
    // used below without a check.
    if (sumWeaponData && ApplyToRig(*sumWeaponData)) {
        const DataWeapon& w = *sumWeaponData;
        Mission_X* mission = Mission_X::Instance();
        if (PlayerGunSelectController* gunSelect = mission->player->playerGunSelectController)
            gunSelect->SetGunFeature();
        engine::EventLog::Emit("weapon_stats",
                               {{"weapon", weaponKey},
                                {"attack", w.normal_attack},
                                {"range", w.normal_range},
                                {"stability", w.normal_stability},
                                {"maxZoom", w.normal_maxZoom},
                                {"clipSize", w.normal_clipSize},
                                {"reloadTime", w.normal_reloadTime}},
                               // The rig's "weapon armed" line that follows says it for the player.
                               "");
    }
    // Runs without weapon stats too, so the citizen flag and the kill rule do not depend on them.
    SetSceneFeature();
}

// Arms the rig with any weapon key, not just the selected one, and loads the parts entry: key "X"
// reads "X_Parts". sumWeaponData keeps what GetDatas stored, and stats that are not found come
// back empty without a log line here.
std::optional<DataWeapon> GamePlayDataManager::CalcWeaponData(const std::string& weaponKey) {
    std::optional<DataWeapon> sum = GameUtils::CalcWeaponData(weaponKey);
    MainCore* core = MainCore::Instance();
    if (core && core->balanceDataManager_v2)
        weaponPartsData = core->balanceDataManager_v2->GetWeaponPartsData(weaponKey + "_Parts");
    if (sum) ApplyToRig(*sum);
    return sum;
}

// False means there is no player to arm. A missing controller is just skipped and still counts as
// success.
bool GamePlayDataManager::ApplyToRig(const DataWeapon& w) {
    Mission_X* mission = Mission_X::Instance();
    Player* player = mission ? mission->player.Get() : nullptr;
    if (!player) {
        engine::Log::Error("GamePlayDataManager: the mission has no rig to arm");
        return false;
    }
    if (PlayerShootController* shoot = player->playerShootController) {
        // A text that does not parse keeps the rig's own value rather than a zero.
        shoot->shootDelay = ParseFloat(w.shoot_delay, shoot->shootDelay);
        shoot->oneShotQuantity = ParseInt(w.one_shotQuantity, shoot->oneShotQuantity);
        shoot->bulletSpreadAngle = ParseFloat(w.bullet_spreadAngle, shoot->bulletSpreadAngle);
        shoot->ShakeScopeAim_Time = ParseFloat(w.shoot_shakeTime, shoot->ShakeScopeAim_Time);
        shoot->ShakeScopeAim_Strength = ParseFloat(w.shoot_shakeStrength, shoot->ShakeScopeAim_Strength);
        shoot->impactDetectionRange_Normal = ParseFloat(w.impactDetectionRange_Normal, shoot->impactDetectionRange_Normal);
        shoot->impactDetectionRange_Silencer =
            ParseFloat(w.impactDetectionRange_Silencer, shoot->impactDetectionRange_Silencer);
    }
    // Unlike the values above, a text that does not parse counts as 0 here, so it switches the
    // built-in scope off instead of keeping the old setting.
    if (PlayerGunSelectController* gunSelect = player->playerGunSelectController)
        gunSelect->builtInScope = ParseInt(w.builtInScope, 0) == 1;
    return true;
}

void GamePlayDataManager::SetSceneFeature() {
    Mission_X* mission = Mission_X::Instance();
    if (!mission) return;
    if (Orvane::PersonManager* persons = mission->personManager.Get()) {
        for (const auto& ref : persons->personList) {
            Actor* actor = ref.Get();
            if (actor && actor->actorID == GameDefine::ActorID::Citizen) {
                // Set to true here and not cleared when no citizen is found; one living reference
                // with that ID is enough.
                haveCitizen = true;
                break;
            }
        }
    }

    const std::string ruleName = KillRuleFor(mission->missionType);
    if (ruleName.empty()) return;
    // Asked before adding, so that a rule which is not registered leaves a warning and the
    // callbacks unbound.
    if (!engine::ComponentRegistry::Find(ruleName)) {
        engine::Log::Warn("GamePlayDataManager: kill rule " + ruleName + " is not available; shots hit nothing");
        return;
    }
    engine::Component* component = GetGameObject()->AddComponent(ruleName);
    // The registry hands back a plain component; one that is not a KillRule cannot take hits and
    // is not bound.
    auto* rule = dynamic_cast<KillRule*>(component);
    if (!rule) return;
    // Initialised before the callbacks are set, so no hit reaches the rule before Init has run.
    rule->Init();
    Player* player = mission->player.Get();
    PlayerShootController* shoot = player ? player->playerShootController : nullptr;
    if (!shoot) return;
    // Bound through a weak reference: the rule goes with the scene, the rig may outlive it by a frame.
    engine::Ref<engine::Component> alive(component);
    // `rule` is a plain pointer to the same object that `alive` watches, so each callback must
    // test `alive` before using it. Both are captured by value because these locals end with the
    // method.
    shoot->ModeAction = [alive, rule](HitAction* hit) {
        if (alive) rule->CheckHitObject(hit);
    };
    shoot->ModeShotGunAction = [alive, rule](HitAction* hit) {
        if (alive) rule->CheckHitObject_ShotGun(hit);
    };
    shoot->ModePenetrationAction = [alive, rule](HitAction* hit) {
        if (alive) rule->CheckHitObject_Penetration(hit);
    };
    // This callback has to answer, and without a rule the answer is false.
    shoot->checkShotGunLastShot = [alive, rule](HitAction* hit) { return alive ? rule->CheckLastShot(hit) : false; };
}

void GamePlayDataManager::SetGun() {
    GameUtils::Log("SetGun()");
    // Drops a request still waiting for its frame, so calling twice in a row starts one download.
    gunTimer_.Dispose();
    gunTimer_ = engine::Timers::AfterFrames(1, [this] {
        // Both managers are looked up when the timer fires, so what counts is whether they exist a
        // frame after the call.
        GameAssetBundleManager* content = Content();
        UserSecureDataManager* progress = Progress();
        if (!content || !progress) {
            engine::Log::Error("GamePlayDataManager: no content manager to fetch the weapon");
            return;
        }
        // The content manager keeps this callback and may outlast the component, hence the weak
        // reference instead of `this`. It is set before the download starts, so a completion
        // reported during that call is not missed.
        content->OnDownloading_Weapon_ForInGame_Complete = [self = engine::Ref<GamePlayDataManager>(this)] {
            if (self) self->OnDownloading_Weapon_ForInGame_Complete();
        };
        content->DownloadStart_Weapon_ForInGame(progress->GetSelectedWeapon());
    });
}

void GamePlayDataManager::OnDownloading_Weapon_ForInGame_Complete() {
    GameUtils::Log("OnDownloading_Weapon_ForInGame_Complete()");
    GameAssetBundleManager* content = Content();
    UserSecureDataManager* progress = Progress();
    Mission_X* mission = Mission_X::Instance();
    Player* player = mission ? mission->player.Get() : nullptr;
    // The download may finish after the mission or its rig has gone; the model is then dropped
    // without a message.
    if (!content || !progress || !player || !player->playerGunSelectController) return;
    engine::GameObject* model = content->GetWeaponPrefab_ForGame(progress->GetSelectedWeapon());
    if (!model) {
        engine::Log::Error("GamePlayDataManager: the weapon bundle holds no model for " + progress->GetSelectedWeapon());
        return;
    }
    player->playerGunSelectController->SetGun(&model->GetTransform());
}

void GamePlayDataManager::SetSound() {
    GameUtils::Log("SetSound()");
    ambienceIndex = random_.Range(0, 4);
    MainCore* core = MainCore::Instance();
    if (core && core->gameSoundManager) core->gameSoundManager->Play_AMB_InGame_amb_x(ambienceIndex);
    Mission_X* mission = Mission_X::Instance();
    Player* player = mission ? mission->player.Get() : nullptr;
    // The ambience above needs no rig and plays anyway; only the fire and reload sounds depend on
    // the player.
    if (!player) return;
    if (player->playerShootController) player->playerShootController->SetFireSound();
    if (player->playerReloadController) player->playerReloadController->SetReloadSound();
}

// Has to run before SetSound, which draws the ambience from this generator.
void GamePlayDataManager::Awake() {
    // A new draw each mission: seeded from the clock of the scene's start.
    random_ = engine::Random(engine::LaunchSeed(0x6A3E9D47ull));
}

// The waiting timer callback holds a plain `this`, so it must not fire after the component is
// gone.
void GamePlayDataManager::OnDestroy() { gunTimer_.Dispose(); }
