#include "devtools/RunnerTargets.h"

#include <glm/glm.hpp>

#include "actors/Actor.h"
#include "engine/object/GameObject.h"

engine::GameObject* RunnerFindAimTarget(const std::string& path, const glm::vec3& from) {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        const engine::Transform& t = actor->GetTransform();
        const std::string at = t.Path();
        engine::GameObject* part = nullptr;
        if (path == at) part = actor->GetGameObject();
        else if (path.size() > at.size() && path.compare(0, at.size(), at) == 0 && path[at.size()] == '/')
            if (engine::Transform* found = t.Find(path.substr(at.size() + 1))) part = found->GetGameObject();
        if (!part) continue;
        if (!actor->isLive) continue;
        const float d = glm::distance(from, part->GetTransform().Position());
        if (!best || d < bestDistance) {
            best = part;
            bestDistance = d;
        }
    }
    // A path with no living actor is the object it names, as a dead body is still there to look at.
    return best ? best : engine::GameObject::Find(path);
}

std::string RunnerNearestTargetHead(const glm::vec3& from) {
    std::string best;
    float bestDistance = 0;
    for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        if (actor->actorID != GameDefine::ActorID::Target || !actor->isLive || !actor->GetGameObject()->ActiveInHierarchy())
            continue;
        engine::Transform* head = actor->GetTransform().Find("Head");
        if (!head || !head->GetGameObject()->ActiveInHierarchy()) continue;
        const float d = glm::distance(from, head->Position());
        if (best.empty() || d < bestDistance) {
            best = head->Path();
            bestDistance = d;
        }
    }
    return best;
}

bool RunnerTargetAlive(const std::string& path) {
    for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        const std::string at = actor->GetTransform().Path();
        if (path == at || (path.size() > at.size() && path.compare(0, at.size(), at) == 0 && path[at.size()] == '/'))
            return actor->isLive && actor->GetGameObject()->ActiveInHierarchy();
    }
    return false;
}
