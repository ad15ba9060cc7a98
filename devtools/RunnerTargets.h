#pragma once
// What a runner's aim step aims at. Spawned copies share their template's name, so a path through an
// actor ("TargetPool/Inmate/Head") means the nearest living actor at that path; any other path, or one
// with no living actor, is the object it names.
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

// Null when nothing is at the path.
engine::GameObject* RunnerFindAimTarget(const std::string& path, const glm::vec3& from);

// Whether an aim at `path` may still find its object: the path names an object of the loaded scenes,
// shown or not yet, or a copy a wave may spawn (named as its template, under its manager's target pool).
// False for a slip in the name, which would otherwise wait out the step's time-out; `known` then lists the
// stage's actors, for the message.
bool RunnerAimTargetCanBe(const std::string& path, std::string* known = nullptr);

// The head of the nearest living target of the stage that `usable` takes (all, when it is empty), null when
// none is up; for the built-in run's shots, which clear a stage whatever its number of targets.
engine::GameObject* RunnerNearestTargetHead(const glm::vec3& from,
                                            const std::function<bool(engine::GameObject* head)>& usable = {});
// Whether the actor `part` belongs to still lives and is shown.
bool RunnerTargetAlive(const engine::GameObject* part);
