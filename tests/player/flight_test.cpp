// Bullets in flight: a rig from its template with the first stage's own pool, flights driven frame by frame
// on the test clock (the world's time scale stopped or running), what they leave where they land and what
// goes back to the pool; and the final kill on the first stage from the shot to the success screen.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/object/Layers.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Decals.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Button.h"
#include "mission/Mission_X.h"
#include "player/Bullet.h"
#include "player/HitAction.h"
#include "player/KillmodeManager.h"
#include "player/PlayerBulletController.h"
#include "player/PlayerDecalController.h"
#include "player/PlayerHolders.h"
#include "player/PlayerShootController.h"
#include "screens/MissionScreens.h"
#include "tests/core/BootFixture.h"
#include "tests/player/StageFixture.h"
#include "tests/player/RigFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The first stage's pool object, as the scene places it.
nlohmann::json StagePoolObject() {
    std::ifstream in(KESTRANE_BUILD_DIR "/data/scenes/Mission_00_Normal_000.json");
    // Parsing with exceptions off turns a missing or broken file into a discarded value instead of
    // a throw. is_object is then false, the function returns null JSON, and SetUp stops at its
    // assertion with a message.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_object())
        for (const auto& o : scene["objects"])
            if (o.value("name", "") == "GamePoolManager") return o;
    return nlohmann::json();
}

// Names checked one by one after the flight volleys: the number of instances made under each must
// not grow once the first volley has filled the pool. made[i] belongs to kPooled[i], so both must
// be walked in the same order.
const char* const kPooled[] = {"Bullet_000",    "SniperFire",    "AssaultFire",      "ShotgunFire",
                               "PistolFire",    "VFX_Impact000", "VFX_Impact100",    "VFX_Impact200",
                               "VFX_Impact300", "ImpactPoint",   "ShotgunBullet_000"};

