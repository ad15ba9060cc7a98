/*
 * Finds the objects a run aims at, by path or by distance, and tells whether they still live.
 * Several actors can share one path, so the lookups compare all of them and keep the nearest
 * instead of stopping at the first match. RunnerAimTargetCanBe answers a wider question, whether a
 * path can name anything in this stage, and so reads the wave templates as well as the loaded
 * objects.
 */
#include "devtools/RunnerTargets.h"

#include <glm/glm.hpp>

#include "actors/Actor.h"
#include "actors/GameWaveManager.h"
#include "engine/object/GameObject.h"

engine::GameObject* RunnerFindAimTarget(const std::string& path, const glm::vec3& from) {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        const engine::Transform& t = actor->GetTransform();
        const std::string at = t.Path();
        engine::GameObject* part = nullptr;
        // With path "Actors/Target_Boss/Head", the actor at "Actors/Target_Boss" matches over 18
        // characters, the next one is '/', and "Head" is looked up below it. The slash test keeps
        // out an actor at "Actors/Target", where the next character is '_'.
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

engine::GameObject* RunnerNearestTargetHead(const glm::vec3& from,
                                            const std::function<bool(engine::GameObject*)>& usable) {
    engine::GameObject* best = nullptr;
    float bestDistance = 0;
    for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>()) {
        if (actor->actorID != GameDefine::ActorID::Target || !actor->isLive || !actor->GetGameObject()->ActiveInHierarchy())
            continue;
        engine::Transform* head = actor->GetTransform().Find("Head");
        if (!head || !head->GetGameObject()->ActiveInHierarchy()) continue;
        const float d = glm::distance(from, head->Position());
        // Distance is tested before `usable`, so that check runs only for a head that would win. A
        // refused head leaves bestDistance alone, so a farther one can still be taken.
        if (best && d >= bestDistance) continue;
        if (usable && !usable(head->GetGameObject())) continue;
        best = head->GetGameObject();
        bestDistance = d;
    }
    return best;
}

// Climbs from the part to the nearest object that carries an Actor, and that one decides. A null
// part, or one with no Actor on the way up, counts as not alive.
bool RunnerTargetAlive(const engine::GameObject* part) {
    for (const engine::GameObject* g = part; g;) {
        if (const Actor* actor = g->GetComponent<Actor>()) return actor->isLive && g->ActiveInHierarchy();
        const engine::Transform* parent = g->GetTransform().Parent();
        g = parent ? parent->GetGameObject() : nullptr;
    }
    return false;
}

bool RunnerAimTargetCanBe(const std::string& path, std::string* known) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash), rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (first.empty()) return false;
    // As GameObject::Find reads a path (its first name anywhere, then children), inactive objects too.
    bool found = false;
    for (engine::GameObject* root : engine::detail::LoadedRoots())
        root->Walk([&](engine::GameObject* g) {
            if (!found && g->Name() == first && (rest.empty() || g->GetTransform().Find(rest))) found = true;
            return !found;
        });
    if (found) return true;
    // For "Actors/Target_Boss/Head" this is "Target_Boss". Only the template's name is compared
    // with it, so the part named after it is not checked here.
    const std::string spawned = rest.substr(0, rest.find('/'));
    for (const GameWaveManager* manager : engine::GameObject::FindObjectsOfType<GameWaveManager>(true)) {
        const engine::GameObject* pool = manager->targetPool.Get();
        if (!pool || pool->Name() != first) continue;
        for (const engine::Ref<WaveEvent>& wave : manager->wave) {
            if (!wave) continue;
            for (const engine::Ref<Actor>& templ : wave->target)
                if (templ && templ->GetGameObject()->Name() == spawned) return true;
        }
    }
    if (known) {
        known->clear();
        for (Actor* actor : engine::GameObject::FindObjectsOfType<Actor>(true))
            *known += (known->empty() ? "" : ", ") + actor->GetTransform().Path();
    }
    return false;
}
