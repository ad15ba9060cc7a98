/*
 * Turns JSON entries into live object trees, and trees back into JSON for copying. BuildObjects
 * first makes the objects and components recursively while queuing field values in a Build record,
 * then reads the queued fields once all objects of the document exist, and last wakes the roots.
 * MakeObject hands entries with a "template" key to PlaceTemplate, which calls back into
 * MakeObject for the template's tree. WriteObject produces the same entry form, with references as
 * node numbers or as indexes into a list of outside objects that the later build must be given.
 */
#include "engine/object/SceneDocument.h"

#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Layers.h"
#include "engine/object/Resources.h"

namespace engine::detail {
namespace {
using nlohmann::json;

// The objects that one template placement built: paths inside the template resolve against its root
// first, so a template's references stay its own whatever the placement names it.
struct Scope {
    // Null until PlaceTemplate has the finished tree; resolving starts after that.
    GameObject* root = nullptr;
    std::string templateName;  // the root's name as the template writes it
};

// One block of field values waiting for all objects to exist. `fields` points into the caller's
// document or into Build::templates, so neither may change or go away before the fields are read.
struct PendingFields {
    Component* component;
    const ComponentTypeInfo* info;
    const json* fields;
    std::string objectPath;
    const Scope* scope;  // null: the document's own paths
};

// The state of one BuildObjects call, passed by reference through the recursion. A build started
// by an Awake gets its own, so paths and node numbers of two builds do not mix.
struct Build {
    std::string where;
    std::unordered_map<std::string, GameObject*> byPath;  // first object wins for a repeated path
    std::vector<GameObject*> nodes;                         // pre-order, for clone references
    std::vector<GameObject*> roots;
    std::vector<PendingFields> fields;
    std::deque<Scope> scopes;       // deque: pending fields point into it
    std::deque<json> templates;     // copies of the placed templates, which pending fields point into
    int depth = 0;                  // templates placing templates
    // Targets of "extern" references; null when the caller passes none, and then such a reference
    // resolves to null.
    const std::vector<GameObject*>* externals = nullptr;
};

constexpr int kMaxTemplateDepth = 16;  // deeper is a template that places itself

class DocResolver : public RefResolver {
public:
    DocResolver(const Build& b, const Scope* scope) : b_(b), scope_(scope) {}
    // Tries "ref", then "node", then "extern"; a value of another shape, JSON null included, gives
    // null. A "ref" that is a string is settled by its path alone and does not fall through to the
    // numbers.
    GameObject* Resolve(const json& value) const override {
        if (!value.is_object()) return nullptr;
        if (auto it = value.find("ref"); it != value.end() && it->is_string()) {
            std::string path = it->get<std::string>();
            // "/Stage/Door" and "Stage/Door" name the same object.
            if (!path.empty() && path[0] == '/') path.erase(0, 1);
            if (scope_ && scope_->root) {
                if (GameObject* go = InScope(path)) return go;
            }
            // Falls back to paths as built, so a template's field can still reach an object
            // elsewhere in the document when its own tree has no match.
            if (auto f = b_.byPath.find(path); f != b_.byPath.end()) return f->second;
            // Within a one-object template a path may leave out the root's name.
            if (b_.roots.size() == 1) {
                if (Transform* t = b_.roots[0]->GetTransform().Find(path)) return t->GetGameObject();
            }
            return nullptr;
        }
        // An index into `nodes`. It is right only while MakeObject adds objects in the order in
        // which WriteObject numbered them.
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
    // "Root", "Root/Child" or "Child" as the template wrote them.
    GameObject* InScope(const std::string& path) const {
        // With a template root written as "Citizen" and placed as "Bob", "Citizen" gives Bob
        // itself, while "Citizen/Hand" and "Hand" both look for "Hand" below Bob. The slash test
        // keeps "CitizenHat" from being cut.
        const std::string& name = scope_->templateName;
        if (path == name) return scope_->root;
        std::string rest = path;
        if (path.size() > name.size() && path.compare(0, name.size(), name) == 0 && path[name.size()] == '/')
            rest = path.substr(name.size() + 1);
        Transform* t = scope_->root->GetTransform().Find(rest);
        return t ? t->GetGameObject() : nullptr;
    }

    const Build& b_;
    const Scope* scope_;
};

// All three elements are checked before `out` is written, so a bad array leaves it as it was.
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

GameObject* MakeObject(Build& b, const json& j, GameObject* parent, SceneData* scene,
                       const std::string& parentPath, const Scope* scope, const std::string* name = nullptr);

// Tag, layer, pose and active flag, as an entry or a placement states them.
void ReadSettings(const Build& b, const json& j, GameObject* go, const std::string& path) {
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) go->SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end()) {
        // A number goes to SetLayer as it stands; a name must map to 0 or more, otherwise the
        // object keeps its layer and a warning is logged.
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
    // Three numbers are Euler angles, four a quaternion. The document puts w last but glm::quat
    // takes it first: [0, 0, 0, 1] becomes quat(1, 0, 0, 0), which is no rotation.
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
    // SetActive is called only for a real change. A placement with no "active" key keeps the
    // template's flag, as with the other settings.
    if (auto it = j.find("active"); it != j.end() && it->is_boolean() && it->get<bool>() != go->ActiveSelf())
        go->SetActive(it->get<bool>());
}

// The entry's components and children, added after what `go` already has.
void ReadContents(Build& b, const json& j, GameObject* go, SceneData* scene, const std::string& path,
                  const Scope* scope) {
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        for (const json& cj : *it) {
            const std::string type = cj.is_object() ? cj.value("type", std::string()) : std::string();
            const ComponentTypeInfo* info = ComponentRegistry::Find(type);
            // An unknown type costs only this component; the entry's other components and its
            // children are still built.
            if (!info) {
                Warn(b, path, "unknown component type '" + type + "'; skipped");
                continue;
            }
            Component* c = go->AddComponent(type);
            if (!c) continue;
            // Enabled state is set now, while fields only join the queue: they may refer to
            // objects that are not made yet.
            if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) c->SetEnabled(e->get<bool>());
            if (auto f = cj.find("fields"); f != cj.end()) {
                if (f->is_object()) b.fields.push_back(PendingFields{c, info, &*f, path, scope});
                else Warn(b, path, type + ".fields is not an object");
            }
        }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (const json& cj : *it) MakeObject(b, cj, go, scene, path, scope);
}

// {"template": "InGame/Actors/Citizen", "name": ..., "position": ..., "fields": {"Actor": {...}}, ...}: the
// template's tree, then only what the placement states: its settings, field values by component type (read
// after the template's own), and components and children added at the end.
GameObject* PlaceTemplate(Build& b, const json& j, GameObject* parent, SceneData* scene,
                          const std::string& parentPath, const Scope* scope, const std::string* name) {
    // A "template" that is not a string becomes "", which is refused below as a missing template.
    const std::string templ = j["template"].is_string() ? j["template"].get<std::string>() : std::string();
    const std::string shown = name ? *name : j.value("name", templ);
    const std::string where = parentPath.empty() ? shown : parentPath + "/" + shown;
    // Depths 0 to 15 are built, so a template that places itself ends after 16 nested copies. Only
    // the innermost placement is dropped; the trees around it stay.
    if (b.depth >= kMaxTemplateDepth) {
        Warn(b, where, "template '" + templ + "' is nested too deep (does one place itself?); not built");
        return nullptr;
    }
    std::optional<json> doc = templ.empty() ? std::nullopt : Resources::Load(templ);
    if (!doc) {
        Warn(b, where, "no template '" + templ + "'; the object is not built");
        return nullptr;
    }
    // Load returned a copy local to this call. Its "object" moves into the deque because queued
    // fields point into it until BuildObjects reads them, long after this function has returned.
    const json& object = b.templates.emplace_back(std::move((*doc)["object"]));
    Scope& own = b.scopes.emplace_back();
    // Taken from the template, not the placement, since the template's own references are written
    // with this name.
    own.templateName = object.value("name", std::string("GameObject"));
    // The name comes from an outer placement first, then this entry, then the template. If the
    // root of one template itself places another, a name given to the outer one thus reaches the
    // object that is finally made.
    std::string placedName = own.templateName;
    if (name) placedName = *name;
    else if (auto it = j.find("name"); it != j.end() && it->is_string()) placedName = it->get<std::string>();

    // The template's tree is built with `own` as its scope, so its references look inside it
    // first. The depth counts only while that tree is being built.
    ++b.depth;
    GameObject* go = MakeObject(b, object, parent, scene, parentPath, &own, &placedName);
    --b.depth;
    if (!go) return nullptr;
    own.root = go;
    const std::string path = parentPath.empty() ? placedName : parentPath + "/" + placedName;
    // Runs after MakeObject has applied the template's settings, so keys stated by the placement
    // overwrite them and absent keys leave them alone.
    ReadSettings(b, j, go, path);
    if (auto it = j.find("fields"); it != j.end()) {
        if (!it->is_object()) {
            Warn(b, path, "\"fields\" of a placement is not an object of component types");
        } else {
            // Each key is a registered type name, matched against the root's components only; with
            // two of one type the first gets the values. The loop comes before ReadContents, so it
            // does not see components that the placement adds. The values queue behind the
            // template's and therefore win.
            for (auto f = it->begin(); f != it->end(); ++f) {
                Component* target = nullptr;
                const ComponentTypeInfo* info = nullptr;
                for (const auto& c : go->Components()) {
                    info = ComponentRegistry::Find(typeid(*c));
                    if (info && info->name == f.key()) {
                        target = c.get();
                        break;
                    }
                }
                if (!target)
                    Warn(b, path,
                         "template '" + templ + "' has no " + f.key() + " component; its fields are skipped");
                else if (!f->is_object()) Warn(b, path, f.key() + " fields are not an object");
                else b.fields.push_back(PendingFields{target, info, &*f, path, scope});
            }
        }
    }
    // Uses `scope`, not `own`: what the placement adds was written in the surrounding document, so
    // its references follow that document's paths.
    ReadContents(b, j, go, scene, path, scope);
    return go;
}

GameObject* MakeObject(Build& b, const json& j, GameObject* parent, SceneData* scene,
                       const std::string& parentPath, const Scope* scope, const std::string* nameOverride) {
    if (!j.is_object()) {
        Warn(b, parentPath, "an object entry is not a JSON object; skipped");
        return nullptr;
    }
    // Must come before an object is made, as the placement builds its object from the template's
    // entry. The override is passed on so that the outer name survives.
    if (j.contains("template")) return PlaceTemplate(b, j, parent, scene, parentPath, scope, nameOverride);
    const std::string name = nameOverride ? *nameOverride : j.value("name", std::string("GameObject"));
    GameObject* go;
    // An object without a parent has to be entered as a root of a scene; with no scene given, that
    // is the active one.
    if (parent) {
        go = GameObject::Create(name, parent);
    } else {
        go = WorldAccess::NewObject(name);
        WorldAccess::AddRoot(go, scene ? *scene : WorldAccess::ActiveSceneData());
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // emplace keeps the first entry, so of two objects at "Stage/Door" a reference finds the
    // earlier. Paths use the names as placed.
    b.byPath.emplace(path, go);
    // Added before the children are read, which makes the order parent first, then each child's
    // subtree.
    b.nodes.push_back(go);
    ReadSettings(b, j, go, path);
    ReadContents(b, j, go, scene, path, scope);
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
    // Paths start at the document's roots: the name of `parent` is not part of them.
    GameObject* parentGo = parent ? parent->GetGameObject() : nullptr;
    BeginBuild();
    if (objects.is_object()) {
        if (GameObject* go = MakeObject(b, objects, parentGo, scene, "", nullptr)) b.roots.push_back(go);
    } else {
        for (const json& j : objects)
            if (GameObject* go = MakeObject(b, j, parentGo, scene, "", nullptr)) b.roots.push_back(go);
    }
    // A placement's value replaces its template's: the template's is never read, so a reference it holds
    // to an object the stage lacks is no fault.
    std::map<std::pair<const Component*, std::string>, size_t> lastWriter;
    // Later blocks overwrite the index. If a template's block 0 and its placement's block 1 both
    // set "speed" on one component, the map holds 1, so block 0's value is passed over below while
    // its other fields are still read.
    for (size_t i = 0; i < b.fields.size(); ++i)
        for (auto it = b.fields[i].fields->begin(); it != b.fields[i].fields->end(); ++it)
            lastWriter[{b.fields[i].component, it.key()}] = i;
    for (size_t i = 0; i < b.fields.size(); ++i) {
        const PendingFields& p = b.fields[i];
        const DocResolver resolver(b, p.scope);
        for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
            if (lastWriter[{p.component, it.key()}] != i) continue;
            const FieldInfo* field = nullptr;
            for (const FieldInfo& f : p.info->fields)
                if (f.name == it.key()) field = &f;
            if (!field) {
                Warn(b, p.objectPath, p.info->name + " has no field '" + it.key() + "'");
                continue;
            }
            // A value that cannot be read is logged with its object and field, and the remaining
            // fields are still applied.
            std::string error;
            if (!field->read(*p.component, it.value(), resolver, error))
                Warn(b, p.objectPath, p.info->name + "." + it.key() + ": " + error);
        }
    }
    EndBuild();
    // Waking comes last so that an Awake finds the fields and references of the whole document
    // filled in, not just those of its own object.
    for (GameObject* root : b.roots) WorldAccess::WakeTree(root);
    return b.roots;
}

namespace {
// Turns references into numbers for DocResolver: "node" for a target inside the copied tree,
// "extern" for one outside it. `nodes` must be complete before the first write.
class CloneWriter : public RefWriter {
public:
    CloneWriter(const std::unordered_map<const GameObject*, int>& nodes, std::vector<GameObject*>& externals)
        : nodes_(nodes), externals_(externals) {}
    json Write(const GameObject* target) const override {
        if (!target) return nullptr;
        if (auto it = nodes_.find(target); it != nodes_.end()) return json{{"node", it->second}};
        // A target seen before keeps its index, so two fields holding the same outside object both
        // write {"extern": 0} and the list holds it once.
        for (size_t i = 0; i < externals_.size(); ++i)
            if (externals_[i] == target) return json{{"extern", i}};
        externals_.push_back(const_cast<GameObject*>(target));
        return json{{"extern", externals_.size() - 1}};
    }

private:
    const std::unordered_map<const GameObject*, int>& nodes_;
    std::vector<GameObject*>& externals_;
};

// Writes one object and, recursively, its children in the keys that ReadSettings and ReadContents
// understand. The pose is local, so a copy under another parent keeps its offset, not its place in
// the world.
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
        // Components on their way out are left out silently, unregistered ones with a warning.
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
    // Numbers the whole tree before any field is written, because a root's component may refer to
    // a child that is written later.
    root->Walk([&](GameObject* g) {
        nodes.emplace(g, n++);
        return true;
    });
    CloneWriter writer(nodes, externals);
    return WriteNode(root, writer);
}

}  // namespace engine::detail
