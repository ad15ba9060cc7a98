/*
 * Holds the objects and runs the component life cycle: Awake, OnEnable, Start, the per-frame
 * hooks, OnDisable and OnDestroy. GameObjects live in one world array; scenes point to their
 * roots, and the transform tree links the rest. State changes go through WorldAccess, where flags
 * on the component decide which callback is due, so a repeated enable or disable does nothing.
 * Frame lists and the start queue are nulled in place rather than erased, because callbacks can
 * change them during a run. Destruction is normally queued and carried out later by
 * ProcessDestroyQueue.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <typeindex>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/time/Timers.h"

namespace engine {
namespace {
// Built on first use, so static initializers in other files can reach it in whatever order they
// run.
World& W() {
    static World w;
    return w;
}
// While > 0 (a document is being built) new components wait for WakeTree instead of waking at once.
int& DeferWake() {
    static int n = 0;
    return n;
}
// ResetWorld leaves this counter alone, so ids from before a reset are not handed out again.
std::atomic<int64_t> g_nextId{1};
const std::string kEmpty;

// The lists of objects whose state changes, kept between calls (every pooled object taken or put back
// changes state); one pair per nesting, since an OnDisable or OnEnable may switch other objects.
struct ActiveScratch {
    std::deque<std::vector<GameObject*>> lists;  // a deque: growing it moves no list in use
    size_t depth = 0;
};
ActiveScratch& Scratch() {
    static ActiveScratch s;
    return s;
}
class ScratchPair {
  public:
    // Depth 0 takes lists 0 and 1, a nested call at depth 1 takes 2 and 3.
    ScratchPair() : s_(Scratch()) {
        if (s_.lists.size() < 2 * s_.depth + 2) s_.lists.resize(2 * s_.depth + 2);
        became = &s_.lists[2 * s_.depth];
        went = &s_.lists[2 * s_.depth + 1];
        ++s_.depth;
    }
    ~ScratchPair() {
        // Clearing keeps the capacity, so the next call at this depth can fill the lists without
        // allocating.
        became->clear();
        went->clear();
        --s_.depth;
    }
    ScratchPair(const ScratchPair&) = delete;
    ScratchPair& operator=(const ScratchPair&) = delete;
    std::vector<GameObject*>* became;
    std::vector<GameObject*>* went;

  private:
    ActiveScratch& s_;
};

}  // namespace

// ---- Object ---------------------------------------------------------------------------------------

Object::Object() : block_(std::make_shared<detail::RefBlock>()), id_(g_nextId++) { block_->target = this; }
// The block is shared and can outlive the object; the null target tells its holders that the
// object is gone.
Object::~Object() { block_->target = nullptr; }

// ---- WorldAccess ------------------------------------------------------------------------------------

void WorldAccess::AddToLists(Component* c) {
    World& w = W();
    for (int k = 0; k < 3; ++k) {
        // Bit k of the mask stands for list k, so a mask of 5 joins lists 0 and 2. An index of 0
        // or more means already listed, which makes a second call harmless.
        if (!(c->callbacks_ & (1u << k)) || c->listIndex_[k] >= 0) continue;
        c->listIndex_[k] = static_cast<int>(w.lists[k].size());
        w.lists[k].push_back(c);
    }
}

void WorldAccess::RemoveFromLists(Component* c) {
    World& w = W();
    for (int k = 0; k < 3; ++k) {
        if (c->listIndex_[k] < 0) continue;
        // Nulled, not erased: RunList may be walking this list by index, and an erase would shift
        // the later components under it.
        w.lists[k][static_cast<size_t>(c->listIndex_[k])] = nullptr;
        c->listIndex_[k] = -1;
        w.listHoles[k] = true;
    }
}

// Closes the holes in place and keeps the order: [a, null, b] becomes [a, b], and b's stored index
// goes from 2 to 1. It may not run while the list is being walked.
void WorldAccess::Compact(int k) {
    World& w = W();
    auto& list = w.lists[k];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        c->listIndex_[k] = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
    w.listHoles[k] = false;
}

// Parents come before their children. Callers walk the finished list, so callbacks may change the
// tree meanwhile.
static void Preorder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->GetTransform().Children()) Preorder(c->GetGameObject(), out);
}

void WorldAccess::WakeComponent(Component* c) {
    GameObject* go = c->GetGameObject();
    if (c->destroying_ || !go->ActiveInHierarchy()) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have switched the object or the component off, so both are tested again. A
    // disabled component still gets its Awake, but no OnEnable.
    if (c->enabled_ && go->ActiveInHierarchy() && !c->live_) WorldAccess::EnableComponent(c);
}

void WorldAccess::WakeObject(GameObject* go) {
    // Index loop: Awake may add components, which wake as they are added.
    for (size_t i = 0; i < go->components_.size(); ++i) WakeComponent(go->components_[i].get());
}

World& WorldAccess::Get() { return W(); }

void WorldAccess::ResetWorld() {
    World& w = W();
    // No callbacks: a reset drops the world as it stands.
    for (auto& go : w.objects) {
        go->DetachRefs();
        go->transform_.DetachRefs();
        for (auto& c : go->components_) c->DetachRefs();
    }
    // Destructors that still call into the engine meet an empty world, not the one being freed.
    World old = std::move(w);
    // A moved-from world is not sure to be empty, so a new one is assigned. With tearingDown set,
    // DestroyNow and DestroyComponentNow return at once while the old objects are freed; the
    // second new world then drops whatever their destructors left in the first.
    w = World{};
    w.tearingDown = true;
    old.objects.clear();
    w = World{};
    // A reset in the middle of a build would otherwise keep later components from waking.
    DeferWake() = 0;
}

SceneData* WorldAccess::FindScene(int handle) {
    for (auto& s : W().scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

// The survivors' scene is skipped, even when asked for by its own name.
SceneData* WorldAccess::SceneByName(const std::string& name) {
    for (auto& s : W().scenes)
        if (!s->survivors && s->name == name) return s.get();
    return nullptr;
}

// Each scene has its own allocation, so the returned reference stays good when the list of scenes
// grows.
SceneData& WorldAccess::NewScene(const std::string& name, bool survivors) {
    auto s = std::make_unique<SceneData>();
    s->handle = W().nextSceneHandle++;
    s->name = name;
    s->survivors = survivors;
    W().scenes.push_back(std::move(s));
    return *W().scenes.back();
}

SceneData& WorldAccess::SurvivorScene() {
    for (auto& s : W().scenes)
        if (s->survivors) return *s;
    return NewScene("DontDestroyOnLoad", true);
}

// Falls back from the recorded scene to the first one that is not the survivors', then to a new
// one. Either fallback is recorded, so the next call gives the same answer.
SceneData& WorldAccess::ActiveSceneData() {
    if (SceneData* s = FindScene(W().activeScene)) return *s;
    // Before any load (and after the active one went) objects go into an unnamed scene.
    for (auto& s : W().scenes)
        if (!s->survivors) {
            W().activeScene = s->handle;
            return *s;
        }
    SceneData& s = NewScene("");
    W().activeScene = s.handle;
    return s;
}

GameObject* WorldAccess::NewObject(const std::string& name) {
    World& w = W();
    std::unique_ptr<GameObject> go(new GameObject(name));
    // The object's slot in the array, kept current so that DestroyNow can take it out without a
    // search. The object belongs to no scene yet; GameObject::Create sees to that.
    go->worldIndex_ = w.objects.size();
    w.objects.push_back(std::move(go));
    return w.objects.back().get();
}

void WorldAccess::AddRoot(GameObject* go, SceneData& scene) {
    scene.roots.push_back(go);
    SetSceneRecursive(go, scene.handle);
}

// Finds the scene through the object's own handle, so it has to run before AddRoot or
// SetSceneRecursive writes a new one.
void WorldAccess::RemoveRoot(GameObject* go) {
    SceneData* s = FindScene(go->sceneHandle_);
    if (!s) return;
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), go), s->roots.end());
}

void WorldAccess::SetSceneRecursive(GameObject* go, int handle) {
    go->sceneHandle_ = handle;
    for (Transform* c : go->transform_.children_) SetSceneRecursive(c->owner_, handle);
}

// First settles the flags of the whole subtree, then runs the callbacks, so a callback finds its
// relatives already in their new state.
void WorldAccess::RefreshActive(GameObject* go) {
    ScratchPair scratch;
    std::vector<GameObject*>& became = *scratch.became;
    std::vector<GameObject*>& went = *scratch.went;
    struct Walker {
        std::vector<GameObject*>& became;
        std::vector<GameObject*>& went;
        void operator()(GameObject* g, bool parentActive) {
            const bool now = parentActive && g->activeSelf_;
            if (now != g->activeInHierarchy_) {
                g->activeInHierarchy_ = now;
                (now ? became : went).push_back(g);
            } else if (!g->destroying_) {
                // Below an object whose state stays, every state stays: only a destroyed object's
                // children may lag behind it (SetActive on it sets its own flag alone).
                return;
            }
            for (Transform* c : g->transform_.children_) (*this)(c->owner_, now);
        }
    };
    Transform* parent = go->transform_.parent_;
    Walker{became, went}(go, parent ? parent->owner_->activeInHierarchy_ : true);
    // During a build only the flags change.
    if (DeferWake() > 0) return;
    for (GameObject* g : went) {
        // By index, since OnDisable may add components and make the vector reallocate.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            DisableComponent(c);
            // Routines end when the object goes inactive. Disabling just the component, as
            // SetEnabled does, leaves them running.
            Routines::StopOwner(c);
        }
    }
    for (GameObject* g : became) {
        // A callback earlier in this loop may have switched the object off again.
        if (g->activeInHierarchy_) WakeObject(g);
    }
}

void WorldAccess::WakeTree(GameObject* go) {
    if (DeferWake() > 0) return;
    // Collected before the first Awake, which may create or move objects. State is tested when
    // each object's turn comes, not when the list is made.
    std::vector<GameObject*> order;
    Preorder(go, order);
    for (GameObject* g : order)
        if (g->activeInHierarchy_ && !g->destroying_) WakeObject(g);
}

// Outside a build, a component added to an active object gets its Awake and OnEnable before
// AddComponent returns. Otherwise it waits for a later WakeTree or RefreshActive.
void WorldAccess::Attach(GameObject* go, Component* c) {
    if (DeferWake() == 0 && go->activeInHierarchy_ && !go->destroying_) WakeComponent(c);
}

void WorldAccess::EnableComponent(Component* c) {
    if (c->live_ || c->destroying_ || !c->awoken_ || !c->enabled_) return;
    if (!c->owner_->activeInHierarchy_) return;
    // Set before OnEnable, so that a component disabling itself there passes the test in
    // DisableComponent and gets its OnDisable.
    c->live_ = true;
    c->OnEnable();
    if (!c->live_) return;  // disabled itself
    // The frame hooks wait until Start has run, so a first enable only queues the component, while
    // a later one lists it directly. pendingStart_ prevents a second entry when it is switched off
    // and on while waiting.
    if (c->started_) {
        AddToLists(c);
    } else if (!c->pendingStart_) {
        c->pendingStart_ = true;
        W().pendingStart.push_back(c);
    }
}

void WorldAccess::DisableComponent(Component* c) {
    if (!c->live_) return;
    // Cleared first, so an OnDisable that disables the component again returns at once.
    c->live_ = false;
    RemoveFromLists(c);
    c->OnDisable();
    // Disposed after OnDisable, which can still use them.
    c->disposables_.Dispose();
}

void WorldAccess::RunStarts() {
    World& w = W();
    if (w.pendingStart.empty()) return;
    std::vector<Component*> batch;
    // Swapped out, so components first enabled by a Start land in the emptied queue and wait for
    // the next call.
    batch.swap(w.pendingStart);
    for (Component* c : batch) {
        if (!c) continue;  // destroyed while waiting
        // Cleared even if the component is off by now: it leaves the queue without a Start, and
        // its next enable queues it again.
        c->pendingStart_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        c->Start();
        // Start may disable the component, or disable and enable it again; in the second case it
        // is already listed and is not added twice.
        if (c->live_) AddToLists(c);
    }
    // Keep the buffer for the next batch.
    if (w.pendingStart.empty()) {
        batch.clear();
        w.pendingStart.swap(batch);
    }
}

void WorldAccess::RunList(FrameList which) {
    World& w = W();
    const int k = static_cast<int>(which);
    // A hook may lead to a nested run of the same list. Compacting then would move entries under
    // the outer loop's index, so holes wait until no run is under way.
    if (w.listHoles[k] && w.iterating[k] == 0) Compact(k);
    ++w.iterating[k];
    auto& list = w.lists[k];
    const size_t n = list.size();
    // One loop per hook, so each component costs its call and the hole test only. The list is indexed
    // afresh each time: a hook may add components (they wait for the next run) or leave holes.
    const auto each = [&](auto call) {
        for (size_t i = 0; i < n; ++i)
            if (Component* c = list[i]) call(c);
    };
    switch (which) {
        case kUpdateList: each([](Component* c) { c->Update(); }); break;
        case kLateList: each([](Component* c) { c->LateUpdate(); }); break;
        case kFixedList: each([](Component* c) { c->FixedUpdate(); }); break;
    }
    --w.iterating[k];
}

size_t WorldAccess::ListSize(FrameList which) {
    // Holes are left out, so this can be less than the list's length.
    size_t n = 0;
    for (Component* c : W().lists[which]) n += c != nullptr;
    return n;
}

void WorldAccess::ProcessDestroyQueue() {
    World& w = W();
    // OnDestroy may destroy more; those go in the same frame.
    for (int round = 0; round < 64 && !w.destroyQueue.empty(); ++round) {
        // The queue is taken whole, so what OnDestroy adds goes to the next round. The limit of 64
        // rounds ends a chain in which each OnDestroy destroys something new; the remainder stays
        // queued for the next call.
        auto queue = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& block : queue) {
            Object* target = block->target;
            // Already gone, for example as the child of an object destroyed earlier in the queue.
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(c);
        }
    }
}

// Runs in passes over the whole tree: mark, disable, OnDestroy, unlink, detach, free. Memory is
// released only after the last callback, so an OnDestroy can still reach its parents and children.
void WorldAccess::DestroyNow(GameObject* go) {
    if (!go || W().tearingDown) return;
    std::vector<GameObject*> order;
    Preorder(go, order);
    // Marked before the first callback: components added from then on do not wake, and
    // GameObject::Create puts no children below.
    for (GameObject* g : order) g->destroying_ = true;
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i) DisableComponent(g->components_[i].get());
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->destroying_ = true;
            Routines::StopOwner(c);
            // OnDestroy pairs with Awake; a component that never woke gets neither.
            if (c->awoken_) c->OnDestroy();
        }
    // Out of the tree and the scene.
    if (Transform* p = go->transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go->transform_), sib.end());
        // Called while parent_ is still set, because it walks up from there.
        go->transform_.NoteParentChange();
        go->transform_.parent_ = nullptr;
        go->transform_.Touch();
    } else {
        RemoveRoot(go);
    }
    World& w = W();
    // Collect again: OnDestroy may have parented new objects below.
    order.clear();
    Preorder(go, order);
    for (GameObject* g : order) {
        g->DetachRefs();
        g->transform_.DetachRefs();
        for (auto& c : g->components_) {
            c->DetachRefs();
            RemoveFromLists(c.get());
            // Nulled to keep the other entries in place; RunStarts skips nulls.
            if (c->pendingStart_) std::replace(w.pendingStart.begin(), w.pendingStart.end(), c.get(), (Component*)nullptr);
        }
    }
    for (GameObject* g : order) {
        // The last object fills the gap: taking b from [a, b, c, d] moves d to slot 1 and sets its
        // index to 1. The index is read anew for each object, since an earlier removal may have
        // moved it.
        const size_t idx = g->worldIndex_;
        std::unique_ptr<GameObject> owned = std::move(w.objects[idx]);
        if (idx + 1 != w.objects.size()) {
            w.objects[idx] = std::move(w.objects.back());
            w.objects[idx]->worldIndex_ = idx;
        }
        w.objects.pop_back();
        // Freed only once the array is in order again, so a destructor that reaches the world
        // meets no half-removed slot.
        owned.reset();
    }
}

void WorldAccess::DestroyComponentNow(Component* c) {
    if (!c || W().tearingDown) return;
    GameObject* go = c->owner_;
    // After Destroy(Component*) the component is out of the frame lists but still live, so its
    // OnDisable comes here.
    DisableComponent(c);
    c->destroying_ = true;
    Routines::StopOwner(c);
    if (c->awoken_) c->OnDestroy();
    c->DetachRefs();
    RemoveFromLists(c);
    World& w = W();
    if (c->pendingStart_) std::replace(w.pendingStart.begin(), w.pendingStart.end(), c, (Component*)nullptr);
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    // This frees the component, so c may not be used afterwards; the others keep their order.
    if (it != comps.end()) comps.erase(it);
}

std::vector<Component*> WorldAccess::LiveComponents() {
    std::vector<Component*> out;
    for (GameObject* root : detail::LoadedRoots()) {
        std::vector<GameObject*> order;
        Preorder(root, order);
        for (GameObject* g : order) {
            if (!g->activeInHierarchy_ || g->destroying_) continue;
            // Disabled components count too, as long as they have had their Awake.
            for (auto& c : g->components_)
                if (c->awoken_ && !c->destroying_) out.push_back(c.get());
        }
    }
    return out;
}

// ---- detail ----------------------------------------------------------------------------------------

const ComponentTypeInfo* detail::TypeInfoOf(const std::type_info& type) { return ComponentRegistry::Find(type); }

// Numbers classes from 1 in order of first use. The new number is worked out before the insert, so
// the first class gets 1 and the second 2; a known class keeps its own.
uint32_t detail::ClassIndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indices;
    const auto [at, added] = indices.try_emplace(std::type_index(type), static_cast<uint32_t>(indices.size() + 1));
    return at->second;
}

// Returns a copy that includes the survivors' roots, so callers may change the root lists while
// they go through it.
std::vector<GameObject*> detail::LoadedRoots() {
    std::vector<GameObject*> out;
    for (auto& s : W().scenes) out.insert(out.end(), s->roots.begin(), s->roots.end());
    return out;
}

// ---- Scene -----------------------------------------------------------------------------------------

bool Scene::IsValid() const { return handle_ != 0 && WorldAccess::FindScene(handle_) != nullptr; }
// A Scene is just a handle, looked up on each call; once its scene is gone, the name and root list
// read empty and the count 0.
std::string Scene::Name() const {
    SceneData* s = WorldAccess::FindScene(handle_);
    return s ? s->name : std::string();
}
std::vector<GameObject*> Scene::RootObjects() const {
    SceneData* s = WorldAccess::FindScene(handle_);
    return s ? s->roots : std::vector<GameObject*>{};
}
int Scene::RootCount() const {
    SceneData* s = WorldAccess::FindScene(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}

// ---- GameObject ------------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    GameObject* go = WorldAccess::NewObject(name);
    // A parent that is being destroyed takes no new children; the object becomes a root of the
    // active scene instead.
    if (parent && !parent->destroying_) {
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
        go->transform_.NoteParentChange();
        go->sceneHandle_ = parent->sceneHandle_;
        // Copied directly: the object has no components yet, so there is nothing to wake.
        go->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        WorldAccess::AddRoot(go, WorldAccess::ActiveSceneData());
    }
    return go;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    // The whole tree is marked at once, which hides it from the searches below, but its frame
    // hooks run on until the queue is processed. Only the top object is queued, as DestroyNow
    // takes the children along.
    object->Walk([](GameObject* g) {
        g->destroying_ = true;
        return true;
    });
    W().destroyQueue.push_back(object->RefBlockPtr());
}

void GameObject::Destroy(GameObject* object, double seconds) {
    if (!object) return;
    if (seconds <= 0) return Destroy(object);
    // The timer holds a reference instead of a raw pointer, because the object may be gone by the
    // time it fires.
    Ref<GameObject> ref(object);
    Timers::After(seconds, [ref] { Destroy(ref.Get()); });
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    // It stops being called at once; OnDisable and OnDestroy come at the end of the frame.
    WorldAccess::RemoveFromLists(component);
    W().destroyQueue.push_back(component->RefBlockPtr());
}

namespace {
// `fn` returns true to end the walk across all roots and false to go on. Inactive objects and
// those being destroyed are not passed to it.
template <class F>
void WalkActive(F&& fn) {
    for (GameObject* root : detail::LoadedRoots()) {
        bool stop = false;
        root->Walk([&](GameObject* g) {
            if (stop || !g->ActiveInHierarchy() || g->IsDestroying()) return false;
            if (fn(g)) stop = true;
            return !stop;
        });
        if (stop) return;
    }
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // "/A/B" splits into first "A" and rest "B", and the A has to be a root. Without the leading
    // slash, an A at any depth may begin the path.
    const bool rooted = nameOrPath[0] == '/';
    const std::string path = rooted ? nameOrPath.substr(1) : nameOrPath;
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    GameObject* found = nullptr;
    WalkActive([&](GameObject* g) {
        if (g->Name() != first || (rooted && g->transform_.parent_)) return false;
        if (rest.empty()) {
            found = g;
            return true;
        }
        Transform* t = g->transform_.Find(rest);
        // Transform::Find returns inactive children too, so the end of the path is tested here. On
        // a miss the walk goes on to the next object with the first name.
        if (t && t->owner_->ActiveInHierarchy() && !t->owner_->IsDestroying()) {
            found = t->owner_;
            return true;
        }
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    WalkActive([&](GameObject* g) {
        if (g->tag_ != tag) return false;
        found = g;
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    WalkActive([&](GameObject* g) {
        if (g->tag_ == tag) out.push_back(g);
        // False keeps the walk going, so every match is collected.
        return false;
    });
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("GameObject::SetLayer: layer " + std::to_string(layer) + " is not 0..31 ('" + name_ + "')");
        return;
    }
    layer_ = layer;
    ++layerSerial_;
}

void GameObject::SetLayerRecursively(int layer) {
    // Handed to SetLayer only so that the refusal is logged; no layer changes.
    if (layer < 0 || layer > 31) return SetLayer(layer);
    Walk([layer](GameObject* g) {
        g->layer_ = layer;
        return true;
    });
    ++layerSerial_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (destroying_) {
        // No callbacks here: the object's components get their OnDisable from DestroyNow.
        activeInHierarchy_ = active && (!transform_.parent_ || transform_.parent_->owner_->activeInHierarchy_);
        return;
    }
    WorldAccess::RefreshActive(this);
}

Scene GameObject::GetScene() const { return Scene(sceneHandle_); }

void GameObject::DontDestroyOnLoad() {
    // Scenes list only roots, so the move is made on the topmost object. Calling this on a child
    // takes its parents and siblings along.
    GameObject* root = transform_.Root()->owner_;
    SceneData& survivors = WorldAccess::SurvivorScene();
    if (root->sceneHandle_ == survivors.handle) return;
    WorldAccess::RemoveRoot(root);
    WorldAccess::AddRoot(root, survivors);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ComponentTypeInfo* info = ComponentRegistry::Find(typeName);
    if (!info) {
        Log::Error("AddComponent: no component type '" + typeName + "' (on '" + name_ + "')");
        return nullptr;
    }
    return Attach(info->create(), info->callbacks, info);
}

Component* GameObject::GetComponent(const std::string& typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks, const ComponentTypeInfo* type) {
    if (!component) return nullptr;
    if (destroying_) {
        Log::Warn("AddComponent on '" + name_ + "', which is being destroyed");
    }
    Component* c = component.get();
    // Owner, mask and type have to be in place before WorldAccess::Attach, which may run Awake
    // straight away.
    c->owner_ = this;
    c->callbacks_ = callbacks;
    c->type_ = type;
    // typeid on the dereferenced pointer gives the actual class, not Component.
    c->classIndex_ = detail::ClassIndexOf(typeid(*c));
    components_.push_back(std::move(component));
    WorldAccess::Attach(this, c);
    return c;
}

// ---- Component -------------------------------------------------------------------------------------

Component::~Component() { Routines::StopOwner(this); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
// Returned by reference, so the empty case needs a string that outlives the call.
const std::string& Component::Name() const { return owner_ ? owner_->Name() : kEmpty; }
const std::string& Component::TypeName() const { return type_ ? type_->name : kEmpty; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored first, since EnableComponent tests it. Before Awake only the flag changes, and
    // WakeComponent acts on it later.
    enabled_ = enabled;
    if (enabled) WorldAccess::EnableComponent(this);
    else WorldAccess::DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ is not tested, so a disabled component on an active object can still start
    // routines.
    if (!owner_ || !owner_->ActiveInHierarchy() || destroying_) {
        Log::Warn("StartRoutine on '" + Name() + "', which is inactive or being destroyed");
        return RoutineHandle();
    }
    return Routines::Start(std::move(routine), this);
}

void Component::StopAllRoutines() { Routines::StopOwner(this); }

// ---- document building hooks ----------------------------------------------------------------------

namespace detail {
// A count, so builds can nest; waking is held back until the outermost one ends.
void BeginBuild() { ++DeferWake(); }
void EndBuild() {
    // EndBuild wakes nothing itself. The test keeps the count from going below 0 when ResetWorld
    // has cleared it during a build.
    if (DeferWake() > 0) --DeferWake();
}
}  // namespace detail

}  // namespace engine
