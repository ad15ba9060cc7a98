/*
 * Hands out copies of named templates and takes them back for reuse. Each template has an entry
 * whose free list holds inactive instances; Spawn takes one from there or makes a new one, records
 * it by instance id, poses it and activates it, and Despawn undoes this. Awake reads the
 * configured templates and registers the pool by name, and Start makes the preloaded instances.
 * Objects are held by weak references, so one destroyed elsewhere leaves an empty reference that
 * has to be checked for before use.
 */
#include "engine/pool/Pool.h"

#include <iterator>
#include <map>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Timers.h"

namespace engine {
namespace {
// Built on first use, so it exists whichever source file's static initialisers run first.
std::map<std::string, Ref<SpawnPool>>& Registry() {
    static std::map<std::string, Ref<SpawnPool>> r;
    return r;
}
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { Registry().clear(); });

// "Pools/Bullet_000" gives "Bullet_000" and a path without a slash is returned whole. A path
// ending in a slash gives an empty name, which AddTemplate refuses.
std::string LastPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// ---- PoolManager ----------------------------------------------------------------------------------

SpawnPool* PoolManager::Get(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    SpawnPool* p = it->second.Get();
    // A pool being destroyed counts as gone. Register relies on this to let a replacement take the
    // name before the old pool has disappeared.
    if (!p || p->IsDestroying()) return nullptr;
    return p;
}

std::vector<std::string> PoolManager::Names() {
    std::vector<std::string> out;
    for (const auto& [name, ref] : Registry())
        if (ref.Get()) out.push_back(name);
    return out;
}

bool PoolManager::Register(SpawnPool* pool) {
    if (!pool) return false;
    const std::string& name = pool->PoolName();
    SpawnPool* existing = Get(name);
    if (existing && existing != pool) {
        Log::Error("PoolManager: a pool named '" + name + "' already exists; '" + pool->GetTransform().Path() +
                   "' is not registered");
        return false;
    }
    Registry()[name] = pool;
    return true;
}

void PoolManager::Unregister(SpawnPool* pool) {
    if (!pool) return;
    // The lookup uses the pool's current name, so that name has to stay the same while the pool is
    // registered.
    auto it = Registry().find(pool->PoolName());
    // Erases only this pool's own entry or a dead one, so a pool that leaves late does not remove
    // the successor that took its name.
    if (it != Registry().end() && (it->second.Get() == pool || !it->second.Get())) Registry().erase(it);
}

// ---- SpawnPool ------------------------------------------------------------------------------------

SpawnPool::~SpawnPool() {
    if (registered_) PoolManager::Unregister(this);
}

void SpawnPool::Describe(FieldSet<SpawnPool>& f) {
    f.Field("poolName", &SpawnPool::poolName)
        .Field("templates", &SpawnPool::templates)
        .Field("preloadAmounts", &SpawnPool::preloadAmounts);
}

Transform& SpawnPool::Group() {
    GameObject* g = group.Get();
    return g && !g->IsDestroying() ? g->GetTransform() : GetTransform();
}

const std::string& SpawnPool::PoolName() const { return poolName.empty() ? Name() : poolName; }

void SpawnPool::Awake() {
    AddFromFields();
    registered_ = PoolManager::Register(this);
}

void SpawnPool::Start() {
    started_ = true;
    for (auto& e : entries_) Preload(*e);
}

void SpawnPool::Preload(Entry& e) {
    // Counts up from what is already free: with 2 free and a preload of 5, three are made. The
    // first failure ends the loop, so a missing template logs one error instead of one per copy.
    for (int i = static_cast<int>(e.free.size()); i < e.options.preload; ++i) {
        GameObject* go = MakeInstance(e);
        if (!go) break;
        go->GetTransform().SetParent(&Group(), false);
        e.free.push_back(go);
    }
}

void SpawnPool::OnDestroy() {
    if (registered_) PoolManager::Unregister(this);
    // Cleared so that the destructor does not unregister a second time.
    registered_ = false;
}

void SpawnPool::AddFromFields() {
    if (fieldsRead_) return;
    fieldsRead_ = true;
    for (size_t i = 0; i < templates.size(); ++i)
        AddTemplate(templates[i], i < preloadAmounts.size() ? preloadAmounts[i] : 0);
}

SpawnPool::Entry* SpawnPool::FindEntry(const std::string& name) {
    for (auto& e : entries_)
        if (e->name == name) return e.get();
    return nullptr;
}
const SpawnPool::Entry* SpawnPool::FindEntry(const std::string& name) const {
    for (const auto& e : entries_)
        if (e->name == name) return e.get();
    return nullptr;
}
bool SpawnPool::HasTemplate(const std::string& name) const { return FindEntry(name) != nullptr; }

bool SpawnPool::AddTemplate(const std::string& resourcePath, int preload) {
    const std::string name = LastPart(resourcePath);
    if (name.empty() || FindEntry(name)) {
        Log::Error("SpawnPool '" + PoolName() + "': template '" + resourcePath + "' refused (empty or taken name)");
        return false;
    }
    // Content bundles may bring the template later; the entry waits for it and a spawn before then fails.
    if (!Resources::Exists(resourcePath))
        Log::Warn("SpawnPool '" + PoolName() + "': no template at '" + resourcePath + "' yet");
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->path = resourcePath;
    e->options.preload = std::max(0, preload);
    entries_.push_back(std::move(e));
    return true;
}

bool SpawnPool::AddTemplate(const std::string& name, GameObject* original, int preload) {
    TemplateOptions options;
    options.preload = preload;
    return AddTemplate(name, original, options);
}

bool SpawnPool::AddTemplate(const std::string& name, GameObject* original, const TemplateOptions& options) {
    if (name.empty() || !original || FindEntry(name)) {
        Log::Error("SpawnPool '" + PoolName() + "': template '" + name + "' refused (missing, empty or taken name)");
        return false;
    }
    auto e = std::make_unique<Entry>();
    e->name = name;
    e->original = original;
    e->options = options;
    // Negative amounts become 0. The limit is kept as given, since Spawn treats any value of 0 or
    // less as no limit.
    e->options.preload = std::max(0, options.preload);
    e->options.cullAbove = std::max(0, options.cullAbove);
    // Moving the pointer into the vector does not move the entry itself, so this reference stays
    // valid. The raw entry pointers in the spawned records depend on the same thing when the
    // vector grows.
    Entry& added = *e;
    entries_.push_back(std::move(e));
    if (started_) Preload(added);
    return true;
}

// A new instance, not yet woken: made under an inactive holder, then switched off itself, so its first
// Awake and OnEnable come when it is spawned at its pose.
GameObject* SpawnPool::MakeInstance(Entry& e) {
    GameObject* holder = holder_.Get();
    // The holder is made on first need, and again if it has been destroyed since.
    if (!holder) {
        holder = GameObject::Create("_PoolHolder", GetGameObject());
        holder->SetActive(false);
        holder_ = holder;
    }
    GameObject* go = nullptr;
    if (!e.path.empty()) go = Resources::Instantiate(e.path, &holder->GetTransform());
    else if (GameObject* original = e.original.Get()) go = Resources::Instantiate(original, &holder->GetTransform());
    if (!go) {
        Log::Error("SpawnPool '" + PoolName() + "': could not make '" + e.name + "'");
        return nullptr;
    }
    go->SetName(e.name);
    go->SetActive(false);
    return go;
}

GameObject* SpawnPool::Spawn(const std::string& name) {
    return Spawn(name, GetTransform().Position(), GetTransform().Rotation(), nullptr);
}

GameObject* SpawnPool::Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent) {
    // Spawn may be called before this pool's Awake. The fields are read only once, so the later
    // call does nothing.
    AddFromFields();
    Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("SpawnPool '" + PoolName() + "': no template named '" + name + "'");
        return nullptr;
    }
    // Instances destroyed while out do not count towards the limit, because CountSpawned skips
    // empty references.
    if (e->options.limitAmount > 0 && CountSpawned(name) >= e->options.limitAmount) {
        Log::Warn("SpawnPool '" + PoolName() + "': '" + name + "' has " + std::to_string(e->options.limitAmount) +
                  " instances out, its limit; nothing is spawned");
        return nullptr;
    }
    GameObject* go = nullptr;
    // The most recently returned instance is reused first. Dead references are dropped on the way:
    // if the last of two is destroyed, it is popped and the first is handed out.
    while (!go && !e->free.empty()) {
        go = e->free.back().Get();
        e->free.pop_back();
        if (go && go->IsDestroying()) go = nullptr;
    }
    if (!go) go = MakeInstance(*e);
    if (!go) return nullptr;
    Transform& t = go->GetTransform();
    t.SetParent(parent ? parent : &Group(), false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (spareRecords_.empty()) {
        spawned_[go->InstanceId()] = Out{e, go};
    } else {
        auto record = std::move(spareRecords_.back());
        spareRecords_.pop_back();
        // The key of a map node may be changed only while the node is outside the map, as this
        // spare one is.
        record.key() = go->InstanceId();
        record.mapped() = Out{e, go};
        // If the id already has a record, insert changes nothing and the spare node is freed with
        // the result, so the existing record is overwritten instead.
        if (auto placed = spawned_.insert(std::move(record)); !placed.inserted) placed.position->second = Out{e, go};
    }
    // Activation comes last, so the instance's enable code sees its final parent and pose, and may
    // already despawn itself because the record exists.
    go->SetActive(true);
    return go;
}

