#include "engine/object/LocalClock.h"

#include <algorithm>
#include <vector>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LocalClock)

namespace {
Ref<LocalClock> g_global;
// Clocks awake and not yet destroyed; while there are none, no object needs its parents searched.
int g_clocks = 0;
// Every clock that exists, attached or not: while they are few, a parent is looked for among their
// objects instead of through its components.
std::vector<const LocalClock*>& Existing() {
    static std::vector<const LocalClock*> clocks;
    return clocks;
}
constexpr size_t kFewClocks = 8;
}

LocalClock::LocalClock() { Existing().push_back(this); }

LocalClock::~LocalClock() {
    auto& clocks = Existing();
    clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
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
    const std::vector<const LocalClock*>& clocks = Existing();
    const bool few = clocks.size() <= kFewClocks;
    for (const Transform* t = go && g_clocks > 0 ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
        const GameObject* at = t->GetGameObject();
        if (few && std::none_of(clocks.begin(), clocks.end(),
                                [at](const LocalClock* c) { return c->GetGameObject() == at; }))
            continue;
        if (const auto* clock = at->GetComponent<LocalClock>()) return clock->TimeScale();
    }
    const LocalClock* g = Global();
    return g ? g->TimeScale() : 1.0f;
}

}  // namespace engine
