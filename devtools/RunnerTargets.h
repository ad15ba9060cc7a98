#pragma once
// What a runner's aim step aims at. Spawned copies share their template's name, so a path through an
// actor ("TargetPool/Inmate/Head") means the nearest living actor at that path; any other path, or one
// with no living actor, is the object it names.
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

// The head of the nearest living target of the stage ("Actors/Target_02/Head"), empty when none is up; for
// the built-in run's shots, which clear a stage whatever its number of targets.
std::string RunnerNearestTargetHead(const glm::vec3& from);
// Whether the actor at `path` (or the actor a part at that path belongs to) still lives.
bool RunnerTargetAlive(const std::string& path);
