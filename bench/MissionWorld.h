#pragma once
// The mission frame the benchmarks share: the player's rig placed from its template, placed actors each
// with a body capsule and a head sphere, a look drag every frame (a finger moving a few pixels), and two
// ray-all queries of the rig's shot length per physics step (the shot ray and the scope's probe), or
// with `scopeMark` the scope overlay's own mark step instead.
#include "BuildPaths.h"  // KESTRANE_SOURCE_DIR, KESTRANE_BUILD_DIR
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Touch.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Paths.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Streams.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerZoomControoller.h"
#include "player/Scope.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

struct MissionWorld {
    // With `scopeMark` the two queries per physics step are the overlay's mark step.
    explicit MissionWorld(int actors = 50, bool scopeMark = false) {
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(false);
        engine::Paths::SetDataRoot(KESTRANE_BUILD_DIR "/data");
        rig = engine::Resources::Instantiate("InGame/Player");
        if (!rig) return;
        rig->GetComponent<Player>()->playerRotationController->SetEnabled(true);
        for (int i = 0; i < actors; ++i) {
            auto* actor = engine::GameObject::Create("Actor_" + std::to_string(i));
            const float a = static_cast<float>(i) * 0.37f;
            actor->GetTransform().SetPosition(
                {std::sin(a) * (20.0f + i), 0.0f, 30.0f + std::cos(a) * (10.0f + i)});
            auto* body = engine::GameObject::Create("Body", actor)->AddComponent<engine::CapsuleCollider>();
            body->SetRadius(0.35f);
            body->SetHeight(1.6f);
            auto* headObj = engine::GameObject::Create("Head", actor);
            headObj->GetTransform().SetLocalPosition({0.0f, 0.9f, 0.0f});
            headObj->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
        }
        auto* ground = engine::GameObject::Create("Ground")->AddComponent<engine::BoxCollider>();
        ground->SetSize({400.0f, 1.0f, 400.0f});
        ground->SetCenter({0.0f, -1.5f, 0.0f});

        engine::Transform* rigT = &rig->GetTransform();
        if (scopeMark) {
            SetUpOverlay();
            engine::Touches::Down(0, finger);
            engine::Engine::StepFrames(3, kDt);
            return;
        }
        rays = engine::Streams::EveryFixedUpdate().Subscribe([this, rigT] {
            hits += engine::Physics::RaycastAll(rigT->Position(), rigT->Forward(), shotHits, 1000.0f);
            hits += engine::Physics::RaycastAll(rigT->Position(), rigT->Forward() + glm::vec3(0.001f, 0, 0),
                                                probeHits, 1000.0f);
        });
        engine::Touches::Down(0, finger);
        engine::Engine::StepFrames(3, kDt);
    }
    ~MissionWorld() {
        rays.Dispose();
        engine::Engine::Reset();
        engine::EventLog::SetKeepEntries(true);
    }

    // The overlay with its distance ladder on, as a distance challenge sets it up, zoomed to 4x.
    void SetUpOverlay() {
        engine::GameObject* root = engine::Resources::Instantiate("InGame/ScopeAim");
        overlay = root ? root->GetComponentInChildren<ScopeAim>(true) : nullptr;
        if (!overlay) return;
        Player* hub = rig->GetComponent<Player>();
        hub->playerZoomControoller->ScopeAim = overlay->GetGameObject();
        hub->WireHud({.scopeAim = overlay});
        overlay->GetGameObject()->SetActive(true);
        ScopeAim_DistanceUI* d = overlay->scopeAim_DistanceUI.Get();
        d->GetGameObject()->SetActive(true);
        d->Init();
        d->weaponRangeMax = 300.0f;
        d->weaponZoomMax = 4.0f;
        overlay->scopeAim_Mark->Init(overlay, {1920.0f, 1080.0f});
        hub->playerZoomControoller->zoomCount = 4.0f;
        overlay->SetZoom(4.0f);
        overlay->SetRaycast();
    }

    void Frame() {
        // Sweep left and right so the view keeps turning within its limits.
        step += 1;
        finger.x += (step / 60) % 2 == 0 ? 3.0f : -3.0f;
        engine::Touches::MoveTo(0, finger);
        engine::Engine::Step(kDt);
    }

    engine::GameObject* rig = nullptr;
    ScopeAim* overlay = nullptr;
    engine::Disposable rays;
    std::vector<engine::RaycastHit> shotHits, probeHits;
    glm::vec2 finger{960.0f, 540.0f};
    int step = 0;
    long hits = 0;
};

}  // namespace
