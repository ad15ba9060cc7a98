// A shot's kick, shake, shell and delay on the rig placed from its template, driven by frames on the test
// clock; and the shot ray through the scope's aim mark.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Layers.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "engine/ui/RectTransform.h"
#include "player/Gun.h"
#include "player/NormalActionManager.h"
#include "player/NormalAim.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerGunSelectController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerReloadController.h"
#include "player/PlayerShootController.h"
#include "player/Scope.h"
#include "tests/player/RigFixture.h"

namespace {

// Each test fires through the hub, steps frames, and compares the view, camera, overlay, pool or
// magazine with values read earlier. SetUp fixes round numbers (a 1 s shot delay, a 0.5 s shake,
// five bullets, a 2 s reload), and the waits in the tests are reckoned from them. The strategy
// component is looked up after SetShootAction has run, and tests that need a faster weapon then
// change the delay on that component. Effects that swing out and come back are judged by their
// peak over many frames and by their end position.
constexpr const char* kShell = "VFX_BulletShells000";

class ShotRecoilTest : public RigFixture {
  protected:
    void SetUp() override {
        RigFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would go on to use a rig that may be null.
        if (HasFatalFailure()) return;
        hub = rig->playerShootController;
        bullets = rig->playerBulletController;
        reload = rig->playerReloadController;
        hub->shootDelay = 1.0f;
        hub->ShakeScopeAim_Time = 0.5f;
        hub->ShakeScopeAim_Strength = 30.0f;
        // Counts the shots that were accepted; tests compare it before and after a press to tell a
        // fired shot from a refused one.
        hub->FireSoundAction = [this] { ++fireSounds; };
        rig->playerGunRangeController->currentGunRange = 1000.0f;
        bullets->MaxBulletCount = bullets->CurrentBulletCount = 5;
        bullets->ShellEffect = kShell;
        reload->reloadTime = 2.0f;

        // A mounted weapon with its magazine anchor off the rig's centre.
        auto* gunObject = engine::GameObject::Create("Gun", rigObject);
        auto* magazine = engine::GameObject::Create("MagazinePos_1", gunObject);
        // The offset is about 0.37 units long, far above the 1e-5 tolerance of the shell test, so
        // a shell placed at the rig's centre would be noticed.
        magazine->GetTransform().SetLocalPosition({0.1f, -0.2f, 0.3f});
        auto* gun = gunObject->AddComponent<Sniper::Gun>();
        gun->MagazinePos_1 = &magazine->GetTransform();
        rig->playerGunSelectController->gun = gun;
        magazineAnchor = &magazine->GetTransform();

        // The mission's pool with the flight's bullet and flash, and a shell of two parts.
        auto* shellTemplate = engine::GameObject::Create("ShellTemplate");
        // The child lets the shell test check that the layer is set on the parts as well as on the
        // root.
        engine::GameObject::Create("Casing", shellTemplate);
        shellTemplate->SetActive(false);
        // The object's name matters: the shell test finds a spawned shell by the path that starts
        // with GamePoolManager.
        pool = engine::GameObject::Create("GamePoolManager")->AddComponent<engine::SpawnPool>();
        ASSERT_TRUE(pool->AddTemplate(kShell, shellTemplate));
        ASSERT_TRUE(pool->AddTemplate("InGame/Pools/Bullet_000"));
        // The flash's template path is built from the controller's own FireEffect, so the pool
        // holds the effect that the controller names.
        ASSERT_TRUE(pool->AddTemplate("InGame/Pools/" + bullets->FireEffect));

        overlay = engine::GameObject::Create("ScopeAim");
        scopeAim = overlay->AddComponent<ScopeAim>();
        auto* crosshairObject = engine::GameObject::Create("NormalAim");
        crosshair = crosshairObject->AddComponent<NormalAim>();
        zoom->ScopeAim = overlay;
        zoom->NormalAim = crosshairObject;
        overlay->SetActive(false);

        hub->SetShootAction();
        strategy = rigObject->GetComponent<NormalActionManager>();
        ASSERT_NE(strategy, nullptr);
        camera = &rig->playerCameraController->MainCamera->GetTransform();
        Frames(1);
    }

    glm::vec2 View() const { return {look->rotationX, look->rotationY}; }
    int ShellsOut() const { return pool->CountSpawned(kShell); }

