#include "engine/object/LocalClock.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LocalClock)

namespace {
Ref<LocalClock> g_global;
// Clocks awake and not yet destroyed; while there are none, no object needs its parents searched.
int g_clocks = 0;
}

void LocalClock::Describe(FieldSet<LocalClock>& f) {
    f.Field("localTimeScale", &LocalClock::localTimeScale).Field("parent", &LocalClock::parent, engine::kOptional).Field("global", &LocalClock::global);
}

void LocalClock::Awake() {
    ++g_clocks;
    awake_ = true;
    if (global) g_global = this;
}

void LocalClock::MakeGlobal() {
    global = true;
    g_global = this;
}

void LocalClock::OnDestroy() {
    if (awake_) --g_clocks;
    awake_ = false;
    if (g_global.Get() == this) g_global.Reset();
}

float LocalClock::TimeScale() const {
    float scale = std::max(0.0f, localTimeScale);
    // A parent chain is short; the bound keeps a loop in content from hanging a frame.
    int depth = 0;
    for (const LocalClock* p = parent.Get(); p && depth < 16; p = p->parent.Get(), ++depth)
        scale *= std::max(0.0f, p->localTimeScale);
    return scale;
}

float LocalClock::DeltaTime() const { return Time::DeltaTime() * TimeScale(); }

LocalClock* LocalClock::Global() { return g_global.Get(); }

float LocalClock::ScaleFor(const GameObject* go) {
    for (const Transform* t = go && g_clocks > 0 ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (const auto* clock = t->GetGameObject()->GetComponent<LocalClock>()) return clock->TimeScale();
    const LocalClock* g = Global();
    return g ? g->TimeScale() : 1.0f;
}

}  // namespace engine