bool SpawnPool::Despawn(GameObject* instance) {
    if (!instance) return false;
    auto it = spawned_.find(instance->InstanceId());
    if (it == spawned_.end() || it->second.object.Get() != instance) {
        Log::Error("SpawnPool '" + PoolName() + "': '" + instance->Name() + "' was not spawned by this pool");
        return false;
    }
    // Read before the extract below, which invalidates the iterator.
    Entry* e = it->second.entry;
    spareRecords_.push_back(spawned_.extract(it));
    spareRecords_.back().mapped().object.Reset();
    // Instances destroyed while out leave stale records; drop them now and then.
    if (spawned_.size() > 64 && spawned_.size() % 64 == 0)
        for (auto i = spawned_.begin(); i != spawned_.end();)
            i = i->second.object.Get() ? std::next(i) : spawned_.erase(i);
    // The record is already gone, so a second Despawn from the instance's own disable code is
    // refused and cannot list it as free twice.
    instance->SetActive(false);
    // Checked after deactivation, which may run code that destroys the instance. Such an instance
    // still counts as returned but is not kept.
    if (!instance->IsDestroying()) {
        instance->GetTransform().SetParent(&Group(), false);
        e->free.push_back(instance);
        if (e->options.cullDespawned && static_cast<int>(e->free.size()) > e->options.cullAbove) ScheduleCull(*e);
    }
    return true;
}

