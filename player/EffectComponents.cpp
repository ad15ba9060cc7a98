/*
 * Gathers small, independent components for effect objects, driven by the engine's enable, start,
 * update and collision callbacks. None calls another. Zolvar_InitialForce and Zolvar_MoveThis give
 * an object randomised motion, one by a single push through physics and the other by moving the
 * transform each frame. Zolvar_SpawnOnContact swaps a striking object for a new one, while
 * BloodSetter and MirrorTransparentSetter adapt their object to the language and to a named
 * camera.
 */
#include "player/EffectComponents.h"

#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Renderer.h"
#include "engine/time/Time.h"

ENGINE_REGISTER_COMPONENT(Zolvar_DestroyThisTimed)
ENGINE_REGISTER_COMPONENT(Zolvar_InitialForce)
ENGINE_REGISTER_COMPONENT(Zolvar_MoveThis)
ENGINE_REGISTER_COMPONENT(Zolvar_SpawnOnContact)
ENGINE_REGISTER_COMPONENT(BloodSetter)
ENGINE_REGISTER_COMPONENT(MirrorTransparentSetter)

void Zolvar_DestroyThisTimed::Describe(engine::FieldSet<Zolvar_DestroyThisTimed>& f) {
    f.Field("destroyTime", &Zolvar_DestroyThisTimed::destroyTime).Field("time", &Zolvar_DestroyThisTimed::time);
}

void Zolvar_DestroyThisTimed::OnEnable() {
    time += engine::Time::DeltaTime();
    if (time > destroyTime) GetGameObject()->SetActive(false);
}

void Zolvar_InitialForce::Describe(engine::FieldSet<Zolvar_InitialForce>& f) {
    using C = Zolvar_InitialForce;
    f.Field("local", &C::local)
        .Field("x_str", &C::x_str).Field("y_str", &C::y_str).Field("z_str", &C::z_str)
        .Field("x_rnd", &C::x_rnd).Field("y_rnd", &C::y_rnd).Field("z_rnd", &C::z_rnd)
        .Field("x_torq", &C::x_torq).Field("y_torq", &C::y_torq).Field("z_torq", &C::z_torq)
        .Field("x_torq_rnd", &C::x_torq_rnd).Field("y_torq_rnd", &C::y_torq_rnd).Field("z_torq_rnd", &C::z_torq_rnd);
}

// Runs on every enabling, so an object switched off and on again gets newly drawn values and a new
// push.
void Zolvar_InitialForce::OnEnable() {
    myRB = GetComponent<engine::Rigidbody>();
    // The spread goes both ways from the base: a base of 5 with a spread of 2 gives 3 to 7. A
    // spread of 0 gives the base itself.
    auto draw = [this](float base, float spread) { return base + random_.Range(-spread, spread); };
    x_act = draw(x_str, x_rnd);
    y_act = draw(y_str, y_rnd);
    z_act = draw(z_str, z_rnd);
    x_tq_act = draw(x_torq, x_torq_rnd);
    y_tq_act = draw(y_torq, y_torq_rnd);
    z_tq_act = draw(z_torq, z_torq_rnd);
    engine::Rigidbody* body = myRB.Get();
    if (!body) {
        engine::Log::Warn("Zolvar_InitialForce: '" + GetGameObject()->Name() + "' has no rigid body; it is not pushed");
        return;
    }
    // Speed left from an earlier use would otherwise add to the new impulse, and the object would
    // fly faster at each reuse.
    body->velocity = glm::vec3(0.0f);
    body->angularVelocity = glm::vec3(0.0f);
    const glm::vec3 push(x_act, y_act, z_act), turn(x_tq_act, y_tq_act, z_tq_act);
    // The relative calls take push and turn along the body's own axes, so the same numbers send a
    // rotated object another way; the others use world axes.
    if (local) {
        body->AddRelativeForce(push, engine::ForceMode::Impulse);
        body->AddRelativeTorque(turn, engine::ForceMode::Impulse);
    } else {
        body->AddForce(push, engine::ForceMode::Impulse);
        body->AddTorque(turn, engine::ForceMode::Impulse);
    }
}

