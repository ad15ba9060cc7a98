/*
 * Gives a car its model, reports its progress along a path and shows its smoke and explosion. At
 * each enable the selector swaps the model before it lets the car move, and the event component
 * binds fresh listeners to the path mover, whose arrivals then pass through CallEvent to both
 * kinds of graph. Pooled effects are placed at the car's position and remembered by handle, so
 * that a graph can later return them by kind. The effect controller instead switches on objects
 * the car already holds, from a callback queued on the player's rig.
 */
#include "actors/CarProps.h"

#include "actors/ActorMoveEvent.h"
#include "core/GameUtils.h"
#include "engine/graph/FlowGraph.h"
#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavPathMover.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "mission/Mission_X.h"
#include "player/EffectLayers.h"
#include "player/Player.h"
#include "player/PlayerDecalController.h"

ENGINE_REGISTER_COMPONENT(Car)
ENGINE_REGISTER_COMPONENT(CarSelector)
ENGINE_REGISTER_COMPONENT(CarNavMoveEvent)
ENGINE_REGISTER_COMPONENT(CarBoltLogic)
ENGINE_REGISTER_COMPONENT(CarEffectController)

ENGINE_GRAPH_OPERATION(CarBoltLogic, "WayPoint_1", &CarBoltLogic::WayPoint_1)
ENGINE_GRAPH_OPERATION(CarBoltLogic, "SetSmokeEffect", [](CarBoltLogic& self, engine::Transform* car) { self.SetSmokeEffect(car); })
ENGINE_GRAPH_OPERATION(CarBoltLogic, "SetSmokeEffect",
                       [](CarBoltLogic& self, engine::Transform* car, float sec) { self.SetSmokeEffect(car, sec); })
ENGINE_GRAPH_OPERATION(CarBoltLogic, "SetExplodeEffect", [](CarBoltLogic& self, engine::Transform* car) { self.SetExplodeEffect(car); })
ENGINE_GRAPH_OPERATION(CarBoltLogic, "SetExplodeEffect",
                       [](CarBoltLogic& self, engine::Transform* car, float sec) { self.SetExplodeEffect(car, sec); })
ENGINE_GRAPH_OPERATION(CarBoltLogic, "SetDespawnEffect", &CarBoltLogic::SetDespawnEffect)
ENGINE_GRAPH_OPERATION(CarNavMoveEvent, "CallEvent", &CarNavMoveEvent::CallEvent)
ENGINE_GRAPH_OPERATION(CarEffectController, "Play_CarExplosion", &CarEffectController::Play_CarExplosion)

namespace {
// Placing and taking back must look in the same pool, because SetDespawnEffect gives back only
// what that pool reports as spawned.
constexpr const char* kPool = "GamePoolManager";
}

void Car::Describe(engine::FieldSet<Car>& f) { f.Field("carSelector", &Car::carSelector); }

// ---- CarSelector ----------------------------------------------------------------------------------

void CarSelector::Describe(engine::FieldSet<CarSelector>& f) {
    f.Field("carPrefabList", &CarSelector::carPrefabList).Field("modelPosition", &CarSelector::modelPosition);
}

// Either component may be absent; the one that exists is still switched.
void CarSelector::SetMovers(bool on) {
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(on);
    if (auto* mover = GetComponent<engine::NavPathMover>()) mover->SetEnabled(on);
}

// Holds the car still until OnEnable has given it a model and switches the movers on again.
void CarSelector::Awake() { SetMovers(false); }

void CarSelector::OnEnable() {
    // The old model has to go before the new one is added, since Reset destroys whatever hangs
    // under `modelPosition` at that moment.
    Reset();
    SetObject();
    SetMovers(true);
}

void CarSelector::Reset() {
    engine::Transform* at = modelPosition.Get();
    if (!at) return;
    // Destruction waits for the end of the frame, so until then the old model and the one
    // SetObject adds share this parent.
    for (engine::Transform* child : at->Children()) engine::GameObject::Destroy(child->GetGameObject());
}

