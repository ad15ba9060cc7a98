// The rig bound to its mission by its loader, its gun-type features, its mounting and the stats it takes
// from the mission's effective weapon record, as the mission start-up calls them.
#include "core/data/DataMission.h"
#include "engine/animation/Animator.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/Layers.h"
#include "engine/ui/RectTransform.h"
#include "mission/ControlUI.h"
#include "mission/GamePlayDataManager.h"
#include "mission/MissionReward.h"
#include "mission/Mission_X.h"
#include "player/Button_Shoot.h"
#include "player/Gun.h"
#include "player/LimbSolver.h"
#include "player/NormalAim.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerMoveController.h"
#include "player/PlayerPowerSetting.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"
#include "player/Player_Loader.h"
#include "player/Scope.h"
#include "player/ZoomUI.h"
#include "tests/player/RigFixture.h"

namespace {
DataWeapon Weapon(const std::string& type) {
    DataWeapon w;
    w.id = "Key_SniperRifle_T0-0";
    w.weaponType = type;
    w.normal_attack = "37.9";
    w.normal_range = "350.5";
    w.normal_stability = "0.3";
    w.aim_shakeStrength = "20";
    w.normal_maxZoom = "10";
    w.normal_clipSize = "5";
    w.normal_reloadTime = "2.5";
    return w;
}
}  // namespace

// A mission scene as far as the rig meets it: the root, the set-up's record, the HUD's slider and
// buttons, the overlay's loader, and the firing spot with the rig placed under it.
class RigMissionTest : public RigFixture {
  protected:
    void SetUp() override {
        RigFixture::SetUp();
        // The base fixture has already made a rig. It is destroyed and a frame is run before the
        // scene is built, so that the tests do not meet two rigs.
        GameObject::Destroy(rigObject);  // placed again, under its firing spot
        Frames(1);

        auto* root = engine::GameObject::Create("Mission_00_Normal_000");
        root->SetTag("Mission_X");
        mission = root->AddComponent<Mission_X>();
        mission->SetEnabled(false);  // its start-up is the mission's test; here only the members matter
        setup = engine::GameObject::Create("GamePlayDataManager")->AddComponent<GamePlayDataManager>();
        mission->gamePlayDataManager = setup;
        reward = root->AddComponent<MissionReward>();
        reward->SetEnabled(false);
        mission->missionReward = reward;
        // This writes into reward, so it must come after the component is created. The first
        // column 0 is the default that tests may replace.
        SetCircumstance("0");
        hud = engine::GameObject::Create("ControlUI");
        mission->controlUI = hud->AddComponent<ControlUI>();

        auto* zoomUi = engine::GameObject::Create("ZoomUI", hud);
        zoomUi->AddComponent<engine::RectTransform>();
        auto* slider = zoomUi->AddComponent<ZoomUI>();
        // The knob's 40 lies between the guides at -150 and 150. The nested choice below picks the
        // slider field that receives each rect, by the object's name.
        for (auto [name, y] :
             {std::pair{"GuidePos_Down", -150.0f}, {"GuidePos_Up", 150.0f}, {"Knob", 40.0f}}) {
            auto* r = engine::GameObject::Create(name, zoomUi)->AddComponent<engine::RectTransform>();
            r->anchoredPosition = {0, y};
            (std::string(name) == "Knob"          ? slider->Button_Slider
             : std::string(name) == "GuidePos_Up" ? slider->GuidePos_Up
                                                  : slider->GuidePos_Down) = r;
        }
        auto* shootGo = engine::GameObject::Create("Button_Shoot", hud);
        shoot = shootGo->AddComponent<Button_Shoot>();
        // There are nine icons of each kind, more than the five rounds of the test weapon, so a
        // count of five lit icons shows that the clip size was used and not the whole row.
        for (int i = 0; i < 9; ++i) {
            shoot->BulletIcon_Enable.push_back(engine::GameObject::Create("On" + std::to_string(i), shootGo));
            shoot->BulletIcon_Disable.push_back(
                engine::GameObject::Create("Off" + std::to_string(i), shootGo));
        }
        reloadButton = engine::GameObject::Create("Button_Reload", hud);

        // The overlay is in the scene before the loader runs, because the loader's binding is
        // expected to find it there.
        auto* aimLoader = engine::GameObject::Create("ScopeAim_Loader");
        ASSERT_NE(engine::Resources::Instantiate("InGame/ScopeAim", &aimLoader->GetTransform()), nullptr);

        // The chain is carrier, PlayerPath, loader, rig. The agent and the mover sit two levels
        // above the loader, and the move controller is expected to end up with exactly these two.
        carrier = engine::GameObject::Create("Carrier");
        carrier->AddComponent<engine::NavMeshAgent>();
        carrier->AddComponent<engine::NavPathMover>();
        auto* spotParent = engine::GameObject::Create("PlayerPath", carrier);
        auto* spot = engine::GameObject::Create("Player_Loader", spotParent);
        loader = spot->AddComponent<Player_Loader>();
        // The start rotation and the limits differ from zero and from each other, so a value that
        // was not passed on, or was passed to the wrong field, shows up in the checks.
        loader->playerStartRotation = {15, -3};
        loader->playerRotationController_MinimumX = -60;
        loader->playerRotationController_MaximumX = 60;
        loader->playerRotationController_MinimumY = -20;
        loader->playerRotationController_MaximumY = 20;
        loader->playerBulletController_BulletCameraPosEnding = {0, 0.5f, -2};
        // The rig is created under the loader's own transform, and the pointers rig and rigObject
        // now replace the ones from the base fixture.
        rigObject = engine::Resources::Instantiate("InGame/Player", &spot->GetTransform());
        ASSERT_NE(rigObject, nullptr);
        rig = rigObject->GetComponent<Player>();
        // One frame lets the new components start before a test calls the loader.
        Frames(1);
    }

