/*
 * Places one resource template under its own object on waking, using the path, offset, turn, scale
 * and active state set in the scene. The path is checked before anything is created, and a refused
 * path leaves only a warning. The event is not raised by loading: it fires when
 * Call_onLoadItemCompleted is called.
 */
#include "content/ResourceLoadController.h"

#include "core/GameUtils.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"

ENGINE_REGISTER_COMPONENT(ResourceLoadController)

namespace {

// Scene data may come from a downloaded bundle: the path must stay among the built-in resources.
bool InsideResources(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only whole parts count: "maps/../x" is refused at its second part, while "a..b" passes.
        if (part == ".." || part == ".") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

void ResourceLoadController::Describe(engine::FieldSet<ResourceLoadController>& f) {
    f.Field("resourcePath", &ResourceLoadController::resourcePath)
        .Field("pos", &ResourceLoadController::pos)
        .Field("rot", &ResourceLoadController::rot)
        .Field("scale", &ResourceLoadController::scale)
        .Field("active", &ResourceLoadController::active);
}

void ResourceLoadController::Awake() { LoadItem(); }

void ResourceLoadController::LoadItem() {
    GameUtils::Log("resourcePath / " + resourcePath);
    if (!InsideResources(resourcePath)) {
        engine::Log::Warn("ResourceLoadController: refused resource path '" + resourcePath + "'");
        return;
    }
    engine::GameObject* go = engine::Resources::Instantiate(resourcePath, &GetTransform());
    if (!go) return;
    engine::Transform& t = go->GetTransform();
    // Parented first, because the position, angles and scale set next are relative to the parent.
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(pos);
    t.SetLocalEulerAngles(rot);
    t.SetLocalScale(scale);
    // The field starts out false, so the item stays inactive unless the scene data turns it on.
    go->SetActive(active);
}

void ResourceLoadController::Call_onLoadItemCompleted() {
    if (!onLoadItemCompleted.Empty()) onLoadItemCompleted.Invoke();
}