void CarSelector::SetObject() {
    engine::Transform* at = modelPosition.Get();
    if (!at || carPrefabList.empty()) {
        engine::Log::Warn("CarSelector '" + Name() + "': no model list or no model position; the car shows no model");
        return;
    }
    // The index depends on Range leaving out its upper bound: with three templates it is called
    // with 0 and 3, and 3 itself would lie past the end. The check above keeps an empty list away
    // from the draw.
    const std::string& templ = carPrefabList[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(carPrefabList.size())))];
    engine::GameObject* model = engine::Resources::Instantiate(templ, at);
    if (!model) return;
    engine::Transform& t = model->GetTransform();
    // The model takes over the pose of `modelPosition` exactly; offsets stored in the template's
    // root are overwritten.
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
}

// ---- CarNavMoveEvent ------------------------------------------------------------------------------

void CarNavMoveEvent::Describe(engine::FieldSet<CarNavMoveEvent>& f) {
    f.Field("flowController", &CarNavMoveEvent::flowController, engine::kSetByGame);
}

void CarNavMoveEvent::Awake() {
    if (!flowController) flowController = GetComponent<engine::FlowGraphController>();
}

void CarNavMoveEvent::OnEnable() {
    // Looked up again at every enable; without a mover the reference ends up null and nothing is
    // bound.
    currentNavMove = GetComponent<engine::NavPathMover>();
    engine::NavPathMover* mover = currentNavMove.Get();
    if (!mover) return;
    // Replacing the whole list drops the listeners of an earlier enable, so an arrival is not
    // reported twice. It also drops listeners that others put on this mover before.
    mover->events.assign(mover->waypoints.size(), engine::WaypointEvent());
    engine::Ref<CarNavMoveEvent> self(this);
    // A path of 12 waypoints gets 12 event slots, of which the first 8 report and the last 4 stay
    // empty; a path of 3 binds all 3.
    const size_t bound = std::min(mover->events.size(), static_cast<size_t>(ActorMoveEvent::kWaypointEvents));
    for (size_t i = 0; i < bound; ++i)
        mover->events[i].AddListener([self, i] {
            // The mover may outlive this component, so the listener holds a checked reference
            // instead of a bare `this`.
            if (self) self->Action_NavMovePath(static_cast<int>(i));
        });
}

void CarNavMoveEvent::CallEvent(const std::string& eventName) {
    // The scene graph hears the event before the flow graph. A missing flow controller skips only
    // the second step.
    GameUtils::Log(eventName);
    ActorMoveEvent::SendEvent_Script(GetGameObject(), eventName);
    ActorMoveEvent::SendEvent_FlowGraph(flowController.Get(), eventName);
}

void CarNavMoveEvent::Action_NavMovePath(int index) {
    if (index < 0 || index >= ActorMoveEvent::kWaypointEvents) return;
    CallEvent("Action_NavMovePath_" + std::to_string(index));
}

// ---- CarBoltLogic ---------------------------------------------------------------------------------

void CarBoltLogic::WayPoint_1() { engine::Graphs::TriggerEvent(GetGameObject(), "WayPoint_1"); }

// Works in three steps: spawn, fit to the car as its child, then release into the world. A null
// result is stored by the callers as well, so a failed placement clears the handle of that kind.
engine::GameObject* CarBoltLogic::PlaceEffect(const std::string& entry, engine::Transform* car) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    if (!pool || !car) {
        engine::Log::Warn("CarBoltLogic '" + Name() + "': no pool '" + kPool + "' or no car for " + entry);
        return nullptr;
    }
    engine::GameObject* effect = pool->Spawn(entry);
    if (!effect) return nullptr;
    GameUtils::SetLayerRecursively(effect, ProjectLayer("DynamicObjects"));
    engine::Transform& t = effect->GetTransform();
    // Parented for a moment so that the zero offset and rotation below mean the car's own pose.
    // For a car at (10, 0, 5) the effect ends at (10, 0, 5) and keeps that place after the
    // release.
    t.SetParent(car, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    // Left where the car was, so the car drives on without it.
    t.SetParent(nullptr, true);
    engine::EventLog::EmitDetail("effect", {{"name", entry}, {"object", car->GetGameObject()->Name()}, {"action", "play"}},
                           "effect " + entry + " at " + car->GetGameObject()->Name());
    return effect;
}

