/*
 * Brings an actor back to its starting state at each enable: first the action type, live flag and
 * velocity, then its graphs, navigation agent and path mover; without an Actor it changes nothing.
 */
#include "actors/PooledActorLife.h"

#include "actors/Actor.h"
#include "engine/graph/SceneGraph.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"

ENGINE_REGISTER_COMPONENT(PooledActorLife)

void PooledActorLife::OnEnable() {
    Actor* actor = GetComponent<Actor>();
    if (!actor) return;
    actor->SetPersonActionType(GameDefine::ActorActionType::None);
    actor->isLive = true;
    actor->velocity = glm::vec3(0.0f);
    for (engine::SceneGraph* graph : GetComponents<engine::SceneGraph>()) graph->SetEnabled(true);
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) {
        agent->SetEnabled(true);
        // Stopping is a flag of its own, so enabling the agent is not enough.
        agent->isStopped = false;
    }
    if (auto* mover = GetComponent<engine::NavPathMover>()) mover->SetEnabled(true);
}
