#include "engine/object/SceneDocument.h"

#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Layers.h"

namespace engine::detail {
namespace {
using nlohmann::json;

struct PendingFields {
    Component* component;
    const ComponentTypeInfo* info;
    const json* fields;
    std::string objectPath;
};

struct Build {
    std::string where;
    std::unordered_map<std::string, GameObject*> byPath;  // first object wins for a repeated path
    std::vector<GameObject*> nodes;                         // pre-order, for clone references
    std::vector<GameObject*> roots;
    std::vector<PendingFields> fields;
    const std::vector<GameObject*>* externals = nullptr;
};

class DocResolver : public RefResolver {
public:
    explicit DocResolver(const Build& b) : b_(b) {}
    GameObject* Resolve(const json& value) const override {
        if (!value.is_object()) return nullptr;
        if (auto it = value.find("ref"); it != value.end() && it->is_string()) {
            std::string path = it->get<std::string>();
            if (!path.empty() && path[0] == '/') path.erase(0, 1);
            if (auto f = b_.byPath.find(path); f != b_.byPath.end()) return f->second;
            // Within a one-object template a path may leave out the root's name.
            if (b_.roots.size() == 1) {
                if (Transform* t = b_.roots[0]->GetTransform().Find(path)) return t->GetGameObject();
            }
            return nullptr;
        }
        if (auto it = value.find("node"); it != value.end() && it->is_number_integer()) {
            const int64_t i = it->get<int64_t>();
            return i >= 0 && i < static_cast<int64_t>(b_.nodes.size()) ? b_.nodes[static_cast<size_t>(i)] : nullptr;
        }
        if (auto it = value.find("extern"); it != value.end() && it->is_number_integer() && b_.externals) {
            const int64_t i = it->get<int64_t>();
            return i >= 0 && i < static_cast<int64_t>(b_.externals->size()) ? (*b_.externals)[static_cast<size_t>(i)]
                                                                          : nullptr;
        }
        return nullptr;
    }

private:
    const Build& b_;
};

bool ReadVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

void Warn(const Build& b, const std::string& path, const std::string& text) {
    Log::Warn(b.where + ": '" + path + "': " + text);
}

GameObject* MakeObject(Build& b, const json& j, GameObject* parent, SceneData* scene, const std::string& parentPath) {
    if (!j.is_object()) {
        Warn(b, parentPath, "an object entry is not a JSON object; skipped");
        return nullptr;
    }
    const std::string name = j.value("name", std::string("GameObject"));
    GameObject* go;
    if (parent) {
        go = GameObject::Create(name, parent);
    } else {
        go = WorldAccess::NewObject(name);
        WorldAccess::AddRoot(go, scene ? *scene : WorldAccess::ActiveSceneData());
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    b.byPath.emplace(path, go);
    b.nodes.push_back(go);

    if (auto it = j.find("tag"); it != j.end() && it->is_string()) go->SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer()) go->SetLayer(it->get<int>());
        else if (it->is_string()) {
            const int layer = Layers::NameToLayer(it->get<std::string>());
            if (layer >= 0) go->SetLayer(layer);
            else Warn(b, path, "unknown layer '" + it->get<std::string>() + "'");
        }
    }
    Transform& t = go->GetTransform();
    glm::vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (ReadVec3(*it, v)) t.SetLocalPosition(v);
        else Warn(b, path, "position is not [x, y, z]");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (ReadVec3(*it, v)) {
            t.SetLocalEulerAngles(v);
        } else if (it->is_array() && it->size() == 4 && (*it)[0].is_number() && (*it)[1].is_number() &&
                   (*it)[2].is_number() && (*it)[3].is_number()) {
            // [x, y, z, w]: a quaternion, as clones write it.
            t.SetLocalRotation(glm::quat((*it)[3].get<float>(), (*it)[0].get<float>(), (*it)[1].get<float>(),
                                         (*it)[2].get<float>()));
        } else {
            Warn(b, path, "rotation is not [x, y, z] degrees");
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (ReadVec3(*it, v)) t.SetLocalScale(v);
        else Warn(b, path, "scale is not [x, y, z]");
    }
    if (auto it = j.find("active"); it != j.end() && it->is_boolean() && !it->get<bool>()) go->SetActive(false);

    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        for (const json& cj : *it) {
            const std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
            const ComponentTypeInfo* info = ComponentRegistry::Find(type);
            if (!info) {
                Warn(b, path, "unknown component type '" + type + "'; skipped");
                continue;
            }
            Component* c = go->AddComponent(type);
            if (!c) continue;
            if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) c->SetEnabled(e->get<bool>());
            if (auto f = cj.find("fields"); f != cj.end()) {
                if (f->is_object()) b.fields.push_back(PendingFields{c, info, &*f, path});
                else Warn(b, path, type + ".fields is not an object");
            }
        }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (const json& cj : *it) MakeObject(b, cj, go, scene, path);
    return go;
}
}  // namespace

