#pragma once
// A stage (the first unless told otherwise) loaded through the game's own scene switcher, its rig
// armed and its briefing's start button pressed, driven by frames on the test clock.
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "mission/ControlUI.h"
#include "mission/ControlUI_Tutorial.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerShootController.h"
#include "tests/core/BootFixture.h"

class StageFixture : public BootFixture {
  protected:
    static constexpr float kStageDt = 1.0f / 30.0f;

    // The armed rig once the stage has started, or null when any step did not happen.
    // With `load` false the stage is one the game itself is loading (a retry) over the one now played.
    Player* StartMission(bool load = true) {
        // A stage already running keeps its rig until the new scene replaces it: wait for a new one, and read
        // it through a weak reference, as a scene load can destroy it while frames run.
        const engine::Ref<Player> before = Mission_X::Instance() ? Mission_X::Instance()->player : nullptr;
        if (load && !LoadMissionForChecks(stage_)) return nullptr;
        if (!StepUntil([before] {
                return Mission_X::Instance() && Mission_X::Instance()->player &&
                       Mission_X::Instance()->player.Get() != before.Get();
            }))
            return nullptr;
        engine::Ref<Player> rig = Mission_X::Instance()->player;
        if (!StepUntil([rig] { return rig && rig->isGameReadyComplete; }, 20)) return nullptr;
        engine::Button* start = nullptr;
        if (!StepUntil([&start] {
                start = MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
                return start != nullptr;
            }))
            return nullptr;
        if (beforeStart_) beforeStart_();
        if (!start->Click()) return nullptr;
        engine::Engine::StepFrames(3, kStageDt);
        if (skipTutorial_) SkipTutorial();
        return rig.Get();
    }

    // The first stage's tutorial walked to its last step, as if the player had looked and zoomed.
    static void SkipTutorial() {
        ControlUI* hud = Mission_X::Instance() ? Mission_X::Instance()->controlUI.Get() : nullptr;
        ControlUI_Tutorial* tutorial = hud ? hud->controlUI_Tutorial.Get() : nullptr;
        if (!tutorial || std::string_view(tutorial->CurrentStep()).empty()) return;
        tutorial->SetZoomTutorial();
        tutorial->SetShootTutorial();
        engine::Engine::StepFrames(1, kStageDt);
    }

    // Turns the view so the rig's own ray runs along `worldDir`.
    static void AimAlong(Player* rig, glm::vec3 worldDir) {
        PlayerRotationController* look = rig->playerRotationController;
        engine::Transform* parent = rig->GetTransform().Parent();
        const glm::quat base = (parent ? parent->Rotation() : glm::quat(1, 0, 0, 0)) * look->originalRotation;
        const glm::vec3 d = glm::normalize(glm::inverse(base) * glm::normalize(worldDir));
        look->rotationX = glm::degrees(std::atan2(d.x, d.z));
        look->rotationY = glm::degrees(std::asin(d.y));
        engine::Engine::StepFrames(2, kStageDt);
    }

    // Binds the rig's ray test to its own ray: on a stage with distance or wind the scope's mark would
    // turn the shot away from where AimAlong points.
    static void FireAlongTheRigsRay(Player* rig) {
        engine::Ref<PlayerShootController> hub(rig->playerShootController);
        hub->RaycastAll = [hub](const glm::quat& q, float d, std::vector<engine::RaycastHit>& out) {
            if (hub) hub->RaycastAll_Transform(q, d, out);
            else out.clear();
        };
    }

    static glm::vec3 Centre(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) return glm::vec3(0.0f);
        if (engine::Collider* c = go->GetComponent<engine::Collider>()) return c->ComputeWorldShape().boundsCenter;
        return go->GetTransform().Position();
    }

    bool skipTutorial_ = true;
    std::string stage_ = "Mission_00_Normal_000";
    // Runs on the briefing, just before its start button is pressed.
    std::function<void()> beforeStart_;
};
