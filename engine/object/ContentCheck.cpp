/*
 * Builds a document's objects for real, walks each tree for required references still empty, then
 * destroys them. Check adds its findings to one shared list, an object's own before its
 * children's.
 */
#include "engine/object/ContentCheck.h"

#include <typeinfo>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/SceneDocument.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace engine {
namespace {

void Check(GameObject* go, const std::string& path, const std::string& where, std::vector<std::string>& out) {
    for (const auto& c : go->Components()) {
        const Component& component = *c;
        // typeid of a reference to the polymorphic base gives the actual derived type, which is
        // the key it was registered under.
        const ComponentTypeInfo* info = ComponentRegistry::Find(typeid(component));
        // An unregistered type has no described fields to check.
        if (!info) continue;
        for (const FieldInfo& f : info->fields)
            if (f.reference && f.rule == FieldRule::Required && f.unset && f.unset(component))
                out.push_back(where + ": " + path + ": " + info->name + "." + f.name);
    }
    for (Transform* child : go->GetTransform().Children())
        Check(child->GetGameObject(), path + "/" + child->GetGameObject()->Name(), where, out);
}

}  // namespace

std::vector<std::string> UnsetReferences(const nlohmann::json& objects, const std::string& where) {
    std::vector<std::string> out;
    // Nothing wakes while the build is held open, so no component fills a field of its own.
    detail::BeginBuild();
    const std::vector<GameObject*> roots = detail::BuildObjects(objects, nullptr, nullptr, where);
    for (GameObject* root : roots) Check(root, root->Name(), where, out);
    // Destroyed before EndBuild, while waking is still held back.
    for (GameObject* root : roots) WorldAccess::DestroyNow(root);
    detail::EndBuild();
    return out;
}

}  // namespace engine
