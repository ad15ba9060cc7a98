// The effect components and scene setters on objects stepped by the engine: blood and the language,
// a standing clock, pushes, a spawn at the first contact, and the mirror's camera.
#include <gtest/gtest.h>

#include "core/data/LocalizationDataManager_v2.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Renderer.h"
#include "engine/time/Time.h"
#include "player/EffectComponents.h"
#include "core/MainCore.h"
#include "tests/core/BootFixture.h"

namespace {

class EffectComponentsTest : public BootFixture {
  protected:
    void SetUp() override {
        // The flag has to stand before the base set-up runs, as that call does the booting.
        withServer = false;
        BootFixture::SetUp();
    }
    static void Frames(int n) { engine::Engine::StepFrames(n, 1.0f / 30.0f); }
};

TEST_F(EffectComponentsTest, BloodHidesInKoreanOnlyAlsoWhenEnabledAgain) {
    ASSERT_TRUE(BootToDataLoader());
    LocalizationDataManager_v2* loc = MainCore::Instance()->localizationDataManager_v2;
    ASSERT_NE(loc, nullptr);
    for (const char* language : {"Korean", "English"}) {
        SCOPED_TRACE(language);
        // The language is in place before the blood is made, because the first check reads what
        // the blood's components did on being instantiated, with no frame in between.
        loc->language = language;
        engine::GameObject* blood = engine::Resources::Instantiate("InGame/Pools/Blood000");
        ASSERT_NE(blood, nullptr);
        engine::GameObject* splash = blood->GetTransform().Find("Splash")->GetGameObject();
        const bool shows = std::string(language) != "Korean";
        EXPECT_EQ(splash->ActiveSelf(), shows);
        // Switching the splash on by hand must not bring it back in Korean: it has to be hidden at
        // this enabling too, not just at the first. In English it simply stays on.
        splash->SetActive(true);
        EXPECT_EQ(splash->ActiveSelf(), shows);
    }
}

TEST_F(EffectComponentsTest, WhileTheClockStandsNothingDriftsOrCountsDown) {
    auto* go = engine::GameObject::Create("Drift");
    auto* move = go->AddComponent<Zolvar_MoveThis>();
    move->x_speed = 2.0f;
    auto* timed = go->AddComponent<Zolvar_DestroyThisTimed>();
    timed->destroyTime = 0.05f;
    Frames(2);
    const glm::vec3 before = go->GetTransform().Position();
    EXPECT_GT(before.x, 0.0f);

    engine::Time::SetTimeScale(0.0f);
    Frames(10);
    // Compared exactly, without a tolerance: at a time scale of zero a step must add nothing, not
    // even a rounding difference.
    EXPECT_EQ(go->GetTransform().Position(), before);
    const float total = timed->time;
    // Five rounds of one frame each come to about 0.17 s of real time, over three times the 0.05 s
    // limit. A timer that counted unscaled time would switch the object off here.
    for (int i = 0; i < 5; ++i) {
        go->SetActive(false);
        go->SetActive(true);
        Frames(1);
    }
    EXPECT_EQ(timed->time, total);
    EXPECT_TRUE(go->ActiveSelf());

    // Back at speed, the enabling that passes the threshold switches the object off.
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(EffectComponentsTest, PushesDrawTheirRandomPartAtEachEnabling) {
    struct Row {
        const char* name;
        float x_rnd;
        bool local;
        float minX, maxX;
    };
    // The push along x is left at its default in each row, and the bounds show it as 1. With x_rnd
    // at 0.5 the draw may go half a unit either way, from 0.5 to 1.5; with 0 both bounds close on
    // 1.
    const Row rows[] = {{"no random part", 0.0f, true, 1.0f, 1.0f}, {"the default", 0.5f, true, 0.5f, 1.5f},
                        {"world axes", 0.0f, false, 1.0f, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* go = engine::GameObject::Create("Debris");
        // A quarter turn sets the object's x apart from the world's x, so a unit push along the
        // wrong axes would be off by about 1.4 and fail the check.
        go->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        // Kept inactive while the body and the push are set up, so that the first enabling already
        // sees the row's x_rnd and local.
        go->SetActive(false);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->velocity = glm::vec3(5.0f);
        auto* push = go->AddComponent<Zolvar_InitialForce>();
        push->x_rnd = row.x_rnd;
        push->local = row.local;
        for (int i = 0; i < 5; ++i) {
            go->SetActive(true);
            EXPECT_GE(push->x_act, row.minX);
            EXPECT_LE(push->x_act, row.maxX);
            // The old velocity is dropped; the push runs along the object's own x (here world -z).
            const glm::vec3 expected = row.local ? go->GetTransform().Rotation() * glm::vec3(push->x_act, 0, 0)
                                                 : glm::vec3(push->x_act, 0, 0);
            EXPECT_NEAR(glm::length(body->velocity - expected), 0.0f, 1e-4f);
            go->SetActive(false);
        }
    }
}

TEST_F(EffectComponentsTest, AContactSpawnsTheCopyAndLeavesTheBodyAndRendererBehind) {
    auto* ground = engine::GameObject::Create("Ground");
    // The box is centred on the origin, so its top lies at 0.5 and a shell of radius 0.2 rests
    // with its centre near 0.7. The 1.0 bounds below sit between that and the start height of 2.0.
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 1.0f, 20.0f));
    auto* shell = engine::GameObject::Create("Shell");
    shell->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    shell->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    shell->AddComponent<engine::Rigidbody>();
    shell->AddComponent<engine::Renderer>();
    // The particles are on a child, so the check that they stopped also shows that the contact
    // reaches below the shell itself.
    auto* sparks = engine::GameObject::Create("Sparks", shell)->AddComponent<engine::ParticleSystem>();
    sparks->Play();
    auto* spawn = shell->AddComponent<Zolvar_SpawnOnContact>();
    spawn->createThis = "InGame/Pools/VFX_Impact000";
    engine::EventLog::Clear();
    engine::Engine::RunFor(2.0, 1.0f / 30.0f);

    EXPECT_EQ(shell->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(shell->GetComponent<engine::Renderer>(), nullptr);
    EXPECT_NE(shell->GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_FALSE(sparks->IsPlaying());
    EXPECT_EQ(spawn->p.size(), 1u);
    ASSERT_NE(engine::GameObject::Find("VFX_Impact000"), nullptr);
    EXPECT_LT(engine::GameObject::Find("VFX_Impact000")->GetTransform().Position().y, 1.0f);
    EXPECT_LT(shell->GetTransform().Position().y, 1.0f);
}

TEST_F(EffectComponentsTest, TheMirrorTakesTheNamedCameraOrKeepsItsOwn) {
    auto* camGo = engine::GameObject::Create("MirrorCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    auto* own = engine::GameObject::Create("OwnCamera")->AddComponent<engine::Camera>();
    // The first name exists in the scene and must win over the mirror's own camera; the second
    // matches no object, so the camera set beforehand has to survive.
    for (auto [name, expected] : {std::pair{"MirrorCamera", cam}, std::pair{"Nobody", own}}) {
        SCOPED_TRACE(name);
        auto* glass = engine::GameObject::Create("Glass");
        // The glass is inactive until the mirror, its own camera and the name are all set, so the
        // setter is enabled with everything in place.
        glass->SetActive(false);
        auto* mirror = glass->AddComponent<engine::PlanarMirror>();
        mirror->camera = own;
        glass->AddComponent<MirrorTransparentSetter>()->cameraName = name;
        glass->SetActive(true);
        EXPECT_EQ(mirror->camera.Get(), expected);
    }
}

}  // namespace