class FlightTest : public RigFixture {
  protected:
    // The rig has to exist first, then the pool from the stage's scene data, since the shots take
    // their bullets and effects from it, and last the wall, which is placed from the rig's view.
    void SetUp() override {
        RigFixture::SetUp();
        const nlohmann::json poolObject = StagePoolObject();
        ASSERT_TRUE(poolObject.is_object()) << "the stage has no GamePoolManager";
        ASSERT_NE(engine::Resources::InstantiateDocument({{"object", poolObject}}), nullptr);
        Frames(1);
        pool = engine::PoolManager::Get("GamePoolManager");
        ASSERT_NE(pool, nullptr);
        bullets = rig->playerBulletController;
        decals = rig->playerDecalController;
        cams = rig->playerCameraController;
        ASSERT_NE(bullets, nullptr);
        ASSERT_NE(decals, nullptr);
        ASSERT_NE(cams, nullptr);
        decals->particle = decals->sniperRifleHitParticle;  // as the gun type sets it

        // A wall 30 units ahead of the rig, facing it.
        const Transform& view = rig->GetTransform();
        // The box is 1 unit deep and centred 30 units ahead, so the face the ray meets is about
        // 29.5 units away. LookAt keeps that face square to the view.
        wall = GameObject::Create("Wall");
        wall->SetTag("Building");
        wall->GetTransform().SetPosition(view.Position() + view.Forward() * 30.0f);
        wall->GetTransform().LookAt(view.Position());
        wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 20.0f, 1.0f));
        Frames(1);
    }

    // Casts along the rig's view afresh at each call, so after the wall has moved it gives the new
    // point. The checks are EXPECT because a function that returns a value can't use ASSERT; the
    // hit comes back even when they fail.
    engine::RaycastHit WallHit() {
        engine::RaycastHit hit;
        const Transform& view = rig->GetTransform();
        EXPECT_TRUE(engine::Physics::Raycast(view.Position(), view.Forward(), hit, 1000.0f));
        EXPECT_EQ(hit.GetGameObject(), wall);
        return hit;
    }

    int Out(const std::string& name = "") const { return pool->CountSpawned(name); }

    // The instance of `name` that is out of the pool, or null.
    static GameObject* SpawnedUnder(Transform& parent, const std::string& name) {
        Transform* t = parent.Find(name);
        return t && t->GetGameObject()->ActiveSelf() ? t->GetGameObject() : nullptr;
    }

    // An actor like the stage's: head and body zones, an armed find-the-player reaction and an "OnHit" event.
    GameObject* Actor_(const std::string& name, const glm::vec3& position) {
        // The position is the actor's feet. The head is a sphere of radius 0.13 at height 1.65;
        // the body capsule, 1.4 long and centred at 1.0, spans heights 0.3 to 1.7. The offsets in
        // the probe cases below rest on these numbers, so change them together.
        nlohmann::json doc = {
            {"object",
             {{"name", name},
              {"position", {position.x, position.y, position.z}},
              {"components",
               {{{"type", "Actor"}, {"fields", {{"actorID", 1}, {"currentActorActionType", 1}}}},
                {{"type", "ActorEnergy"}},
                {{"type", "ActorHitCheck"}},
                {{"type", "ActorBoltLogic"}, {"fields", {{"isStartFindPlayer", true}}}},
                {{"type", "SceneGraph"},
                 {"fields", {{"graph", {{"events", {{"OnHit", {{{"set", "heard"}, {"value", true}}}}}}}}}}}}},
              {"children",
               {{{"name", "Head"},
                 {"position", {0.0, 1.65, 0.0}},
                 {"components",
                  {{{"type", "SphereCollider"}, {"fields", {{"radius", 0.13}}}},
                   {{"type", "ActorCollider"}, {"fields", {{"currentPersonColliderType", 0}}}}}}},
                {{"name", "Body"},
                 {"position", {0.0, 1.0, 0.0}},
                 {"components",
                  {{{"type", "CapsuleCollider"},
                    {"fields", {{"radius", 0.25}, {"height", 1.4}, {"direction", 1}}}},
                   {{"type", "ActorCollider"}, {"fields", {{"currentPersonColliderType", 1}}}}}}}}}}}};
        return engine::Resources::InstantiateDocument(doc);
    }

    // Counts in the event log, which keeps what earlier shots wrote, so the result is a running
    // total for that actor and not the hits of the last shot.
    static int OnHitCount(const std::string& actor) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("object", "") == actor && e.fields.value("name", "") == "OnHit") ++n;
        return n;
    }

    engine::SpawnPool* pool = nullptr;
    PlayerBulletController* bullets = nullptr;
    PlayerDecalController* decals = nullptr;
    PlayerCameraController* cams = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(FlightTest, ABuildingShotLandsOnTheRealClockAndLeavesItsImpactForFiveSecondsOfGameTime) {
    const engine::RaycastHit hit = WallHit();
    engine::Time::SetTimeScale(0.0f);  // the pause screen, say: flights run on regardless
    bullets->ThrowBullet_Building(hit);
    Frames(1);
    ASSERT_EQ(Out("Bullet_000"), 1);
    EXPECT_EQ(Out("SniperFire"), 1);
    const glm::vec3 from = bullets->BulletPos->Position();

    Seconds(2.5);                                         // half way, at an even speed
    GameObject* bullet = GameObject::Find("Bullet_000");  // free ones wait inactive in the pool
    ASSERT_NE(bullet, nullptr);
    // Compared as a share of the whole path, so the check holds whatever the distance from the
    // muzzle to the wall: 2.5 s of a five-second flight is half, give or take 3 percent.
    const float travelled = glm::distance(bullet->GetTransform().Position(), from);
    EXPECT_NEAR(travelled / glm::distance(hit.point, from), 0.5f, 0.03f);
    EXPECT_EQ(Out("VFX_Impact000"), 0);

    Seconds(2.6);
    EXPECT_EQ(Out("Bullet_000"), 0);
    EXPECT_EQ(Out("SniperFire"), 0);
    EXPECT_EQ(Out("ImpactPoint"), 0) << "the probe goes back as soon as it has listened";
    GameObject* impact = SpawnedUnder(wall->GetTransform(), "VFX_Impact000");
    ASSERT_NE(impact, nullptr) << "the impact sits on the struck wall";
    const Transform& t = impact->GetTransform();
    EXPECT_LT(glm::distance(t.Position(), hit.point), 1e-3f);
    EXPECT_GT(glm::dot(t.Up(), glm::normalize(hit.normal)), 0.999f);
    EXPECT_LT(glm::distance(t.LossyScale(), decals->decalSize), 1e-4f);
    EXPECT_EQ(impact->Layer(), engine::Layers::NameToLayer("DynamicObjects"));

    Seconds(6.0);  // no game time passes: the impact stays
    EXPECT_EQ(Out("VFX_Impact000"), 1);
    engine::Time::SetTimeScale(1.0f);
    // 4.8 and then 5.2 s after the clock starts again, the checks stand on both sides of the
    // five-second life. The six real seconds before do not count towards it.
    Seconds(4.8);
    EXPECT_EQ(Out("VFX_Impact000"), 1);
    Seconds(0.4);
    EXPECT_EQ(Out("VFX_Impact000"), 0);
}

