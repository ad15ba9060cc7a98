/*
 * Turns the mission's effective weapon record, whose stats are text, into numbers and deals them
 * out to the sibling controllers, skipping those that are absent. Once the stats are in place,
 * SetPowers sets up the shoot action, logs the armed weapon and tells the listeners of
 * OnGameReadyComplete. SetPowersForce overwrites the mission's record and then takes the same
 * path.
 */
#include "player/PlayerPowerSetting.h"

#include <cstdio>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/DataWeapon.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/data/Decimal.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "player/Player.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerMission.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "player/PlayerZoomControoller.h"
#include "player/ZoomUI.h"

ENGINE_REGISTER_COMPONENT(PlayerPowerSetting)

void PlayerPowerSetting::Describe(engine::FieldSet<PlayerPowerSetting>& f) {
    f.Field("player", &PlayerPowerSetting::player);
}

namespace {
// A stat text of the record; a text that is no number counts as 0 and says so.
engine::Decimal Stat(const std::string& text, const char* name) {
    auto d = engine::Decimal::Parse(text);
    if (!d) {
        engine::Log::Warn(std::string("PlayerPowerSetting: weapon stat ") + name + " '" + text +
                          "' is not a number");
        return engine::Decimal();
    }
    return *d;
}
// Two failures end as 0: text that is no number, which Stat warns about, and a number that yields
// no 32-bit integer, which passes without a warning.
int32_t Whole(const std::string& text, const char* name) { return Stat(text, name).ToInt32().value_or(0); }
}  // namespace

void PlayerPowerSetting::SetPowers() {
    Player* hub = hub_;
    const DataWeapon* w = PlayerMission::SumWeaponData();
    if (!hub || !w) {
        engine::Log::Error("PlayerPowerSetting: no rig or no effective weapon record; the rig stays unarmed");
        return;
    }

    PlayerShootController* shoot = shoot_;
    if (shoot) shoot->currentGunDamage = Whole(w->normal_attack, "normal_attack");

    if (PlayerGunRangeController* range = range_) {
        // The weapon's own range limits shots only in stages with a distance challenge. Elsewhere
        // its stat is not even parsed here and a flat 1000000 units applies.
        if (!PlayerMission::HasDistanceChallenge()) {
            range->currentGunRange = 1000000.0f;
        } else {
            range->currentGunRange = Stat(w->normal_range, "normal_range").ToFloat();
            GameUtils::Log("player currentGunRange : " + std::to_string(range->currentGunRange));
        }
    }

    const float shake = Stat(w->aim_shakeStrength, "aim_shakeStrength").ToFloat();
    const float stability = Stat(w->normal_stability, "normal_stability").ToFloat();
    PlayerRotationController* look = look_;
    if (look) {
        // A shake of 5 with a stability of 0.4 gives 5 / 10 * (1 - 0.4) = 0.3. A stability above 1
        // turns a positive shake negative, which the next line cuts to 0.
        look->breathHolderVal = shake / 10.0f * (1.0f - stability);
        if (look->breathHolderVal < 0.0f) look->breathHolderVal = 0.0f;
    }

    const int32_t maxZoom = Whole(w->normal_maxZoom, "normal_maxZoom");
    if (PlayerZoomControoller* zoom = zoom_; zoom && zoom->zoomUI) {
        zoom->zoomUI->MaxZoom = maxZoom;
        zoom->zoomUI->Init();
    }

    const int32_t clip = Whole(w->normal_clipSize, "normal_clipSize");
    if (PlayerBulletController* bullets = bullets_) {
        // Count and maximum are set together, so arming always starts with a full clip, also when
        // SetPowersForce arms the rig again. Both are written before the display is refreshed.
        bullets->CurrentBulletCount = bullets->MaxBulletCount = clip;
        bullets->SetUIView();
    }

    const float reload = Stat(w->normal_reloadTime, "normal_reloadTime").ToFloat();
    if (reload_) reload_->reloadTime = reload;

    if (PlayerCameraController* cams = cameras_; cams && cams->FPSCamera)
        cams->FPSCamera->SetActive(false);

    if (look) {
        look->breathVal = shake;
        look->stability = stability;
    }

    if (shoot) shoot->SetShootAction();

    MainCore* core = MainCore::Instance();
    // The key is the player's selected weapon, with the record's id as the fallback. After
    // SetPowersForce the key and the id in the event can differ, because the selection itself is
    // not changed.
    const std::string key =
        core && core->userSecureDataManager ? core->userSecureDataManager->GetSelectedWeapon() : w->id;
    char line[192];
    // A line longer than 191 characters is cut and still terminated. The range printed here is the
    // record's text, while the event below carries the range in use, which is 1000000 without a
    // distance challenge.
    std::snprintf(line, sizeof line,
                  "weapon armed %s: damage %d, range %s, stability %s, zoom %dx, clip %d, reload %ss", key.c_str(),
                  shoot ? shoot->currentGunDamage : 0, w->normal_range.c_str(), w->normal_stability.c_str(), maxZoom,
                  clip, w->normal_reloadTime.c_str());
    engine::EventLog::Emit(
        "weapon_armed",
        {{"weapon", key},
         {"id", w->id},
         {"weaponType", w->weaponType},
         {"damage", shoot ? shoot->currentGunDamage : 0},
         {"range", range_ ? range_->currentGunRange : 0.0f},
         {"maxZoom", maxZoom},
         {"clipSize", clip},
         {"reloadTime", reload},
         {"stability", stability},
         {"aimShake", shake},
         {"silencer", hub->haveSilencer}},
        line);

    if (hub->OnGameReadyComplete.ListenerCount() > 0) hub->OnGameReadyComplete.Invoke();
}

void PlayerPowerSetting::SetPowersForce(const DataWeapon& weapon) {
    // Copies into the mission's own record, so later readers such as SetGunFeature see the forced
    // weapon too. Without a record to overwrite, the rig is not armed at all.
    if (DataWeapon* w = PlayerMission::SumWeaponData()) {
        *w = weapon;
    } else {
        engine::Log::Error("PlayerPowerSetting: no mission record to take the forced weapon");
        return;
    }
    SetPowers();
}
