#pragma once
// The first mission (or another stage) loaded for checks with its rig, HUD and actors in place; shots are delivered to an
// actor's zone as a kill rule would, and the bullet's landing plays the queued effects.
#include <string>

#include "actors/Actor.h"
#include "actors/ActorBoltLogic.h"
#include "actors/ActorMoveController.h"
#include "core/MainCore.h"
#include "core/sound/GameSoundManager.h"
#include "devtools/RunnerMission.h"
#include "engine/log/EventLog.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/navigation/WaypointPath.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"
#include "tests/core/BootFixture.h"

// A stage of the tests' choosing, loaded for checks.
class ActorStageFixture : public BootFixture {
protected:
    using Zone = ActorCollider::PersonColliderType;

    void LoadStage(const std::string& stage) {
        ASSERT_TRUE(LoadMissionForChecks(stage));
        ASSERT_TRUE(StepUntil([] { return Mission_X::Instance() && !Mission_X::Instance()->startSteps.empty(); }));
        m = Mission_X::Instance();
        ASSERT_TRUE(m->player && m->player->playerDecalController);
    }

    static Actor* Find(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Actors/" + name);
        return go ? go->GetComponent<Actor>() : nullptr;
    }

    // The shot a kill rule hands to the zone: the zone's centre, facing the firing tower.
    static void Shoot(Actor* actor, Zone zone, int damage) {
        for (ActorCollider* c : actor->GetGameObject()->GetComponentsInChildren<ActorCollider>())
            if (c->currentPersonColliderType == zone) {
                c->Hit(damage, c->GetTransform().Position(), glm::vec3(0, 0, -1));
                return;
            }
        ADD_FAILURE() << "no such zone on " << actor->Name();
    }

    // The bullet lands: the queued effects play and the queue is emptied.
    int Land() {
        auto effects = std::move(m->player->playerDecalController->ActorHitEffect);
        m->player->playerDecalController->ActorHitEffect.clear();
        for (auto& fn : effects) fn();
        return static_cast<int>(effects.size());
    }

    static void StepSeconds(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30.0) engine::Engine::Step(1.0f / 30.0f);
    }

    // Gives the actor what a run-away needs when the stage content does not: a logic, an agent, a mover and
    // a way out.
    static ActorMoveController* Ready(Actor* actor) {
        engine::GameObject* go = actor->GetGameObject();
        if (!actor->actorBoltLogic) actor->actorBoltLogic = go->AddComponent<ActorBoltLogic>();
        if (!actor->actorMoveController) {
            go->SetActive(false);
            go->AddComponent<engine::NavMeshAgent>();
            go->AddComponent<engine::NavPathMover>();
            auto* move = go->AddComponent<ActorMoveController>();
            auto* out = engine::GameObject::Create(actor->Name() + "_Out")->AddComponent<engine::WaypointPath>();
            out->points = {go->GetTransform().Position() + glm::vec3(0, 0, 40)};
            move->runAwayPath = out;
            actor->actorMoveController = move;
            go->SetActive(true);
        }
        return actor->actorMoveController.Get();
    }

    // How often the graphs of `object` raised `name`.
    static int GraphEvents(const std::string& object, const std::string& name) {
        int n = 0;
        for (const auto& e : engine::EventLog::Find("graph_event"))
            if (e.fields.value("object", "") == object && e.fields.value("name", "") == name) ++n;
        return n;
    }

    static int Screams() {
        int n = 0;
        for (const std::string& s : MainCore::Instance()->gameSoundManager->Audio().PlayedNames())
            if (s.find("Scream") != std::string::npos) ++n;
        return n;
    }

    Mission_X* m = nullptr;
};

class ActorMissionFixture : public ActorStageFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        LoadStage("Mission_00_Normal_000");
    }
};
