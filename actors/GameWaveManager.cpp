#include "actors/GameWaveManager.h"

#include "core/GameUtils.h"
#include "engine/object/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(GameWaveManager)
ENGINE_REGISTER_COMPONENT(PlayerTargetRandomizer)

namespace {
engine::Ref<PlayerTargetRandomizer> g_randomizer;
}

void PlayerTargetRandomizer::Awake() { g_randomizer = this; }

void PlayerTargetRandomizer::OnDestroy() {
    if (g_randomizer.Get() == this) g_randomizer.Reset();
}

void PlayerTargetRandomizer::StartRandomizedMission() {
    GameUtils::Log("PlayerTargetRandomizer / StartRandomizedMission()");
    if (!g_randomizer) return;
    // The spot tables of the repeatable modes come with their scenes.
}
