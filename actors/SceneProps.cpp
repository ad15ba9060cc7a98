/*
 * Four small scene components that share no state. The helicopter runs a repeating timer from
 * Start to OnDestroy, and MovingObj lets graphs take an object from the pool, glide it and give it
 * back. The other two do their work once, at load. Timer and tween callbacks hold a Ref to their
 * component and test it first, so one that comes after the component is gone does nothing.
 */
#include "actors/SceneProps.h"

#include "engine/graph/GraphOperations.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Light.h"
#include "engine/pool/Pool.h"
#include "engine/time/Timers.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(HelicopterActionManager)
ENGINE_REGISTER_COMPONENT(MovingObj)
ENGINE_REGISTER_COMPONENT(NavMeshSurfaceController)
ENGINE_REGISTER_COMPONENT(DynamicDirectionalLightSetting)

ENGINE_GRAPH_OPERATION(MovingObj, "Spawn", &MovingObj::Spawn)
ENGINE_GRAPH_OPERATION(MovingObj, "DeSpawn", &MovingObj::DeSpawn)
ENGINE_GRAPH_OPERATION(MovingObj, "Tween", &MovingObj::Tween)

namespace {
constexpr const char* kPool = "GamePoolManager";
}

void HelicopterActionManager::Describe(engine::FieldSet<HelicopterActionManager>& f) {
    f.Field("propeller_Main", &HelicopterActionManager::propeller_Main)
        .Field("propeller_Tail", &HelicopterActionManager::propeller_Tail);
}

void HelicopterActionManager::Start() {
    engine::Ref<HelicopterActionManager> self(this);
    // Each tick starts a relative turn that lasts as long as the tick, so the turns join up: 12
    // ticks make 360 degrees. Change the interval and the tween's length together, or the turns
    // overlap or leave pauses.
    rotor_ = engine::Timers::Interval(
        0.1,
        [self] {
            engine::Transform* rotor = self ? self->propeller_Main.Get() : nullptr;
            if (rotor) engine::Tweens::LocalRotateBy(*rotor, glm::vec3(0.0f, 0.0f, 30.0f), 0.1f).SetLink(rotor);
        },
        false, engine::TimeKind::Unscaled);
}

void HelicopterActionManager::OnDestroy() { rotor_.Dispose(); }

void MovingObj::Describe(engine::FieldSet<MovingObj>& f) {
    f.Field("objectName", &MovingObj::objectName).Field("movingTime", &MovingObj::movingTime);
}

engine::Transform* MovingObj::Spawn() {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    engine::GameObject* go = pool ? pool->Spawn(objectName) : nullptr;
    // This message covers a missing pool; when the pool itself returns null, the null is passed on
    // without a message from here.
    if (!pool) engine::Log::Warn("MovingObj '" + Name() + "': no pool '" + kPool + "'; nothing is spawned");
    return go ? &go->GetTransform() : nullptr;
}

void MovingObj::DeSpawn(engine::Transform* obj) {
    engine::SpawnPool* pool = engine::PoolManager::Get(kPool);
    // The check makes a second DeSpawn of the same object harmless: once returned, it no longer
    // counts as spawned.
    if (pool && obj && pool->IsSpawned(obj->GetGameObject())) pool->Despawn(obj->GetGameObject());
}

void MovingObj::Tween(engine::Transform* obj, glm::vec3 src, glm::vec3 dst) {
    if (!obj) return;
    // The jump comes first because the move starts from where the object stands. The duration is
    // fixed, so speed follows distance: 10 units in 2 s is 5 units a second.
    obj->SetPosition(src);
    engine::Ref<MovingObj> self(this);
    engine::Tweens::Move(*obj, dst, movingTime).SetEase(engine::Ease::Linear).SetLink(obj).OnComplete([self] {
        if (self) engine::Graphs::TriggerEvent(self->GetGameObject(), "MoveComplete");
    });
}

void NavMeshSurfaceController::Describe(engine::FieldSet<NavMeshSurfaceController>& f) {
    f.Field("surfaces", &NavMeshSurfaceController::surfaces);
}

void NavMeshSurfaceController::Awake() {
    // Empty entries in the list are skipped.
    for (const auto& surface : surfaces)
        if (engine::NavMeshSurface* s = surface.Get()) s->SetEnabled(false);
    SetEnabled(false);
}

void DynamicDirectionalLightSetting::Describe(engine::FieldSet<DynamicDirectionalLightSetting>& f) {
    f.Field("staticLight", &DynamicDirectionalLightSetting::staticLight);
}

void DynamicDirectionalLightSetting::Start() {
    dynamicLight = GetComponent<engine::Light>();
    engine::Light* dynamic = dynamicLight.Get();
    const engine::Light* baked = staticLight.Get();
    // Both lights are checked before anything is copied, so after the warning the light here is
    // unchanged.
    if (!dynamic || !baked) {
        engine::Log::Warn("DynamicDirectionalLightSetting '" + Name() + "': no light here or no baked light to copy");
        return;
    }
    dynamic->intensity = baked->intensity;
    dynamic->color = baked->color;
    engine::Transform& t = GetTransform();
    // Position and rotation are copied in world space, so the two lights may have different
    // parents; the scale is the local one.
    t.SetPosition(baked->GetTransform().Position());
    t.SetRotation(baked->GetTransform().Rotation());
    t.SetLocalScale(baked->GetTransform().LocalScale());
}
