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
    std::vector<ParticleSystem*> live = Live();
    for (ParticleSystem* p : live) p->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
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
        Live().push_back(this);
        listed_ = true;
    }
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    playing_ = false;
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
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