    // The largest displacement of `t` from where it stands now over `frames` frames.
    static float MaxDisplacement(const engine::Transform& t, int frames, bool local) {
        // Taken before the first frame, so whatever offset the transform already has counts as
        // zero.
        const glm::vec3 at = local ? t.LocalPosition() : t.Position();
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // The peak is kept after every frame because a shake that comes back to rest would
            // show nothing if just the two ends were compared.
            most = std::max(most, glm::length((local ? t.LocalPosition() : t.Position()) - at));
        }
        return most;
    }

    // These pointers are borrowed from the rig and the scene objects, and are null until SetUp has
    // filled them.
    PlayerShootController* hub = nullptr;
    PlayerBulletController* bullets = nullptr;
    PlayerReloadController* reload = nullptr;
    NormalActionManager* strategy = nullptr;
    engine::SpawnPool* pool = nullptr;
    engine::Transform* magazineAnchor = nullptr;
    engine::Transform* camera = nullptr;
    engine::GameObject* overlay = nullptr;
    ScopeAim* scopeAim = nullptr;
    NormalAim* crosshair = nullptr;
    int fireSounds = 0;
};

TEST_F(ShotRecoilTest, ACompleteKickTurnsTheViewBackAndOneCutShortLeavesItTurned) {
    const glm::vec2 start = View();
    hub->Shoot();
    float most = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        most = std::max(most, glm::length(View() - start));
    }
    // 30 pixels of kick at the look's 0.25 / 3 degrees per pixel.
    EXPECT_GT(most, 1.0f);
    // 30 * 0.25 / 3 gives 2.5 degrees as the full kick; the small extra allows for float rounding.
    EXPECT_LE(most, 2.5f + 1e-3f);
    EXPECT_NEAR(View().x, start.x, 1e-3f);
    EXPECT_NEAR(View().y, start.y, 1e-3f);

    // A fast weapon fires again while the kick is still out; the second kick runs out, the first stays.
    Seconds(1.0);
    // Set on the armed strategy once the first shot's 1 s delay is over, so it governs the two
    // shots that follow.
    strategy->shootDelay = 0.1f;
    const glm::vec2 before = View();
    hub->Shoot();
    // Four frames have to outlast the 0.1 s delay and still end before the kick has come back, or
    // there would be nothing to cut short.
    Frames(4);
    hub->Shoot();
    // One shot from the first half and two from this one. If the last press were refused, the kick
    // would run to its end and the checks below would fail for another reason.
    ASSERT_EQ(fireSounds, 3);
    Seconds(0.8);
    EXPECT_GT(glm::length(View() - before), 0.5f);
    // What remains is the part of the first kick that was not taken back, so it can't exceed one
    // full kick of 2.5 degrees.
    EXPECT_LE(glm::length(View() - before), 2.5f + 1e-3f);
}

struct ShakeCase {
    const char* name;
    float zoomCount;
    float overlayShake;  // the strength of the overlay's shake, 0 for none
    float cameraShake;
    float crosshairSpread;
};

