/*
 * Serves template documents from a cache and turns them, or live objects, into new trees through
 * detail::BuildObjects. Templates are read by SceneManager::ReadDocument, so document sources
 * apply to them too. Copying an object writes it to JSON first and builds from that.
 */
#include "engine/object/Resources.h"

#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/SceneDocument.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"

namespace engine {
namespace {
using nlohmann::json;
// Pointers into it last until ClearCache, which also runs when a document source is added or
// removed.
std::unordered_map<std::string, json>& Cache() {
    static std::unordered_map<std::string, json> cache;
    return cache;
}

// The cached template, or nullptr (logged) when missing or malformed.
const json* Cached(const std::string& path) {
    if (auto it = Cache().find(path); it != Cache().end()) return &it->second;
    std::string error;
    auto doc = SceneManager::ReadDocument("resources/" + path, &error);
    if (!doc) {
        Log::Warn("Resources::Load: " + error);
        return nullptr;
    }
    // Checked before caching, so users of a cached template can index "object" directly. Failures
    // are not cached: the next call reads and logs again.
    if (!doc->is_object() || !doc->contains("object") || !(*doc)["object"].is_object()) {
        Log::Warn("Resources::Load: '" + path + "' has no \"object\"");
        return nullptr;
    }
    return &(Cache()[path] = std::move(*doc));
}
}  // namespace

std::optional<json> Resources::Load(const std::string& path) {
    // The caller gets its own copy and may move parts out of it, as template placement does,
    // without harming the cache.
    const json* doc = Cached(path);
    return doc ? std::optional<json>(*doc) : std::nullopt;
}

bool Resources::Exists(const std::string& path) { return Load(path).has_value(); }

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    const json* doc = Cached(path);
    if (!doc) {
        Log::Error("Resources::Instantiate: no template '" + path + "'");
        return nullptr;
    }
    // Copied: a component's Awake may load templates, which can rehash the cache.
    const json object = (*doc)["object"];
    auto roots = detail::BuildObjects(object, parent, nullptr, "template '" + path + "'");
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Resources::InstantiateDocument(const json& templateDocument, Transform* parent) {
    if (!templateDocument.is_object() || !templateDocument.contains("object")) {
        Log::Error("Resources::InstantiateDocument: no \"object\" in the document");
        return nullptr;
    }
    auto roots = detail::BuildObjects(templateDocument["object"], parent, nullptr, "template");
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Resources::Instantiate(GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Resources::Instantiate: nothing to copy");
        return nullptr;
    }
    // Filled by WriteObject with targets outside the tree, then handed to BuildObjects, whose
    // "extern" numbers index this same list.
    std::vector<GameObject*> externals;
    json doc = detail::WriteObject(original, externals);
    // Without a parent the copy goes to the active scene, even when the original lives in another.
    SceneData* scene = parent ? nullptr : WorldAccess::FindScene(SceneManager::GetActiveScene().Handle());
    auto roots = detail::BuildObjects(doc, parent, scene, "copy of '" + original->Name() + "'", &externals);
    return roots.empty() ? nullptr : roots.front();
}

void Resources::ClearCache() { Cache().clear(); }

}  // namespace engine