void SpawnPool::ScheduleCull(Entry& e) {
    // One cull at a time per template: returns during the wait neither start another nor extend
    // it, and the pending one trims them too.
    if (e.cullPending) return;
    e.cullPending = true;
    Ref<SpawnPool> self(this);
    const std::string name = e.name;
    // Not kept: the weak reference makes a cull that outlives the pool do nothing.
    Timers::After(e.options.cullDelay, [self, name] {
        SpawnPool* pool = self.Get();
        Entry* entry = pool ? pool->FindEntry(name) : nullptr;
        if (!entry) return;
        entry->cullPending = false;
        // Empty references go first, so that they do not count towards the amount kept and the
        // loop below destroys real objects. With 8 free and cullAbove 5, the three returned last
        // are destroyed.
        std::erase_if(entry->free, [](const Ref<GameObject>& r) { return !r.Get(); });
        while (static_cast<int>(entry->free.size()) > entry->options.cullAbove) {
            GameObject::Destroy(entry->free.back().Get());
            entry->free.pop_back();
        }
    });
}

void SpawnPool::Despawn(GameObject* instance, double seconds) {
    if (!instance) return;
    Ref<SpawnPool> self(this);
    Ref<GameObject> target(instance);
    // The handle is not kept (keeping one per return would grow with every shot); the weak references
    // make a timer that outlives the pool or the instance do nothing.
    Timers::After(seconds, [self, target] {
        SpawnPool* pool = self.Get();
        GameObject* go = target.Get();
        // An instance already returned by hand is skipped quietly, where Despawn would log an
        // error.
        if (pool && go && pool->IsSpawned(go)) pool->Despawn(go);
    });
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    if (!instance) return false;
    auto it = spawned_.find(instance->InstanceId());
    // The object is compared as well as the id, so a stale record does not pass for a live
    // instance.
    return it != spawned_.end() && it->second.object.Get() == instance;
}

int SpawnPool::CountSpawned(const std::string& name) const {
    int n = 0;
    for (const auto& [id, out] : spawned_)
        if (out.object.Get() && (name.empty() || out.entry->name == name)) ++n;
    return n;
}

int SpawnPool::CountFree(const std::string& name) const {
    int n = 0;
    for (const auto& e : entries_)
        if (name.empty() || e->name == name)
            for (const auto& r : e->free)
                if (r.Get()) ++n;
    return n;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SpawnPool)