    // Replaces the whole mission record with one that has a single row, whose first column is the
    // given text and whose second is 0. Call it before the rig takes its stats, since the
    // effective range depends on it.
    void SetCircumstance(const std::string& first) {
        DataMission m;
        m.Circumstances = std::vector<std::vector<std::string>>{{first, "0"}};
        reward->dataMission = m;
    }

    // These pointers are plain views of objects owned by the scene, filled in SetUp for each test.
    Mission_X* mission = nullptr;
    GamePlayDataManager* setup = nullptr;
    MissionReward* reward = nullptr;
    engine::GameObject* hud = nullptr;
    Button_Shoot* shoot = nullptr;
    engine::GameObject* reloadButton = nullptr;
    engine::GameObject* carrier = nullptr;
    Player_Loader* loader = nullptr;
    using GameObject = engine::GameObject;
};

TEST_F(RigMissionTest, LoaderBindsTheRigToItsMission) {
    // The move type is set before the loader completes, because the loader decides by it whether
    // to wire the move controller. The next test leaves it at None and gets an uninitialised
    // controller.
    loader->playerMoveType = GameDefine::PlayerMoveType::Move;
    loader->OnLoadItemCompleted();
    EXPECT_EQ(mission->player.Get(), rig);
    ZoomUI* slider = engine::GameObject::Find("ZoomUI")->GetComponent<ZoomUI>();
    EXPECT_EQ(rig->playerZoomControoller->zoomUI.Get(), slider);
    EXPECT_EQ(rig->playerBulletController->button_Shoot.Get(), shoot);
    EXPECT_EQ(rig->playerReloadController->Button_Reload.Get(), reloadButton);
    ASSERT_TRUE(rig->playerZoomControoller->ScopeAim);
    ASSERT_TRUE(rig->playerZoomControoller->NormalAim);
    // Both aim objects are bound but left inactive: loading the rig must not show a sight.
    EXPECT_FALSE(rig->playerZoomControoller->ScopeAim->ActiveSelf());
    EXPECT_FALSE(rig->playerZoomControoller->NormalAim->ActiveSelf());
    // The loader's single ending position arrives as the first entry of the list that the bullet
    // controller keeps.
    EXPECT_EQ(rig->playerBulletController->bulletCameraPos_Ending[0], glm::vec3(0, 0.5f, -2));

    PlayerRotationController* look = rig->playerRotationController;
    EXPECT_TRUE(look->Enabled());
    EXPECT_FLOAT_EQ(look->minimumX, -60);
    EXPECT_FLOAT_EQ(look->maximumY, 20);
    EXPECT_TRUE(rig->playerMoveController->initialised);
    ASSERT_NE(carrier->GetComponent<engine::NavPathMover>(), nullptr);
    EXPECT_EQ(rig->playerMoveController->currentNavMove.Get(), carrier->GetComponent<engine::NavPathMover>());
    EXPECT_EQ(rig->playerMoveController->navMeshAgent.Get(), carrier->GetComponent<engine::NavMeshAgent>());

    // The start rotation waits for the scope; an action already there is kept.
    ASSERT_EQ(rig->playerZoomControoller->OnSetZoomPos_Complete.size(), 1u);
    // SetZoomPos runs the queued action, and that action sets the view to the loader's start
    // rotation.
    rig->playerZoomControoller->SetZoomPos();
    Frames(1);
    EXPECT_FLOAT_EQ(look->rotationX, 15);
    EXPECT_FLOAT_EQ(look->rotationY, -3);
}