// The fixture already brings in the test base class, so the parameter comes through the bare
// interface; TestWithParam would add a second test base.
class ShakeTable : public ShotRecoilTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTable, TheScopeOrTheCameraShakesAndSettles) {
    const ShakeCase& c = GetParam();
    zoom->SetZoom(c.zoomCount);
    Seconds(0.3);
    hub->Shoot();
    // Read before a frame has passed, so Shoot itself has to set the spread.
    EXPECT_FLOAT_EQ(crosshair->shakeScale, c.crosshairSpread);
    // Both objects rest at the origin, the camera in local space and the overlay in world space,
    // so the length of the position is already the displacement.
    float cam = 0.0f, over = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        cam = std::max(cam, glm::length(camera->LocalPosition()));
        over = std::max(over, glm::length(overlay->GetTransform().Position()));
    }
    if (c.overlayShake > 0) {
        // The peak is sampled once per frame and can miss the true maximum, so more than half the
        // strength is enough: above 15 and up to 30 for the raised scope.
        EXPECT_GT(over, 0.5f * c.overlayShake);
        EXPECT_LE(over, c.overlayShake + 1e-3f);
    } else {
        EXPECT_EQ(over, 0.0f);
    }
    if (c.cameraShake > 0) {
        EXPECT_GT(cam, 0.5f * c.cameraShake);
        EXPECT_LE(cam, c.cameraShake + 1e-4f);
    } else {
        EXPECT_EQ(cam, 0.0f);
    }
    // Both end where they started.
    EXPECT_EQ(overlay->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(camera->LocalPosition(), glm::vec3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Zoom, ShakeTable,
                         ::testing::Values(ShakeCase{"scope_up", 4.0f, 30.0f, 0.0f, 1.0f},
                                           ShakeCase{"unzoomed", 1.0f, 0.0f, 0.3f, 1.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotRecoilTest, TheShellComesOutAtTheMagazineAndGoesBackAfterOneSecondOfGameTime) {
    hub->Shoot();
    ASSERT_EQ(ShellsOut(), 1);
    engine::GameObject* shell = engine::GameObject::Find(std::string("GamePoolManager/") + kShell);
    ASSERT_NE(shell, nullptr);
    EXPECT_LT(glm::length(shell->GetTransform().Position() - magazineAnchor->Position()), 1e-5f);
    const int layer = engine::Layers::NameToLayer("DynamicObjects");
    // A missing or zero layer is refused first, so the two comparisons below are made against a
    // real layer number.
    ASSERT_GT(layer, 0);
    EXPECT_EQ(shell->Layer(), layer);
    EXPECT_EQ(shell->GetTransform().Find("Casing")->GetGameObject()->Layer(), layer);

    // Seconds counts unscaled time: 1.9 s at half speed is 0.95 s of game time, and the further
    // 0.2 s brings it to 1.05 s, just past the shell's one second.
    engine::Time::SetTimeScale(0.5f);
    Seconds(1.9);
    EXPECT_EQ(ShellsOut(), 1) << "half speed: not yet a second of game time";
    Seconds(0.2);
    EXPECT_EQ(ShellsOut(), 0);
    // The time scale is global, so it is put back before the rapid fire below is timed.
    engine::Time::SetTimeScale(1.0f);

    // Firing as fast as the delay allows: once warmed up the pool hands out the same shells.
    strategy->shootDelay = 0.25f;
    // Enough rounds that the 300 frames don't empty the magazine, as a reload would interrupt the
    // firing.
    bullets->MaxBulletCount = bullets->CurrentBulletCount = 100;
    int warm = 0;
    for (int frame = 0; frame < 300; ++frame) {
        hub->Shoot();
        Frames(1);
        if (frame == 60) warm = pool->CountAll(kShell);
    }
    EXPECT_GT(fireSounds, 30);
    // A shell stays out for 1 s and a shot comes every 0.25 s, so about four are out at once, with
    // one more allowed for overlap.
    EXPECT_LE(warm, 5);
    EXPECT_EQ(pool->CountAll(kShell), warm);
}

TEST_F(ShotRecoilTest, TheEmptyMagazineReloadsOnlyWhenTheShotDelayEnds) {
    bullets->MaxBulletCount = 3;
    // One round is left of three, so the coming shot empties the magazine and a refill to 3 can be
    // told from the count before it.
    bullets->CurrentBulletCount = 1;
    zoom->SetZoom(6);
    hub->Shoot();
    EXPECT_EQ(bullets->CurrentBulletCount, 0);
    // The delay lasts 1 s: at 0.9 s the magazine is empty but nothing has started, and at 1.1 s
    // the reload is running.
    Seconds(0.9);
    EXPECT_FALSE(reload->reloading);
    EXPECT_TRUE(zoom->isZoom);
    Seconds(0.2);
    EXPECT_TRUE(reload->reloading);
    EXPECT_FALSE(zoom->isZoom) << "the reload lowers the scope";
    // The reload time less the recoil time.
    Seconds(1.3);
    EXPECT_TRUE(reload->reloading);
    EXPECT_EQ(bullets->CurrentBulletCount, 0);
    // 2.0 s less 0.5 s leaves a reload of 1.5 s that begins at 1.0 s, so it ends at 2.5 s; the
    // checks stand at 2.4 s and 2.7 s.
    Seconds(0.3);
    EXPECT_FALSE(reload->reloading);
    EXPECT_EQ(bullets->CurrentBulletCount, 3);
}

struct RefusedCase {
    const char* name;
    int bulletsBefore;
    // 0.6 s lies inside the 1 s delay but after the 0.5 s shake, so the camera is at rest again;
    // 1.2 s lies inside the reload that runs from 1.0 s to 2.5 s.
    double wait;  // after the first shot: still in its delay, or in the reload it started
    bool reloading;
};

class RefusedTable : public ShotRecoilTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTable, APressThenChangesNothing) {
    const RefusedCase& c = GetParam();
    bullets->CurrentBulletCount = c.bulletsBefore;
    hub->Shoot();
    Seconds(c.wait);
    // Makes sure the intended state was reached, since a press refused for the other reason would
    // pass the rest of the test just as well.
    ASSERT_EQ(reload->reloading, c.reloading);
    const int sounds = fireSounds, left = bullets->CurrentBulletCount, shells = ShellsOut();
    const size_t shots = engine::EventLog::Find("shot").size();
    const float spread = crosshair->shakeScale;
    const glm::vec2 view = View();

    hub->Shoot();
    EXPECT_EQ(fireSounds, sounds);
    EXPECT_EQ(bullets->CurrentBulletCount, left);
    // Checked before a frame runs, so a shell going back to the pool can't hide a new one coming
    // out.
    EXPECT_EQ(ShellsOut(), shells);
    EXPECT_EQ(engine::EventLog::Find("shot").size(), shots);
    EXPECT_EQ(crosshair->shakeScale, spread);
    // This call also steps ten frames, so the view comparison after it covers a kick that would
    // start late.
    EXPECT_EQ(MaxDisplacement(*camera, 10, true), 0.0f);
    EXPECT_EQ(View(), view);
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedTable,
                         ::testing::Values(RefusedCase{"during_delay", 5, 0.6, false},
                                           RefusedCase{"during_reload", 1, 1.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotRecoilTest, TheMarkRayHitsWhatTheMarkCoversOffCentre) {
    auto* markObject = engine::GameObject::Create("Mark", overlay);
    auto* markRect = markObject->AddComponent<engine::RectTransform>();
    markRect->sizeDelta = {800.0f, 600.0f};
    auto* mark = markObject->AddComponent<ScopeAim_Mark>();
    mark->rect = markRect;
    scopeAim->scopeAim_Mark = mark;
    markObject->GetTransform().SetLocalPosition({200.0f, -150.0f, 0.0f});
    EXPECT_EQ(mark->GetViewportPos(), glm::vec3(0.0f)) << "no controller yet";
    mark->scopeAim = scopeAim;
    // The offset is taken against the 800 by 600 rect from its middle: 0.5 + 200 / 800 is 0.75 and
    // 0.5 - 150 / 600 is 0.25.
    ASSERT_EQ(mark->GetViewportPos(), glm::vec3(0.75f, 0.25f, 0.0f));

    // One box under the mark and one under the centre, both 60 units out.
    const engine::Camera* cam = camera->GetGameObject()->GetComponent<engine::Camera>();
    const glm::vec3 eye = rig->GetTransform().Position();
    // The direction comes from the camera for the very viewport point the mark reports, which puts
    // the first box on the mark's ray.
    const glm::vec3 markDir = cam->ViewportPointToRay(glm::vec3(0.75f, 0.25f, 0.0f)).direction;
    for (auto [name, at] : {std::pair{"UnderMark", eye + markDir * 60.0f},
                            std::pair{"UnderCentre", eye + rig->GetTransform().Forward() * 60.0f}}) {
        auto* box = engine::GameObject::Create(name);
        box->GetTransform().SetPosition(at);
        box->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2.0f));
        box->SetTag("Building");
    }
    Frames(1);

    auto names = [](const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.GetGameObject()->Name());
        return out;
    };
    // The glm constructor takes w first, so this is the identity: no spread is added to the ray.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // The whole list is compared, so a ray that also struck the other box would fail.
    EXPECT_EQ(names(hub->RaycastAll_Mark(none, 1000.0f)), std::vector<std::string>{"UnderMark"});
    EXPECT_EQ(names(hub->RaycastAll_Transform(none, 1000.0f)), std::vector<std::string>{"UnderCentre"});
    // The box reaches about one unit around its centre at 60, so a ray of 50 ends well short of
    // it.
    EXPECT_TRUE(hub->RaycastAll_Mark(none, 50.0f).empty()) << "the distance bounds the mark ray too";

    // Once the overlay rebinds the ray test, the shot follows the mark.
    hub->RaycastAll = [this](const glm::quat& q, float d, std::vector<engine::RaycastHit>& out) {
        hub->RaycastAll_Mark(q, d, out);
    };
    engine::EventLog::Clear();
    hub->Shoot();
    const auto shots = engine::EventLog::Find("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].fields.value("object", ""), "UnderMark");
}

}  // namespace
