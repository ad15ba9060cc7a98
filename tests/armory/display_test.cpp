// The lobby's 3D weapon display: models and parts mounted through the content front end, the turn, the
// camera flight to a part and the drag with one finger.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "armory/ArmoryNotices.h"
#include "armory/GunParts.h"
#include "armory/Weapon3DManager.h"
#include "core/MainMenu.h"
#include "engine/input/Touch.h"
#include "engine/object/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI3DModelView.h"
#include "content/GameAssetBundleManager.h"
#include "player/Gun.h"
#include "tests/armory/ArmoryFixture.h"

namespace {

// Drives the lobby's weapon display through real frames and checks what ends up mounted, turned or
// lit. SetUp fetches the display from the main menu singleton; the tests of the turning weapon,
// the camera and the part flash then call Shown, which requests a weapon and steps frames until
// the "weapon_shown" event arrives. From there they act on the display's own transforms and
// advance time with Frames, so frame counts stand for seconds. The last two tests leave that
// display alone and check the weapon-obtained screen and a separate model view, which load through
// the same fixture.
class Display : public ArmoryFixture {
protected:
    void SetUp() override {
        ArmoryFixture::SetUp();
        display = MainMenu::Instance()->weapon3DManager.Get();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // display without checking it again.
        ASSERT_NE(display, nullptr);
    }
    bool Shown(const std::string& key) {
        // Cleared before the request, not after: a weapon already loaded logs its event inside
        // SetGun3D, and an older event would end the wait at once.
        engine::EventLog::Clear();
        display->SetGun3D(key);
        return StepUntil([] { return !engine::EventLog::Find("weapon_shown").empty(); });
    }
    // The total rotation in degrees whatever the axis, so a result of 30 says how far the weapon
    // turned but not which way.
    float Angle(const glm::quat& q) { return glm::degrees(glm::angle(q)); }
    Weapon3DManager* display = nullptr;
};

}  // namespace

TEST_F(Display, TheWeaponComesWithItsEquippedPartsAndTheSameWeaponDownloadsNothingAgain) {
    ASSERT_TRUE(Shown("Key_SniperRifle_T0-1"));
    EXPECT_TRUE(display->weapon3D->ActiveSelf());
    ASSERT_TRUE(display->gun);
    EXPECT_EQ(display->gun->GetGameObject()->Name(), "UI_SniperRifle_T0-1");
    EXPECT_EQ(display->gun->GetTransform().LocalScale(), glm::vec3(7.0f));
    const auto shown = engine::EventLog::Find("weapon_shown").back().fields;
    EXPECT_EQ(shown["weapon"], "Key_SniperRifle_T0-1");
    // JSON arrays compare in order, so this also fixes the sequence in which the parts are
    // reported.
    EXPECT_EQ(shown["parts"], (nlohmann::json{"UI_Muzzle_000", "UI_Ammo_SniperRifle_000", "UI_Scope_000", "UI_Magazine_000"}));
    engine::Transform* scope = display->PartAnchor(GameDefine::PartsType::Scope);
    ASSERT_EQ(scope->ChildCount(), 1);
    EXPECT_EQ(scope->GetChild(0)->GetGameObject()->Name(), "UI_Scope_000");

    // Again: mounted at once, nothing fetched.
    engine::EventLog::Clear();
    // Kept only to compare addresses; it is not dereferenced after the next SetGun3D has replaced
    // the gun.
    const engine::Object* before = display->gun.Get();
    display->SetGun3D("Key_SniperRifle_T0-1");
    EXPECT_NE(display->gun.Get(), before);
    EXPECT_FALSE(engine::EventLog::Find("weapon_shown").empty());
    // Gives a download that was wrongly started time to show up in the log.
    Frames(10);
    EXPECT_TRUE(engine::EventLog::Find("bundle_downloaded").empty());

    // A completion for a weapon whose model is not in leaves the display as it is.
    display->SetGun3D_WeaponKey = "Key_SniperRifle_T2-2";
    before = display->gun.Get();
    // The key was set directly, so no request ran for it; calling the handler by hand plays a
    // completion that arrives without its model.
    display->OnDownloading_Weapon_ForUI_Complete();
    EXPECT_EQ(display->gun.Get(), before);
    ASSERT_TRUE(Shown("Key_SniperRifle_T2-2"));
    EXPECT_EQ(display->gun->GetGameObject()->Name(), "UI_SniperRifle_T2-2");
}