// With an action already queued, the loader does not add its own. The earlier action runs once and
// the start rotation of 15 is never applied, so rotationX stays 0.
TEST_F(RigMissionTest, LoaderKeepsAnEarlierScopeActionAndAStillRig) {
    int earlier = 0;
    rig->playerZoomControoller->OnSetZoomPos_Complete.push_back([&] { ++earlier; });
    loader->OnLoadItemCompleted();  // playerMoveType None
    EXPECT_FALSE(rig->playerMoveController->initialised);
    rig->playerZoomControoller->SetZoomPos();
    EXPECT_EQ(earlier, 1);
    EXPECT_FLOAT_EQ(rig->playerRotationController->rotationX, 0);
}

TEST_F(RigMissionTest, TheRigTakesTheEffectiveStats) {
    struct Case {
        const char* circumstance;
        const char* stability;
        float range;
        float breathGain;
    };
    // A first column of 0 gives a range of one million whatever the record says, while 2 lets the
    // record's 350.5 through. A stability of 0.3 gives a breath gain of 1.4, and 1.2 gives 0, not
    // a negative gain.
    for (const Case& c : {Case{"0", "0.3", 1000000.0f, 1.4f}, Case{"2", "1.2", 350.5f, 0.0f}}) {
        SCOPED_TRACE(c.circumstance);
        SetCircumstance(c.circumstance);
        // The record must be complete before OnPlayerAssetLoadComplete, which is the call that
        // reads it. Changing the stability afterwards would leave the old gain in place.
        setup->sumWeaponData = Weapon("1");
        setup->sumWeaponData->normal_stability = c.stability;
        loader->OnLoadItemCompleted();
        // Cleared in each pass, so that the count of one below refers to this arming and not to
        // the previous case.
        engine::EventLog::Clear();
        rig->OnPlayerAssetLoadComplete();

        // The fraction is cut off, not rounded: 37.9 gives 37.
        EXPECT_EQ(rig->playerShootController->currentGunDamage, 37);
        EXPECT_FLOAT_EQ(rig->playerGunRangeController->currentGunRange, c.range);
        EXPECT_NEAR(rig->playerRotationController->breathHolderVal, c.breathGain, 1e-5f);
        EXPECT_FLOAT_EQ(rig->playerRotationController->breathVal, 20);
        EXPECT_EQ(rig->playerZoomControoller->zoomUI->MaxZoom, 10);
        // The rig starts with a full magazine, so the current count equals the clip size of 5.
        EXPECT_EQ(rig->playerBulletController->CurrentBulletCount, 5);
        EXPECT_EQ(rig->playerBulletController->MaxBulletCount, 5);
        EXPECT_FLOAT_EQ(rig->playerReloadController->reloadTime, 2.5f);
        EXPECT_FALSE(rig->playerCameraController->FPSCamera->ActiveSelf());
        // The ray test hook has to be set by now, since the shoot controller tests its shots
        // through it.
        EXPECT_TRUE(static_cast<bool>(rig->playerShootController->RaycastAll));
        EXPECT_TRUE(rig->isGameReadyComplete);

        int loaded = 0;
        for (auto& icon : shoot->BulletIcon_Enable) loaded += icon->ActiveSelf();
        EXPECT_EQ(loaded, 5);                      // the fire button shows five bullets
        EXPECT_FALSE(reloadButton->ActiveSelf());  // a full magazine needs no reload button

        // Exactly one event is expected per arming, and it carries the parsed numbers, 37 and 5,
        // not the record's text.
        const auto armed = engine::EventLog::Find("weapon_armed");
        ASSERT_EQ(armed.size(), 1u);
        EXPECT_EQ(armed[0].fields["weapon"], "Key_SniperRifle_T0-0");
        EXPECT_EQ(armed[0].fields["damage"], 37);
        EXPECT_EQ(armed[0].fields["clipSize"], 5);
    }
}

