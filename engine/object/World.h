#pragma once
// The engine's world: scenes, objects, the lists of components the frame calls, the destroy queue.
// Internal to the engine (the frame loop, scene loading and documents use it).
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<GameObject*> roots;
    bool survivors = false;
};

enum FrameList { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

struct World {
    std::vector<std::unique_ptr<SceneData>> scenes;  // load order
    int activeScene = 0;
    int nextSceneHandle = 1;
    std::vector<std::unique_ptr<GameObject>> objects;
    // Flat lists of started, live components; holes (nullptr) are closed between passes.
    std::vector<Component*> lists[3];
    bool listHoles[3] = {false, false, false};
    int iterating[3] = {0, 0, 0};
    std::vector<Component*> pendingStart;
    std::vector<std::shared_ptr<detail::RefBlock>> destroyQueue;
    bool tearingDown = false;
};

// Privileged operations on objects and components.
struct WorldAccess {
    static World& Get();
    static void ResetWorld();

    static SceneData* FindScene(int handle);
    static SceneData* SceneByName(const std::string& name);
    static SceneData& NewScene(const std::string& name, bool survivors = false);
    static SceneData& SurvivorScene();
    static SceneData& ActiveSceneData();

    // A new object, not yet in any scene tree, not woken.
    static GameObject* NewObject(const std::string& name);
    // Puts `go` among the roots of `scene` (at the end).
    static void AddRoot(GameObject* go, SceneData& scene);
    static void RemoveRoot(GameObject* go);
    static void SetSceneRecursive(GameObject* go, int handle);
    // Recomputes active-in-hierarchy below `go` and runs the enable/disable callbacks it implies.
    static void RefreshActive(GameObject* go);
    // Wakes (Awake + OnEnable) every component of active objects below `go` that has not woken, object
    // by object, and queues them for Start.
    static void WakeTree(GameObject* go);
    static void Attach(GameObject* go, Component* c);

    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);

    static void RunStarts();
    static void RunList(FrameList which);
    static void ProcessDestroyQueue();
    // Destroys at once (OnDisable, OnDestroy, refs cleared, memory freed).
    static void DestroyNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    // Every awake component of an active object.
    static std::vector<Component*> LiveComponents();
    static size_t ListSize(FrameList which);

    static void AddToLists(Component* c);
    static void RemoveFromLists(Component* c);
    static void Compact(int list);
    static void WakeComponent(Component* c);
    static void WakeObject(GameObject* go);
};

namespace detail {
// Between these, new components do not wake; the builder wakes the finished tree with WakeTree.
void BeginBuild();
void EndBuild();
}  // namespace detail

}  // namespace engine