void Zolvar_MoveThis::Describe(engine::FieldSet<Zolvar_MoveThis>& f) {
    using C = Zolvar_MoveThis;
    f.Field("x_speed", &C::x_speed).Field("y_speed", &C::y_speed).Field("z_speed", &C::z_speed)
        .Field("x_rnd", &C::x_rnd).Field("y_rnd", &C::y_rnd).Field("z_rnd", &C::z_rnd)
        .Field("localMovement", &C::localMovement);
}

// Drawn once and kept, so the object moves at a steady speed instead of jittering. A speed of 2
// with a spread of 0.5 gives 1.5 to 2.5 units a second.
void Zolvar_MoveThis::Start() {
    x_actual = random_.Range(x_speed - x_rnd, x_speed + x_rnd);
    y_actual = random_.Range(y_speed - y_rnd, y_speed + y_rnd);
    z_actual = random_.Range(z_speed - z_rnd, z_speed + z_rnd);
}

void Zolvar_MoveThis::Update() {
    const glm::vec3 step = glm::vec3(x_actual, y_actual, z_actual) * engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    // Position is in world space, so a local step must first be turned by the object's rotation.
    // At 2 units a second, a frame of 0.02 seconds moves it 0.04.
    t.SetPosition(t.Position() + (localMovement ? t.Rotation() * step : step));
}

void Zolvar_SpawnOnContact::Describe(engine::FieldSet<Zolvar_SpawnOnContact>& f) {
    f.Field("createThis", &Zolvar_SpawnOnContact::createThis);
}

// Leaves the copy at this object's place and rotation, then strips this object of its body and
// renderer and stops its particle systems. The object itself is not destroyed here. With nothing
// to create, a warning is logged and the remaining steps still run.
void Zolvar_SpawnOnContact::OnCollisionEnter(engine::Collider* other) {
    engine::Transform& t = GetTransform();
    const std::string& name = GetGameObject()->Name();
    engine::GameObject* copy = nullptr;
    if (createThis.empty()) engine::Log::Warn("Zolvar_SpawnOnContact: '" + name + "' has nothing to create");
    else copy = engine::Resources::Instantiate(createThis);
    if (copy) {
        copy->GetTransform().SetPosition(t.Position());
        copy->GetTransform().SetRotation(t.Rotation());
    }
    // A contact without a collider is still reported, with an empty name for the other object.
    const std::string struck = other ? other->GetGameObject()->Name() : "";
    engine::EventLog::Emit("contact", {{"object", name}, {"other", struck}, {"created", copy ? copy->Name() : ""}},
                           name + " strikes " + struck + (copy ? ", leaving " + copy->Name() : ""));
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::GameObject::Destroy(body);
    if (auto* renderer = GetComponent<engine::Renderer>()) engine::GameObject::Destroy(renderer);
    // Emptied first, so a second contact does not list the same systems twice.
    p.clear();
    for (engine::ParticleSystem* ps : GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        p.push_back(ps);
        ps->Stop(false);
    }
}

void BloodSetter::OnEnable() {
    MainCore* core = MainCore::Instance();
    const LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr;
    // Hides the object only when the language is known to be Korean; without the core or its
    // language data it stays visible. The test is repeated on every enabling, so switching the
    // object on again does not get past it.
    if (loc && loc->LanguageName() == "Korean") GetGameObject()->SetActive(false);
}

void MirrorTransparentSetter::Describe(engine::FieldSet<MirrorTransparentSetter>& f) {
    f.Field("cameraName", &MirrorTransparentSetter::cameraName);
}

void MirrorTransparentSetter::OnEnable() {
    auto* mirror = GetComponent<engine::PlanarMirror>();
    // The camera is looked up by name on each enabling, so one that appears later is picked up
    // when the mirror is next enabled.
    engine::GameObject* source = engine::GameObject::Find(cameraName);
    if (!mirror || !source) return;  // the mirror keeps the camera it had
    mirror->camera = source->GetComponent<engine::Camera>();
}