// SetUp leaves sumWeaponData unset, so the load call finds no record. It must then neither mark
// the rig ready nor log an arming.
TEST_F(RigMissionTest, WithoutARecordTheRigStaysUnarmed) {
    loader->OnLoadItemCompleted();
    rig->OnPlayerAssetLoadComplete();
    EXPECT_FALSE(rig->isGameReadyComplete);
    EXPECT_TRUE(engine::EventLog::Find("weapon_armed").empty());
}

TEST_F(RigMissionTest, ForcedRecordReplacesTheMissionsForEveryLaterReader) {
    setup->sumWeaponData = Weapon("1");
    loader->OnLoadItemCompleted();
    DataWeapon capped = Weapon("1");
    capped.normal_attack = "12";
    capped.normal_clipSize = "3";
    // The forced record is applied to the rig and also written over the mission's own. That is why
    // the clip size is read back from setup, where later readers take it.
    rig->playerPowerSetting->SetPowersForce(capped);
    // Both numbers differ from the first record, 12 against 37 and 3 against 5, so a rig still
    // using the old record would fail.
    EXPECT_EQ(rig->playerShootController->currentGunDamage, 12);
    EXPECT_EQ(setup->sumWeaponData->normal_clipSize, "3");
    EXPECT_EQ(rig->playerBulletController->MaxBulletCount, 3);
}

// The loader runs once and the record's type changes for each row, so the rows also show that one
// gun type can follow another on the same rig. Type 7 matches no gun and leaves weaponType at
// None.
TEST_F(RigMissionTest, GunTypeTable) {
    struct Case {
        const char* type;
        const char* armState;
        GameDefine::GunType gunType;
        const char* particle;
        const char* fire;
        const char* shell;
    };
    const Case cases[] = {
        {"1", "Idle", GameDefine::GunType::SniperRifle, "VFX_Impact000", "SniperFire", "VFX_BulletShells000"},
        {"2", "Idle", GameDefine::GunType::AssaultRifle, "VFX_Impact100", "AssaultFire",
         "VFX_BulletShells100"},
        {"3", "Idle", GameDefine::GunType::ShotGun, "VFX_Impact200", "ShotgunFire", "VFX_BulletShells200"},
        {"4", "Pistol Idle", GameDefine::GunType::Pistol, "VFX_Impact300", "PistolFire",
         "VFX_BulletShells300"},
        {"7", "", GameDefine::GunType::None, "", "", ""},
    };
    loader->OnLoadItemCompleted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setup->sumWeaponData = Weapon(c.type);
        // Everything SetGunFeature may write is reset first. Without this the row for type 7 would
        // see the pistol's values, because it runs right after it.
        rig->playerShootController->weaponType = GameDefine::GunType::None;
        // Every row asks for six pellets, so the shotgun's six and the others' zero come from the
        // gun type and not from the quantity.
        rig->playerShootController->oneShotQuantity = 6;
        rig->playerDecalController->particle.clear();
        rig->playerBulletController->FireEffect.clear();
        rig->playerBulletController->ShellEffect.clear();
        rig->playerBulletController->spawnedPellets = 0;
        // The history is emptied so that StatesEntered reports what this call played and nothing
        // from the row before.
        rig->PlayerArm_Anim->ClearHistory();
        // The pistol switches this object off, so it is switched on again before each row.
        rig->l_Shoulder->GetGameObject()->SetActive(true);

        rig->playerGunSelectController->SetGunFeature();
        EXPECT_EQ(rig->playerShootController->weaponType, c.gunType);
        EXPECT_EQ(rig->playerDecalController->particle, c.particle);
        EXPECT_EQ(rig->playerBulletController->FireEffect, c.fire);
        EXPECT_EQ(rig->playerBulletController->ShellEffect, c.shell);
        const auto played = rig->PlayerArm_Anim->StatesEntered();
        if (*c.armState) {
            ASSERT_FALSE(played.empty());
            // The last state entered is compared, which allows other states to be passed on the
            // way to it.
            EXPECT_EQ(played.back(), c.armState);
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(rig->playerBulletController->spawnedPellets,
                  c.gunType == GameDefine::GunType::ShotGun ? 6 : 0);
        // The pistol is the one type that turns the shoulder solver off; for type 7 it stays on,
        // as SetGunFeature changes nothing there.
        EXPECT_EQ(rig->l_Shoulder->GetGameObject()->ActiveSelf(), c.gunType != GameDefine::GunType::Pistol);
        if (c.gunType == GameDefine::GunType::Pistol) {
            EXPECT_EQ(rig->playerBulletController->bulletCameraPos_Start, glm::vec3(0.1f, 0.01f, -0.6f));
        }

        // Both actions are emptied first, so a bound action after the two calls must come from
        // them. They go by the gun type set above, so they have to follow SetGunFeature, and type
        // 7 binds neither.
        rig->playerShootController->FireSoundAction = nullptr;
        rig->playerReloadController->ReloadSoundAction = nullptr;
        rig->playerShootController->SetFireSound();
        rig->playerReloadController->SetReloadSound();
        EXPECT_EQ(static_cast<bool>(rig->playerShootController->FireSoundAction),
                  c.gunType != GameDefine::GunType::None);
        EXPECT_EQ(static_cast<bool>(rig->playerReloadController->ReloadSoundAction),
                  c.gunType != GameDefine::GunType::None);
    }
}