TEST_F(Display, TheCameraFliesToAPartOnlyOnceTheWeaponRests) {
    ASSERT_TRUE(Shown("Key_SniperRifle_T0-1"));
    engine::Transform* holder = display->gunRotation.Get();
    engine::Transform* camera = display->gunCamera.Get();
    const glm::vec3 origin = camera->Position();
    // Stops the running turn, which would otherwise change the angle set on the next line.
    display->gunRotTweenr.Kill();
    holder->SetLocalEulerAngles({0.0f, 37.0f, 0.0f});
    engine::Transform* point = display->PartCameraPoint(GameDefine::PartsType::Scope);
    ASSERT_NE(point, nullptr);
    display->MoveGunCamera(point, display->PartAnchor(GameDefine::PartsType::Scope));
    // About halfway through the half-second return to rest: the weapon is still turned, and the
    // camera must not have moved at all.
    Frames(8);
    EXPECT_GT(Angle(holder->LocalRotation()), 1.0f);
    EXPECT_EQ(camera->Position(), origin);
    Frames(9);  // past 0.5 s
    EXPECT_EQ(holder->LocalEulerAngles(), glm::vec3(0.0f));
    Frames(32);  // past the 1 s flight
    EXPECT_NEAR(glm::distance(camera->Position(), point->Position()), 0.0f, 1e-3f);

    // At rest the flight starts at once; the return brings the camera home.
    display->ResetMoveGunCamera();
    Frames(32);
    EXPECT_NEAR(glm::distance(camera->Position(), origin), 0.0f, 1e-3f);
    // The holder is already at zero, so two frames are enough to see movement; a wait for the
    // return would need about fifteen. The second argument may be null.
    display->MoveGunCamera(point, nullptr);
    Frames(2);
    EXPECT_GT(glm::distance(camera->Position(), origin), 0.0f);

    // The endless turn: 10 degrees a second.
    holder->SetLocalRotation(glm::quat(1, 0, 0, 0));
    display->GunAutoRotation();
    Frames(31);
    // At roughly a thirtieth of a second a frame, 31 frames turn about 10.3 degrees, inside the
    // tolerance.
    EXPECT_NEAR(Angle(holder->LocalRotation()), 10.0f, 0.5f);
}

TEST_F(Display, OnlyTheFirstFingerTurnsTheWeapon) {
    ASSERT_TRUE(Shown("Key_SniperRifle_T0-1"));
    engine::Transform* holder = display->gunRotation.Get();
    Frames(1);
    display->gunRotTweenr.Kill();
    // Starts from the identity (w comes first), so Angle reads the drag alone.
    holder->SetLocalRotation(glm::quat(1, 0, 0, 0));

    engine::Touches::Down(0, {500, 300});
    // A frame between the two touches settles which finger came first.
    Frames(1);
    engine::Touches::Down(1, {800, 300});
    Frames(1);
    // The second finger moves far; only the first one's 30 pixels count.
    engine::Touches::MoveTo(1, {1100, 300});
    engine::Touches::MoveTo(0, {530, 300});
    Frames(3);
    // One degree a pixel: 530 - 500 = 30. Counting the second finger's 300 pixels would give a far
    // larger turn.
    EXPECT_NEAR(Angle(holder->LocalRotation()), 30.0f, 0.5f);
    engine::Touches::Up(0);
    Frames(1);
    // The remaining finger moves another 100 pixels but does not take over the drag.
    engine::Touches::MoveTo(1, {1200, 300});
    Frames(3);
    EXPECT_NEAR(Angle(holder->LocalRotation()), 30.0f, 0.5f);

    // With the display hidden a drag turns nothing.
    engine::Touches::Up(1);
    Frames(1);
    display->weapon3D->SetActive(false);
    engine::Touches::Down(2, {500, 300});
    Frames(1);
    engine::Touches::MoveTo(2, {600, 300});
    Frames(3);
    EXPECT_NEAR(Angle(holder->LocalRotation()), 30.0f, 0.5f);
}