std::vector<GameObject*> BuildObjects(const json& objects, Transform* parent, SceneData* scene,
                                      const std::string& where, const std::vector<GameObject*>* externals) {
    Build b;
    b.where = where;
    b.externals = externals;
    if (!objects.is_array() && !objects.is_object()) {
        Log::Warn(where + ": \"objects\" is not an array");
        return {};
    }
    GameObject* parentGo = parent ? parent->GetGameObject() : nullptr;
    BeginBuild();
    if (objects.is_object()) {
        if (GameObject* go = MakeObject(b, objects, parentGo, scene, "")) b.roots.push_back(go);
    } else {
        for (const json& j : objects)
            if (GameObject* go = MakeObject(b, j, parentGo, scene, "")) b.roots.push_back(go);
    }
    DocResolver resolver(b);
    for (const PendingFields& p : b.fields) {
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            const FieldInfo* field = nullptr;
            for (const FieldInfo& f : p.info->fields)
                if (f.name == it.key()) field = &f;
            if (!field) {
                Warn(b, p.objectPath, p.info->name + " has no field '" + it.key() + "'");
                continue;
            }
            std::string error;
            if (!field->read(*p.component, it.value(), resolver, error))
                Warn(b, p.objectPath, p.info->name + "." + it.key() + ": " + error);
        }
    }
    EndBuild();
    for (GameObject* root : b.roots) WorldAccess::WakeTree(root);
    return b.roots;
}

namespace {
class CloneWriter : public RefWriter {
public:
    CloneWriter(const std::unordered_map<const GameObject*, int>& nodes, std::vector<GameObject*>& externals)
        : nodes_(nodes), externals_(externals) {}
    json Write(const GameObject* target) const override {
        if (!target) return nullptr;
        if (auto it = nodes_.find(target); it != nodes_.end()) return json{{"node", it->second}};
        for (size_t i = 0; i < externals_.size(); ++i)
            if (externals_[i] == target) return json{{"extern", i}};
        externals_.push_back(const_cast<GameObject*>(target));
        return json{{"extern", externals_.size() - 1}};
    }

private:
    const std::unordered_map<const GameObject*, int>& nodes_;
    std::vector<GameObject*>& externals_;
};

json WriteNode(GameObject* go, const CloneWriter& writer) {
    json j;
    j["name"] = go->Name();
    j["tag"] = go->Tag();
    j["layer"] = go->Layer();
    j["active"] = go->ActiveSelf();
    const Transform& t = go->GetTransform();
    const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
    const glm::quat q = t.LocalRotation();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {q.x, q.y, q.z, q.w};
    j["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (const auto& c : go->Components()) {
        const ComponentTypeInfo* info = ComponentRegistry::Find(typeid(*c));
        if (!info || c->IsDestroying()) {
            if (!info) Log::Warn("Instantiate: a component of '" + go->Name() + "' is not registered; not copied");
            continue;
        }
        json fields = json::object();
        for (const FieldInfo& f : info->fields) fields[f.name] = f.write(*c, writer);
        comps.push_back(json{{"type", info->name}, {"enabled", c->Enabled()}, {"fields", fields}});
    }
    j["components"] = comps;
    json children = json::array();
    for (Transform* child : t.Children()) children.push_back(WriteNode(child->GetGameObject(), writer));
    j["children"] = children;
    return j;
}
}  // namespace

json WriteObject(GameObject* root, std::vector<GameObject*>& externals) {
    std::unordered_map<const GameObject*, int> nodes;
    int n = 0;
    root->Walk([&](GameObject* g) {
        nodes.emplace(g, n++);
        return true;
    });
    CloneWriter writer(nodes, externals);
    return WriteNode(root, writer);
}

}  // namespace engine::detail