TEST_F(RigMissionTest, SilencedRifleBindsTheSilencedFireSound) {
    setup->sumWeaponData = Weapon("1");
    loader->OnLoadItemCompleted();
    // The gun type has to be set before the sound is chosen, as SetFireSound picks by it.
    rig->playerGunSelectController->SetGunFeature();
    // The plain sound comes first and the silenced one second, so the second pass also shows that
    // binding again replaces the earlier choice. The flag has to be set before SetFireSound runs.
    for (bool silencer : {false, true}) {
        rig->haveSilencer = silencer;
        rig->playerShootController->SetFireSound();
        rig->playerShootController->PlayFireSound();
        const auto names = sound->Audio().PlayedNames();
        ASSERT_FALSE(names.empty());
        // The newest name is compared, so sounds played earlier do not matter.
        EXPECT_EQ(names.back(), silencer ? "SoundEffect_InGame_Fire_SniperRifle_Silencer"
                                         : "SoundEffect_InGame_Fire_SniperRifle");
    }
}

TEST_F(RigMissionTest, WeaponModelMountsUnderTheGunAnchor) {
    setup->sumWeaponData = Weapon("1");
    loader->OnLoadItemCompleted();
    auto* model = engine::GameObject::Create("SniperRifle_T0-0");
    // The model starts away from the origin, so the local position of zero checked later proves
    // that mounting resets it and does not keep the old place.
    model->GetTransform().SetPosition({5, 5, 5});
    auto* gun = model->AddComponent<Sniper::Gun>();
    // The gun gets a left hand point and a fire point but no bullet point, which makes the bullet
    // controller fall back to the model's root.
    gun->LeftHandPos = &engine::GameObject::Create("LeftHandPos", model)->GetTransform();
    gun->FirePos = &engine::GameObject::Create("FirePos", model)->GetTransform();

    rig->playerGunSelectController->SetGun(&model->GetTransform());
    engine::Transform* gunPos = rig->playerGunSelectController->gunPos.Get();
    EXPECT_EQ(model->GetTransform().Parent(), gunPos);
    EXPECT_EQ(model->GetTransform().LocalPosition(), glm::vec3(0));
    // Mounting also moves the model to the gun layer; a model made in code does not start there by
    // itself.
    EXPECT_EQ(model->Layer(), engine::Layers::NameToLayer("Gun"));
    EXPECT_EQ(rig->playerBulletController->FirePos.Get(), gun->FirePos.Get());
    EXPECT_EQ(rig->playerBulletController->BulletPos.Get(),
              &model->GetTransform());  // no anchor: the model's root
    // The arm solver follows the new gun's grip point, so each mounted model decides where the
    // left hand goes.
    EXPECT_EQ(rig->l_Shoulder->target.Get(), gun->LeftHandPos.Get());
}