// A pooled bullet keeps one flight and one landing record from shot to shot: each landing must do what
// its own flight struck, where that flight ended, and nothing of the flight before.
TEST_F(FlightTest, ABulletTakenFromThePoolAgainLandsWhereItsNewFlightEnds) {
    const engine::RaycastHit first = WallHit();
    bullets->ThrowBullet_Building(first);
    Frames(1);
    GameObject* bullet = GameObject::Find("Bullet_000");
    ASSERT_NE(bullet, nullptr);
    // A bare pointer kept to compare addresses later. It shows that the second flight reuses the
    // record instead of making a new one, which is the case this test needs: a reused record could
    // still hold the wall hit.
    const BulletLanding* landing = bullet->GetComponent<Bullet>()->landing.get();
    ASSERT_NE(landing, nullptr);
    Seconds(5.1);
    ASSERT_EQ(Out("Bullet_000"), 0);
    ASSERT_EQ(Out("VFX_Impact000"), 1);

    bullets->ThrowBullet_Sky();
    Frames(1);
    ASSERT_EQ(GameObject::Find("Bullet_000"), bullet) << "the pool hands the same bullet out again";
    EXPECT_EQ(bullet->GetComponent<Bullet>()->landing.get(), landing) << "with its landing record";
    Seconds(5.1);  // by now the wall's first impact has had its five seconds
    EXPECT_EQ(Out("Bullet_000"), 0);
    EXPECT_EQ(Out("VFX_Impact000"), 0) << "a sky shot leaves no impact, whatever the bullet struck before";
    EXPECT_EQ(Out("ImpactPoint"), 0);

    // The wall moves 10 units back, so the old and new impact points are clearly apart and a
    // landing at the stale point can't pass for the right one.
    wall->GetTransform().SetPosition(wall->GetTransform().Position() + rig->GetTransform().Forward() * 10.0f);
    Frames(1);
    const engine::RaycastHit second = WallHit();
    ASSERT_GT(glm::distance(first.point, second.point), 9.0f);
    bullets->ThrowBullet_Building(second);
    Frames(1);
    ASSERT_EQ(GameObject::Find("Bullet_000"), bullet);
    // At 4.9 of 5 s about 2 percent of the way is left, some 0.8 of roughly 39.5 units, which is
    // inside the 1.0 allowed. A bullet heading for the first point would be about 10 units off.
    Seconds(4.9);
    EXPECT_LT(glm::distance(bullet->GetTransform().Position(), second.point), 1.0f) << "flying to the new point";
    Seconds(0.2);
    EXPECT_EQ(Out("Bullet_000"), 0);
    GameObject* impact = SpawnedUnder(wall->GetTransform(), "VFX_Impact000");
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(Out("VFX_Impact000"), 1);
    EXPECT_LT(glm::distance(impact->GetTransform().Position(), second.point), 1e-3f) << "at the new point";
}

// Shots at 0 and 0.5 s land at 5 and 5.5 s, and each impact lasts five seconds. At 5.7 s both are
// out, at 10.2 s the first has run out (at 10), and at 10.7 s the second has gone too (at 10.5).
TEST_F(FlightTest, TwoQuickBuildingHitsEachReturnTheirOwnImpact) {
    const engine::RaycastHit hit = WallHit();
    bullets->ThrowBullet_Building(hit);
    Seconds(0.5);
    bullets->ThrowBullet_Building(hit);
    Seconds(5.2);
    EXPECT_EQ(Out("VFX_Impact000"), 2);
    Seconds(4.5);  // the first one's timer was dropped, not disposed: it still runs out
    EXPECT_EQ(Out("VFX_Impact000"), 1);
    Seconds(0.5);
    EXPECT_EQ(Out("VFX_Impact000"), 0);
}

struct ProbeCase {
    const char* name;
    glm::vec3 offset;  // of the actor from the impact
    bool dead;
    bool alerted;
};

class ProbeTable : public FlightTest, public ::testing::WithParamInterface<ProbeCase> {};

