#pragma once
// Named pools of reusable objects: a SpawnPool holds templates by name, spawns active instances at a
// pose and takes them back (deactivated, under the pool) to hand out again. Pools are found by name
// through PoolManager while they live.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class SpawnPool : public Component {
public:
    // How one template's instances are kept: made ahead, trimmed after returns, capped.
    struct TemplateOptions {
        int preload = 0;
        // Returned instances above `cullAbove` are destroyed `cullDelay` seconds after a return.
        bool cullDespawned = false;
        int cullAbove = 0;
        double cullDelay = 0;
        // At most `limitAmount` instances out at once; 0 is no limit.
        int limitAmount = 0;
    };

    ~SpawnPool() override;
    static void Describe(FieldSet<SpawnPool>& f);

    // The name the pool registers under; the object's name when empty.
    std::string poolName;
    // Template resource paths ("Pools/Bullet_000"); an entry is named by the path's last part.
    std::vector<std::string> templates;
    // Instances made when the pool starts, per template in the same order (missing counts are 0).
    std::vector<int> preloadAmounts;

    // Where instances spawned without a parent go and where free ones wait: the pool's own object unless a
    // group object is set (one the pool does not own; gone, it falls back to the pool's object).
    Ref<GameObject> group;
    Transform& Group();

    const std::string& PoolName() const;

    // Adds a template from a resource path (which may come with a bundle later), or from an object to
    // copy under `name`; false (logged) when the name is taken or empty, or the object is missing.
    bool AddTemplate(const std::string& resourcePath, int preload = 0);
    bool AddTemplate(const std::string& name, GameObject* original, int preload = 0);
    // The same with every option; a pool that has already started makes the preloaded ones at once.
    bool AddTemplate(const std::string& name, GameObject* original, const TemplateOptions& options);
    bool HasTemplate(const std::string& name) const;

    // An active instance named `name`, under `parent` (or the pool) at the world pose; a returned instance
    // is reused before a new one is made. nullptr (logged) for an unknown name or a template at its limit.
    GameObject* Spawn(const std::string& name);
    GameObject* Spawn(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    // Takes an instance back: deactivated and put under the pool. False (logged) for an object this
    // pool did not hand out, or one already returned.
    bool Despawn(GameObject* instance);
    // The same after `seconds` of scaled time, unless the pool goes first.
    void Despawn(GameObject* instance, double seconds);
    bool IsSpawned(const GameObject* instance) const;

    // Counts of live instances; for one template when a name is given.
    int CountSpawned(const std::string& name = "") const;
    int CountFree(const std::string& name = "") const;
    int CountAll(const std::string& name = "") const { return CountSpawned(name) + CountFree(name); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string name;
        std::string path;
        Ref<GameObject> original;
        std::vector<Ref<GameObject>> free;
        TemplateOptions options;
        bool cullPending = false;
    };
    Entry* FindEntry(const std::string& name);
    const Entry* FindEntry(const std::string& name) const;
    GameObject* MakeInstance(Entry& e);
    void Preload(Entry& e);
    void ScheduleCull(Entry& e);
    void AddFromFields();

    std::vector<std::unique_ptr<Entry>> entries_;
    struct Out {
        Entry* entry;
        Ref<GameObject> object;
    };
    std::unordered_map<int64_t, Out> spawned_;
    // Records of returned instances, kept for the next spawns: a shot takes and returns several objects,
    // and a record made anew each time is an allocation each time.
    std::vector<std::unordered_map<int64_t, Out>::node_type> spareRecords_;
    Ref<GameObject> holder_;
    bool fieldsRead_ = false;
    bool registered_ = false;
    bool started_ = false;
};

class PoolManager {
public:
    // The live pool registered under `name`, or null.
    static SpawnPool* Get(const std::string& name);
    static bool Exists(const std::string& name) { return Get(name) != nullptr; }
    static std::vector<std::string> Names();

    // Pools register when they wake; a second pool under a taken name is refused (logged).
    static bool Register(SpawnPool* pool);
    static void Unregister(SpawnPool* pool);
};

}  // namespace engine