TEST_F(RigMissionTest, ScopePositionBringsTheEyepieceToTheGuidePoint) {
    loader->OnLoadItemCompleted();
    auto* model = engine::GameObject::Create("Model");
    auto* gun = model->AddComponent<Sniper::Gun>();
    auto* scopeGo = engine::GameObject::Create("Scope_000", model);
    auto* scope = scopeGo->AddComponent<Scope>();
    auto* scopeRoot = engine::GameObject::Create("ScopeRoot", scopeGo);
    scope->ScopeRoot = &scopeRoot->GetTransform();
    // The eyepiece is offset on all three axes with different values, so a swapped axis or sign
    // would give a wrong arm position.
    engine::GameObject::Create("Eyepiece", scopeRoot)->GetTransform().SetPosition({0.1f, -0.2f, 0.4f});
    gun->scope = scope;
    // The gun is assigned directly and not through SetGun, so mounting does not move the model and
    // the eyepiece stays at the position set above.
    rig->playerGunSelectController->gun = gun;

    PlayerZoomControoller* zoom = rig->playerZoomControoller;
    // The guide point is read before SetZoomPos, so the expected value rests on the position from
    // before the call.
    const glm::vec3 guide = zoom->scopeGuidePos->Position();
    zoom->SetZoomPos();
    // The arm moves by the gap between the guide point and the eyepiece. With a guide at the
    // origin, for example, the shift would be (-0.1, 0.2, -0.4), which lands the eyepiece on the
    // guide.
    const glm::vec3 expected = zoom->PlayerArmNormalPos + (guide - glm::vec3(0.1f, -0.2f, 0.4f));
    EXPECT_NEAR(glm::length(zoom->PlayerArmZoomPos - expected), 0, 1e-5f);
    // The queue is emptied after it has run, so a later change of scope does not turn the view
    // back to the start rotation.
    EXPECT_TRUE(zoom->OnSetZoomPos_Complete.empty());
    EXPECT_FLOAT_EQ(rig->playerRotationController->rotationX, 15);
}

TEST_F(RigMissionTest, LookHoldsStillAfterTheLastShotWhileTheHudIsHidden) {
    loader->OnLoadItemCompleted();
    // With no breath gain the drag alone should change the angle, which the tight tolerance below
    // relies on.
    rig->playerRotationController->breathHolderVal = 0;
    Frames(1);
    hud->SetActive(false);
    // The view starts at 0, because SetZoomPos has not run here, and this drag turns it to 2.5.
    Drag(30, 0, 3);
    EXPECT_NEAR(rig->playerRotationController->rotationX, 2.5f, 1e-3f);  // HUD hidden before the last shot
    // The look stops when both hold: the last shot is fired and the HUD is hidden. The same drag
    // as before now leaves the angle at 2.5.
    rig->playerShootController->LastShot = true;
    Drag(30, 0, 3);
    EXPECT_NEAR(rig->playerRotationController->rotationX, 2.5f, 1e-3f);
    hud->SetActive(true);
    Frames(1);  // the input gathered meanwhile turns the view now
    EXPECT_GT(rig->playerRotationController->rotationX, 2.5f);
}

TEST_F(RigMissionTest, TheReadyHandlerRunsOnceAfterTheRigIsSwitchedOffAndOn) {
    // Enabling adds the listener and disabling removes it. Were either side missing, three rounds
    // would leave a count other than one.
    for (int i = 0; i < 3; ++i) {
        rig->SetEnabled(false);
        rig->SetEnabled(true);
    }
    EXPECT_EQ(rig->OnGameReadyComplete.ListenerCount(), 1u);
    rig->OnGameReadyComplete.Invoke();
    EXPECT_TRUE(rig->isGameReadyComplete);

    // The flag is cleared by hand, since it is still set from the first call and would hide
    // whether the handler ran again.
    rig->isGameReadyComplete = false;
    rig->SetEnabled(false);
    EXPECT_EQ(rig->OnGameReadyComplete.ListenerCount(), 0u) << "a disabled rig does not listen";
    rig->OnGameReadyComplete.Invoke();
    EXPECT_FALSE(rig->isGameReadyComplete);
}