// The probe's radius is its own 10 units outside a mission; heads count, bodies do not, the dead do not.
TEST_P(ProbeTable, TheImpactAlertsLivingActorsWhoseHeadIsWithinEarshot) {
    const ProbeCase& c = GetParam();
    const engine::RaycastHit hit = WallHit();
    GameObject* actor = Actor_("Walker", hit.point + c.offset);
    ASSERT_NE(actor, nullptr);
    if (c.dead) actor->GetComponent<Actor>()->SetPersonActionType(GameDefine::ActorActionType::Dead);
    Frames(1);
    bullets->ThrowBullet_Building(hit);
    Seconds(5.2);
    EXPECT_EQ(OnHitCount("Walker"), c.alerted ? 1 : 0);
    // The reaction is armed in Actor_, and an alert spends it: the flag ends false for an alerted
    // actor and stays true for the others.
    EXPECT_EQ(actor->GetComponent<ActorBoltLogic>()->isStartFindPlayer, !c.alerted);
    EXPECT_EQ(Out("ImpactPoint"), 0);
}

// Offsets go from the impact to the actor's feet. In head_inside, -1.65 cancels the head's height
// and leaves the head 6 units away. In only_body_inside the body starts 8.8 + 0.3 = 9.1 units up,
// while the head's lowest point is at 8.8 + 1.65 - 0.13 = 10.32, beyond the 10. The dead actor's
// head is just 2 units away, so only its death keeps it quiet.
INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeTable,
    ::testing::Values(ProbeCase{"head_inside", glm::vec3(6.0f, -1.65f, 0.0f), false, true},
                      // Standing above the impact: the body's lower end is within 10 units, the head is not.
                      ProbeCase{"only_body_inside", glm::vec3(0.0f, 8.8f, 0.0f), false, false},
                      ProbeCase{"dead", glm::vec3(2.0f, -1.65f, 0.0f), true, false},
                      ProbeCase{"far", glm::vec3(0.0f, 0.0f, -25.0f), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightTest, AnAlertIsSpentOnceButTheHitEventsComeEveryTime) {
    const engine::RaycastHit hit = WallHit();
    GameObject* actor = Actor_("Walker", hit.point + glm::vec3(3.0f, -1.65f, 0.0f));
    Frames(1);
    // The first landing spends the reaction; the second finds it spent and must still send its
    // event, so the count reaches 2 while the flag stays false.
    for (int i = 0; i < 2; ++i) {
        bullets->ThrowBullet_Building(hit);
        Seconds(5.2);
    }
    EXPECT_EQ(OnHitCount("Walker"), 2);
    EXPECT_FALSE(actor->GetComponent<ActorBoltLogic>()->isStartFindPlayer);
}

TEST_F(FlightTest, ManyFlightsOfEveryKindLeaveThePoolAsTheyFoundIt) {
    const engine::RaycastHit hit = WallHit();
    // Six rounds, 0.4 s apart, put 24 shots in the air together, so the pool has to hand out many
    // bullets at once. The last round is fired at 2.0 s, lands at 7.0 and its impacts end at 12.0;
    // the wait runs to 13.4.
    auto volley = [&] {
        for (int i = 0; i < 6; ++i) {
            bullets->ThrowBullet_Building(hit);
            bullets->ThrowBullet_Sky();
            bullets->ThrowBullet_Citizen(hit);
            HitPenetration pierced;
            pierced.hit_LastOne = hit;
            pierced.buildingHit = true;
            pierced.hit_Building = hit;
            bullets->ThrowBullet_Penetration(pierced);
            Seconds(0.4);
        }
        Seconds(11.0);  // landed, and the impacts' five seconds of game time are over
    };
    // Instances may already be out before the first shot, so the test compares with this count and
    // not with zero.
    const int outBefore = Out();
    volley();
    std::vector<int> made;
    for (const char* name : kPooled) made.push_back(pool->CountAll(name));
    EXPECT_EQ(Out(), outBefore);
    // The first volley may make new instances. The same volley again must get by on those; if some
    // were not returned, the pool would have to make more and the counts below would grow.
    volley();
    EXPECT_EQ(Out(), outBefore);
    for (size_t i = 0; i < std::size(kPooled); ++i)
        EXPECT_EQ(pool->CountAll(kPooled[i]), made[i]) << kPooled[i];
}

TEST_F(FlightTest, ASkyShotEndsAHundredUnitsAheadOfTheRig) {
    bullets->ThrowBullet_Sky();
    Frames(1);
    GameObject* bullet = GameObject::Find("Bullet_000");  // free ones wait inactive in the pool
    ASSERT_NE(bullet, nullptr);
    // With 0.1 s left of a five-second flight over 100 units, an even speed leaves about 2 units
    // to go, hence the limit of 3.
    Seconds(bullets->throwBulletTime - 0.1);
    const Transform& view = rig->GetTransform();
    const glm::vec3 end = view.Position() + view.Forward() * 100.0f;
    EXPECT_LT(glm::distance(bullet->GetTransform().Position(), end), 3.0f);
    Seconds(0.3);
    EXPECT_FALSE(pool->IsSpawned(bullet));
}

TEST_F(FlightTest, AVolleyShowsOneMuzzleFlashAndParksItsPellets) {
    rig->playerShootController->oneShotQuantity = 11;
    bullets->FireEffect = "ShotgunFire";
    bullets->SpawnBullet();
    // Index 10 checks the step to two digits: the number in the name stays three digits wide, 010
    // and not 0010, and the text from IndexText must still find the right pellet.
    for (const auto& [index, name] : {std::pair{0, "ShotgunBullet_000"}, std::pair{9, "ShotgunBullet_009"},
                                      std::pair{10, "ShotgunBullet_010"}}) {
        GameObject* pellet = bullets->Pellet(PlayerBulletController::IndexText(index));
        ASSERT_NE(pellet, nullptr) << name;
        EXPECT_EQ(pellet->Name(), name);
    }
    // The pool counts by the prefab's name, so the pellets renamed 001 to 010 appear under
    // ShotgunBullet_000 as well.
    EXPECT_EQ(Out("ShotgunBullet_000"), 11);

    const engine::RaycastHit hit = WallHit();
    const glm::vec3 ahead = rig->GetTransform().Forward();
    // Even indices, 0 to 10, hit the wall and odd ones go to the sky, so a volley leaves 6 impacts
    // and not 11. The rising offset spreads the sky pellets upward; normalizing keeps them unit
    // directions.
    auto volley = [&] {
        for (int i = 0; i < 11; ++i) {
            const std::string index = PlayerBulletController::IndexText(i);
            if (i % 2)
                bullets->ThrowBullet_Sky(glm::normalize(ahead + glm::vec3(0.0f, 0.05f * i, 0.0f)), index);
            else
                bullets->ThrowBullet_Building(hit, ahead, index);
        }
        Frames(1);
    };
    volley();
    EXPECT_EQ(Out("ShotgunFire"), 1);
    EXPECT_FALSE(bullets->fireEffected);
    Seconds(1.0);
    volley();  // before the first has landed: it lands at once, and this one still shows a single flash
    EXPECT_EQ(Out("ShotgunFire"), 2);
    // These come from the six wall pellets of the first volley, landed by the second about four
    // seconds ahead of their time.
    EXPECT_EQ(Out("VFX_Impact000"), 6);
    Seconds(2.1);  // each flash goes after two seconds of game time
    EXPECT_EQ(Out("ShotgunFire"), 0);
    // 2.1 + 3.2 = 5.3 s after the second volley its own pellets have landed, and the first
    // volley's impacts, left at the moment the second was fired, have passed their five seconds.
    // The 6 still out below are therefore the second volley's.
    Seconds(3.2);
    EXPECT_TRUE(bullets->fireEffected);
    EXPECT_EQ(Out("ShotgunBullet_000"), 11) << "pellets stay out of the pool";
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(bullets->Pellet(PlayerBulletController::IndexText(i))->GetTransform().Position(),
                  glm::vec3(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(Out("VFX_Impact000"), 6) << "the first volley's impacts have gone back";
}

TEST_F(FlightTest, PelletsAreTheHandlesTheRigMadeWhateverTheirNames) {
    rig->playerShootController->oneShotQuantity = 3;
    bullets->SpawnBullet();
    GameObject* second = bullets->Pellet("01");
    GameObject* third = bullets->Pellet("02");
    ASSERT_TRUE(second && third);
    third->SetName("Renamed");
    bullets->ThrowBullet_Sky(rig->GetTransform().Forward(), "02");
    Frames(2);
    EXPECT_NE(third->GetTransform().Position(), glm::vec3(0.0f, -10.0f, 0.0f)) << "the renamed pellet flies";

    // Destruction is given a frame to take effect, so that the next SpawnBullet finds the slot
    // empty and fills just that one. The third pellet, renamed or not, must be kept as it is.
    GameObject::Destroy(second);
    Frames(1);
    bullets->SpawnBullet();
    GameObject* again = bullets->Pellet("01");
    ASSERT_NE(again, nullptr) << "a lost pellet is made again at its own index";
    EXPECT_EQ(again->Name(), "ShotgunBullet_001");
    EXPECT_EQ(bullets->Pellet("02"), third);
    EXPECT_EQ(bullets->Pellet("x"), nullptr);
    bullets->ThrowBullet_Sky(rig->GetTransform().Forward(), "x");  // not an index: logged, nothing flies
}

TEST_F(FlightTest, DestroyingTheRigMidFlightTouchesNothing) {
    const engine::RaycastHit hit = WallHit();
    // With the clock stopped, a closing move that still ran after the rig is gone would show as a
    // time scale above zero at the end.
    engine::Time::SetTimeScale(0.0f);
    bullets->ThrowBullet_Building(hit);
    bullets->ThrowBullet_LastShot_Target(hit);
    Frames(2);
    ASSERT_NE(cams->ActionCamera.Get(), nullptr);
    ASSERT_NE(cams->ActionCamera->GetTransform().Parent(), &rig->GetTransform()) << "riding the bullet";
    GameObject::Destroy(rigObject);
    Frames(1);
    Seconds(6.0);
    EXPECT_EQ(Out("Bullet_000"), 0);
    EXPECT_EQ(Out("VFX_Impact000"), 0);
    EXPECT_EQ(Out("ImpactPoint"), 0);
    EXPECT_EQ(GameObject::Find("ActionCamera"), nullptr) << "the rig's cameras go with the rig";
    EXPECT_EQ(GameObject::Find("FPSCamera"), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "no closing move without the rig";
}

TEST_F(FlightTest, AFinalKillWithNoBulletToRideStillGivesTheWorldItsTimeBack) {
    const engine::RaycastHit hit = WallHit();
    // Without the pool there is no bullet for the cameras to ride. The shot still has to wait out
    // the flight time and then raise the time scale: zero at 4.9 s, full by 7.1 s. Otherwise the
    // world would stay frozen.
    GameObject::Destroy(pool->GetGameObject());
    Frames(1);
    engine::Time::SetTimeScale(0.0f);  // as the kill rule leaves it
    bullets->ThrowBullet_LastShot_Target(hit);
    Seconds(4.9);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Seconds(2.2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

struct DecalCase {
    const char* language;
    const char* texture;
};

TEST_F(FlightTest, TheHitDecalFollowsTheLanguageFromTheNextEnabling) {
    auto* texts = core->AddComponent<LocalizationDataManager_v2>();
    MainCore::Instance()->localizationDataManager_v2 = texts;
    GameObject* victim =
        Actor_("Victim", rig->GetTransform().Position() + rig->GetTransform().Forward() * 10.0f);
    Frames(1);
    // One unit towards the rig from the victim, at body height, so the spot lies in front of the
    // body capsule (radius 0.25) and not on it. The onSurface check below is made for a spot given
    // off the body.
    const glm::vec3 spot =
        victim->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f) - rig->GetTransform().Forward();
    for (const DecalCase& c :
         {DecalCase{"Korean", "HitDecal_Light"}, DecalCase{"English", "HitDecal_Hard"}}) {
        SCOPED_TRACE(c.language);
        texts->language = c.language;
        // Painted before the re-enabling, so the texture is still the earlier one: in the English
        // round that is HitDecal_Light, chosen in the Korean round.
        decals->DrawHitDecal(victim, spot, rig->GetTransform().Rotation());
        EXPECT_NE(engine::DecalPainter::On(victim).back().texture, c.texture)
            << "not before the next enabling";
        decals->SetEnabled(false);
        decals->SetEnabled(true);
        decals->DrawHitDecal(victim, spot, rig->GetTransform().Rotation());
        const auto painted = engine::DecalPainter::On(victim);
        ASSERT_FALSE(painted.empty());
        EXPECT_EQ(painted.back().texture, c.texture);
        EXPECT_EQ(painted.back().size, decals->hitDecalSize);
        EXPECT_TRUE(painted.back().onSurface);
    }
}

// ------------------------------------------------------------------------------ the first stage's final kill

class FinalKillTest : public StageFixture {
  protected:
    static constexpr float kDt = 1.0f / 30.0f;


    // Turns the view so the rig's ray runs at the object's collider.
    static void AimAt(Player* rig, const std::string& path) {
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        const glm::vec3 centre = go->GetComponent<engine::Collider>()->ComputeWorldShape().boundsCenter;
        PlayerRotationController* look = rig->playerRotationController;
        Transform* parent = rig->GetTransform().Parent();
        // The look angles are relative to the parent's rotation and the original one, so the world
        // direction is first taken back through both. World angles set directly would miss
        // whenever the two together turn the view.
        const glm::quat base = (parent ? parent->Rotation() : glm::quat(1, 0, 0, 0)) * look->originalRotation;
        const glm::vec3 d =
            glm::normalize(glm::inverse(base) * glm::normalize(centre - rig->GetTransform().Position()));
        // d has unit length, which asin needs. Straight ahead, (0, 0, 1), gives 0 and 0; (1, 0, 0)
        // gives a yaw of 90; (0, 0.5, 0.866) gives a pitch of 30 degrees.
        look->rotationX = glm::degrees(std::atan2(d.x, d.z));
        look->rotationY = glm::degrees(std::asin(d.y));
        // The angles are only stored above; frames have to run before the rig turns and its ray
        // follows.
        engine::Engine::StepFrames(2, kDt);
    }

    static GameObject* FlyingBullet(engine::SpawnPool* pool) {
        GameObject* go = GameObject::Find("Bullet_000");  // free ones wait inactive in the pool
        return go && pool->IsSpawned(go) ? go : nullptr;
    }

    static void RunFor(double s) { engine::Engine::RunFor(s, kDt); }
};

TEST_F(FinalKillTest, TheWorldStandsStillWhileTheCamerasRideTheBulletThenTimeComesBackAndTheStageIsWon) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    engine::Engine::RunFor(1.1, kDt);  // the stage's preloaded effects are back
    AimAt(rig, "Actors/Target_Boss/Head");
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    // Taken after the preload has settled, or effects on their way back would be counted as still
    // out and the comparison at the end would fail.
    const int bulletsMade = pool->CountAll("Bullet_000");
    const int outBefore = pool->CountSpawned();
    PlayerCameraController* cams = rig->playerCameraController;
    engine::EventLog::Clear();

    rig->playerShootController->Shoot();
    engine::Engine::StepFrames(1, kDt);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    GameObject* bullet = FlyingBullet(pool);
    ASSERT_NE(bullet, nullptr);
    Bullet* look = bullet->GetComponent<Bullet>();
    ASSERT_NE(look, nullptr);
    for (GameObject* cam : {cams->ActionCamera.Get(), cams->FPSCamera.Get()}) {
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->ActiveSelf());
        EXPECT_EQ(cam->GetTransform().Parent(), &bullet->GetTransform());
    }
    EXPECT_FALSE(cams->MainCamera->ActiveSelf());
    // The rest places of both pieces, copied before they move, so each later check can tell
    // whether a piece has left.
    const glm::vec3 bottomAt = look->Bottom->LocalPosition(), middleAt = look->Middle->LocalPosition();

    // The bottom piece leaves after a third of the ride, the middle after two thirds.
    RunFor(1.55);
    // About 1.58 s into the ride, shortly before a third of five seconds (1.67 s); the next 0.3 s
    // take it past that point.
    EXPECT_EQ(look->Bottom->LocalPosition(), bottomAt);
    RunFor(0.3);
    EXPECT_LT(look->Bottom->LocalPosition().z, bottomAt.z);
    EXPECT_EQ(look->Middle->LocalPosition(), middleAt);
    RunFor(1.6);
    EXPECT_LT(look->Middle->LocalPosition().z, middleAt.z);
    RunFor(1.3);  // 4.75 s: the bottom piece has fallen away, the middle one still falls
    EXPECT_FALSE(look->Bottom->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(look->Middle->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(cams->ActionCamera->GetTransform().Parent(), &bullet->GetTransform());
    EXPECT_GT(cams->ActionCamera->GetComponent<engine::MotionBlur>()->blurAmount, 0.15f);

    RunFor(0.4);  // landed
    EXPECT_FALSE(pool->IsSpawned(bullet));
    for (GameObject* cam : {cams->ActionCamera.Get(), cams->FPSCamera.Get()})
        EXPECT_EQ(cam->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(cams->ActionCamera->GetComponent<engine::MotionBlur>()->Enabled());
    EXPECT_EQ(rig->GetGameObject()->Layer(), engine::Layers::NameToLayer("HidingObjects"));
    // At a little over 5.1 s the clock has just begun to come back, so the scale must lie strictly
    // between stopped and full; a jump straight to 1 would fail.
    const float rising = engine::Time::TimeScale();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 1.0f);
    EXPECT_TRUE(engine::EventLog::Find("mission_result").size() == 1);
    EXPECT_FALSE(engine::DecalPainter::On(GameObject::Find("Actors/Target_Boss")).empty())
        << "the kill's decal is painted when the bullet lands";
    // The mission is already decided, with one result in the log, but the success screen has to
    // wait until time is back.
    EXPECT_FALSE(Mission_X::Instance()->ui_MissionResultSuccessMenu_1->GetGameObject()->ActiveSelf());

    RunFor(1.0);
    EXPECT_GT(engine::Time::TimeScale(), rising);
    RunFor(1.2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Mission_X::Instance()->ui_MissionResultSuccessMenu_1->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->CountAll("Bullet_000"), bulletsMade);
    EXPECT_EQ(pool->CountSpawned(), outBefore) << "bullet, flash, shell and probe all went back";
}


// The kill rule flies each shot kind with its own bullet: a lethal pellet carries the cameras on the pellet
// itself (no single bullet is taken), and a piercing shot through a bystander into a wall lands on the wall.
TEST_F(FinalKillTest, ALethalPelletRidesItsOwnPelletAndAPiercingShotLandsOnTheWallBehind) {
    Player* rig = StartMission();
    ASSERT_NE(rig, nullptr);
    engine::SpawnPool* pool = engine::PoolManager::Get("GamePoolManager");
    ASSERT_NE(pool, nullptr);
    // Collects the hits along the whole ray, so an object behind something else can still be
    // picked out by name. The aim is the collider's bounds centre, which need not be the object's
    // own position.
    auto rays = [rig](const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        const glm::vec3 from = rig->GetTransform().Position();
        const glm::vec3 to = go ? go->GetComponent<engine::Collider>()->ComputeWorldShape().boundsCenter : from;
        return engine::Physics::RaycastAll(from, glm::normalize(to - from), 1000.0f);
    };
    auto first = [](const std::vector<engine::RaycastHit>& hits, const std::string& name) {
        for (const auto& h : hits)
            if (h.GetGameObject() && h.GetGameObject()->Name() == name) return h;
        ADD_FAILURE() << "no hit on " << name;
        return engine::RaycastHit();
    };
    KillmodeManager* rule = GameObject::FindObjectsOfType<KillmodeManager>().front();
    ASSERT_NE(rule, nullptr);
    HitAction* record = rig->GetGameObject()->AddComponent<HitAction>();

    // A bystander pierced on the way to a wall (tough enough to live): the bullet ends in the building.
    GameObject::Find("Actors/Citizen_03")->GetComponent<Actor>()->actorEnergy->currentEnergy = 100000;
    const auto throughCitizen = rays("Actors/Citizen_03/Body");
    record->hitPenetration = HitPenetration{};
    record->hitPenetration.hits_Target = {first(throughCitizen, "Body")};
    record->hitPenetration.hit_LastOne = record->hitPenetration.hits_Target.front();
    // This hit comes from a separate ray at the building, so the wall need not stand exactly
    // behind the citizen: the rule is given the record and goes by that.
    record->hitPenetration.hit_Building = first(rays("Map/Building_03"), "Building_03");
    record->hitPenetration.buildingHit = true;
    const int impactsBefore = pool->CountSpawned("VFX_Impact000");
    rule->CheckHitObject_Penetration(record);
    RunFor(5.2);
    EXPECT_EQ(pool->CountSpawned("VFX_Impact000"), impactsBefore + 1) << "the wall behind shows the impact";
    EXPECT_FALSE(engine::EventLog::Find("actor_hit").empty()) << "the bystander is hit as the bullet lands";

    // A pellet that kills the last target.
    rig->playerShootController->oneShotQuantity = 1;
    rig->playerBulletController->SpawnBullet();
    GameObject* pellet = GameObject::Find("ShotgunBullet_000");
    ASSERT_NE(pellet, nullptr);
    const int singlesOut = pool->CountSpawned("Bullet_000");
    record->hit = first(rays("Actors/Target_Boss/Head"), "Head");
    record->direction = glm::normalize(record->hit.point - rig->GetTransform().Position());
    record->index = PlayerBulletController::IndexText(0);
    rule->CheckHitObject_ShotGun(record);
    engine::Engine::StepFrames(1, kDt);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(pool->CountSpawned("Bullet_000"), singlesOut) << "no single bullet for a pellet";
    EXPECT_EQ(rig->playerCameraController->ActionCamera->GetTransform().Parent(), &pellet->GetTransform());
    RunFor(5.2);
    EXPECT_EQ(pellet->GetTransform().Position(), glm::vec3(0, -10, 0)) << "a landed pellet is parked";
    // Past the landing the clock is rising again; at about 5.2 s it need not have reached 1 yet.
    EXPECT_GT(engine::Time::TimeScale(), 0.0f);
}

}  // namespace