// The handle names the latest smoke only, and that is the one SetDespawnEffect can return.
void CarBoltLogic::SetSmokeEffect(engine::Transform* car) { smoke = PlaceEffect("VFX_CarSmoke", car); }
void CarBoltLogic::SetExplodeEffect(engine::Transform* car) { explode = PlaceEffect("VFX_CarExplosion", car); }
// The member pointer's type picks the overload without a delay, so the timer places the effect
// directly and does not start another wait.
void CarBoltLogic::SetSmokeEffect(engine::Transform* car, float sec) { After(sec, &CarBoltLogic::SetSmokeEffect, car); }
void CarBoltLogic::SetExplodeEffect(engine::Transform* car, float sec) { After(sec, &CarBoltLogic::SetExplodeEffect, car); }

// The effect appears where the car is when the time is up, not where it was at the call. If the
// car is gone by then, PlaceEffect receives null, logs it and leaves the handle null.
void CarBoltLogic::After(float sec, void (CarBoltLogic::*effect)(engine::Transform*), engine::Transform* car) {
    engine::Ref<CarBoltLogic> self(this);
    engine::Ref<engine::Transform> where(car);
    // An earlier delayed effect keeps running; only its handle is replaced.
    timer = engine::Timers::After(sec, [self, where, effect] {
        if (self) (self.Get()->*effect)(where.Get());
    });
}

void CarBoltLogic::SetDespawnEffect(const std::string& explodeOne) {
    engine::GameObject* effect = explodeOne == "explode" ? explode.Get() : explodeOne == "smoke" ? smoke.Get() : nullptr;
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    // IsSpawned stops a second return of an effect that has already gone back, since the handle is
    // not cleared here.
    if (!effect || !pool || !pool->IsSpawned(effect)) return;
    // Copied first, so the log line does not depend on the object once the pool has it back.
    const std::string name = effect->Name();
    pool->Despawn(effect);
    engine::EventLog::EmitDetail("effect", {{"name", name}, {"object", GetGameObject()->Name()}, {"action", "stop"}},
                           "effect " + name + " of " + GetGameObject()->Name() + " stopped");
}

// ---- CarEffectController --------------------------------------------------------------------------

void CarEffectController::Describe(engine::FieldSet<CarEffectController>& f) {
    f.Field("carExplosion", &CarEffectController::carExplosion).Field("carSmoke", &CarEffectController::carSmoke);
}

void CarEffectController::OnEnable() {
    // A car that is enabled again starts without the effects of its last explosion.
    if (engine::GameObject* e = carExplosion.Get()) e->SetActive(false);
    if (engine::GameObject* s = carSmoke.Get()) s->SetActive(false);
}

void CarEffectController::Play_CarExplosion() {
    Mission_X* m = Mission_X::Instance();
    Player* rig = m ? m->player.Get() : nullptr;
    PlayerDecalController* effects = rig ? rig->playerDecalController : nullptr;
    if (!effects) {
        engine::Log::Warn("CarEffectController '" + Name() + "': no rig to play the explosion with its shot");
        return;
    }
    engine::Ref<CarEffectController> self(this);
    // Nothing shows at this call: the callback waits in the rig's list and checks its references
    // when it runs, as the car may be gone by then.
    effects->ActorHitEffect.push_back([self] {
        if (!self) return;
        if (engine::GameObject* e = self->carExplosion.Get()) e->SetActive(true);
        if (engine::GameObject* s = self->carSmoke.Get()) s->SetActive(true);
    });
}
