#pragma once
// The mission's pooled effects that actors show (pool "GamePoolManager"), on the layer of moving things.
#include <string>

namespace engine {
class GameObject;
}

namespace ActorEffects {
constexpr const char* kPool = "GamePoolManager";
// An active instance of the named entry; null (quietly) when the scene has no such pool or entry.
engine::GameObject* Spawn(const std::string& name);
// Back to the pool when the pool handed it out and it is not back yet; anything else is left alone.
void Return(engine::GameObject* effect);
}  // namespace ActorEffects