TEST_F(Display, ANewPartLevelFlashesItsModelYellowForHalfASecond) {
    ASSERT_TRUE(Shown("Key_SniperRifle_T0-1"));
    engine::Transform* scope = display->PartAnchor(GameDefine::PartsType::Scope);
    ASSERT_EQ(scope->ChildCount(), 1);
    auto* flash = scope->GetChild(0)->GetGameObject()->GetComponent<GunParts>();
    ASSERT_NE(flash, nullptr);
    ASSERT_EQ(flash->meshes.size(), 1u);
    engine::MeshRenderer* mesh = flash->meshes[0].Get();
    ASSERT_NE(mesh, nullptr);
    flash->PlayEffect_Get();
    EXPECT_TRUE(mesh->material.IsKeywordEnabled("_EMISSION"));
    Frames(8);  // past the peak at 0.25 s
    // Eight frames are about 0.27 s, just after the peak, so the value may already have dropped a
    // little below 0.3.
    EXPECT_NEAR(flash->myColor, 0.3f, 0.03f);
    const glm::vec4 peak = mesh->material.GetColor("_EmissionColor");
    // Red and green equal with no blue is what makes the glow yellow.
    EXPECT_EQ(peak.z, 0.0f);
    EXPECT_EQ(peak.x, peak.y);
    Frames(9);
    EXPECT_EQ(flash->myColor, 0.0f);
    EXPECT_EQ(mesh->material.GetColor("_EmissionColor"), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    // A model without renderers flashes nothing and fails nothing.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<GunParts>();
    bare->PlayEffect_Get();
    Frames(20);
    EXPECT_EQ(bare->myColor, 0.0f);
}

TEST_F(Display, TheWeaponObtainedScreenShowsTheNameAtOnceAndThePictureWhenTheBundleIsIn) {
    ui->Show("UI_PopUp_ArmoryMenu_BuyComplete");
    auto* screen = ui->Get<UI_PopUp_ArmoryMenu_BuyComplete>("UI_PopUp_ArmoryMenu_BuyComplete");
    ASSERT_NE(screen, nullptr);
    screen->SetviewGun("Key_SniperRifle_T0-5");
    // Checked before any frame runs, so the name cannot depend on the download.
    EXPECT_EQ(screen->weaponName->GetText(), "Sniper Rifle Mk 1.5");
    ASSERT_TRUE(StepUntil([screen] { return !screen->weaponImage->sprite.empty(); }));
    EXPECT_EQ(screen->weaponImage->sprite, "GunImage");
    ASSERT_TRUE(Press("UI_PopUp_ArmoryMenu_BuyComplete", "Panel/Button_OK"));
    EXPECT_FALSE(ui->CheckIsView("UI_PopUp_ArmoryMenu_BuyComplete"));
}

TEST_F(Display, AUIViewShowsTheWeaponsMenuModel) {
    engine::GameObject* go = engine::GameObject::Create("RewardView");
    auto* view = go->AddComponent<engine::UI3DModelView>();
    auto* shower = go->AddComponent<WeaponUI3DManager>();
    // Connected by hand before SetGunUI3D, since the loaded model has to reach this view.
    shower->weaponUI3D = engine::Ref<engine::UI3DModelView>(view);
    shower->SetGunUI3D("Key_SniperRifle_T0-1");
    ASSERT_TRUE(StepUntil([view] { return view->Model() != nullptr; }));
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(view->Model()->Name(), "UI_SniperRifle_T0-1");
    EXPECT_EQ(view->targetRotation, glm::vec3(0.0f));
    // The completion list must be empty again once the model is in, so no callback for this view
    // stays registered after its download.
    EXPECT_TRUE(core->gameAssetBundleManager->OnDownloading_Weapon_ForUI_Complete_Multi.empty());
}
