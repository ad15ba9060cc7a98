#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <vector>

#include "engine/object/ComponentRegistry.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
std::vector<ParticleSystem*>& Live() {
    static std::vector<ParticleSystem*> live;
    return live;
}
[[maybe_unused]] const int kTickHook = FrameHooks::Add(FramePhase::Update, [] {
    // Advancing calls nothing back; a system whose play ends leaves the list, and the one moved into
    // its place is advanced next.
    auto& live = Live();
    const float scaled = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < live.size();) {
        ParticleSystem* p = live[i];
        p->Advance(scaled, unscaled);
        if (i < live.size() && live[i] == p) ++i;
    }
});
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { Live().clear(); });
}  // namespace

ParticleSystem::~ParticleSystem() { OnDisable(); }

void ParticleSystem::Describe(FieldSet<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
}

// Only systems that are enabled and playing are listed: a stopped or finished one has nothing to
// advance, and pooled bullets carry systems that play only for the final kill.
void ParticleSystem::Relist() {
    const bool want = enabled_ && playing_;
    if (want == listed_) return;
    auto& l = Live();
    if (want) {
        slot_ = l.size();
        l.push_back(this);
        listed_ = true;
        return;
    }
    listed_ = false;
    // The last one fills its place (the order in which systems advance is of no account) instead of
    // a search through every live one.
    if (slot_ >= l.size() || l[slot_] != this) return;
    l[slot_] = l.back();
    l[slot_]->slot_ = slot_;
    l.pop_back();
}

// Like a pooled effect taken again: a system set to play on awake starts each time it is enabled.
void ParticleSystem::OnEnable() {
    enabled_ = true;
    Relist();
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (!enabled_) return;
    enabled_ = false;
    playing_ = false;
    Relist();
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren && GetGameObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
        return;
    }
    playing_ = true;
    time_ = 0;
    ++playCount_;
    Relist();
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren && GetGameObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false);
        return;
    }
    playing_ = false;
    Relist();
}

void ParticleSystem::Advance(float scaledDt, float unscaledDt) {
    if (!playing_) return;
    time_ += useUnscaledTime ? unscaledDt : scaledDt;
    if (!loop && time_ >= duration) {
        playing_ = false;
        Relist();
    }
}

void TrailRenderer::Describe(FieldSet<TrailRenderer>& f) { f.Field("time", &TrailRenderer::time); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem)
ENGINE_REGISTER_COMPONENT(engine::TrailRenderer)
