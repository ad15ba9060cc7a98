/*
 * Keeps one process-wide table of component types, reached by name or by C++ type. Add files each
 * description under both keys, the Find overloads look it up, and Create runs the factory stored
 * in it. Nothing is removed here, so pointers handed out by Find stay valid while the table
 * exists.
 */
#include "engine/object/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {
namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>> byName;
    // Borrows the descriptions that byName owns.
    std::unordered_map<std::type_index, const ComponentTypeInfo*> byType;
};
// Function-local so registrations from static initialisers of any library find it built.
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

std::string ComponentRegistry::ShortName(const std::string& name) {
    // For "Ns::Type" rfind gives 2, so substr(4) leaves "Type"; only the last "::" counts.
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool ComponentRegistry::Add(std::unique_ptr<ComponentTypeInfo> info) {
    Registry& r = R();
    auto it = r.byName.find(info->name);
    if (it != r.byName.end()) {
        // Registering the same type again succeeds, but the first description stays and the new
        // one is dropped.
        if (it->second->type == info->type) return true;
        Log::Error("ComponentRegistry: the name '" + info->name + "' is taken by another component type");
        return false;
    }
    // Taken before the move below empties `info`; the description itself does not move. For a type
    // registered under two names, emplace keeps the first in byType.
    const ComponentTypeInfo* raw = info.get();
    r.byType.emplace(info->type, raw);
    r.byName.emplace(info->name, std::move(info));
    return true;
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::type_info& type) {
    auto it = R().byType.find(std::type_index(type));
    return it == R().byType.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, info] : R().byName) out.push_back(name);
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const ComponentTypeInfo* info = Find(name);
    return info ? info->create() : nullptr;
}

}  // namespace engine
