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
    // Advancing calls nothing back, so the list cannot change under the loop.
    for (ParticleSystem* p : Live()) p->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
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

// Like a pooled effect taken again: a system set to play on awake starts each time it is enabled.
void ParticleSystem::OnEnable() {
    if (!listed_) {
        slot_ = Live().size();
        Live().push_back(this);
        listed_ = true;
    }
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    playing_ = false;
    // Every pooled effect taken back leaves the list: the last one fills its place (the order in
    // which systems advance is of no account) instead of a search through every live one.
    auto& l = Live();
    if (slot_ >= l.size() || l[slot_] != this) return;
    l[slot_] = l.back();
    l[slot_]->slot_ = slot_;
    l.pop_back();
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren && GetGameObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
        return;
    }
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren && GetGameObject()) {
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false);
        return;
    }
    playing_ = false;
}

void ParticleSystem::Advance(float scaledDt, float unscaledDt) {
    if (!playing_) return;
    time_ += useUnscaledTime ? unscaledDt : scaledDt;
    if (!loop && time_ >= duration) playing_ = false;
}

void TrailRenderer::Describe(FieldSet<TrailRenderer>& f) { f.Field("time", &TrailRenderer::time); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem)
ENGINE_REGISTER_COMPONENT(engine::TrailRenderer)
