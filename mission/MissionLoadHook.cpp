/*
 * Subscribes a hook's handler to its object's ResourceLoadController event, and helps that handler
 * reach, stretch and publish the placed object. Awake only registers through Bind; the work
 * happens when the event fires. The helpers accept a null placed object.
 */
#include "mission/MissionLoadHook.h"

#include "content/ResourceLoadController.h"
#include "engine/graph/SceneGraph.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

bool MissionLoadHook::Bind(engine::Component* hook, std::function<void()> fn) {
    auto* placement = hook ? hook->GetComponent<ResourceLoadController>() : nullptr;
    if (!placement) {
        engine::Log::Error("MissionLoadHook: '" + (hook ? hook->GetGameObject()->Name() : std::string("?")) +
                           "' has no placement component to bind to");
        return false;
    }
    // The event may outlive the hook (a hook removed on its own): the weak ref keeps it a no-op then.
    engine::Ref<engine::Component> self(hook);
    placement->onLoadItemCompleted.AddListener([self, fn = std::move(fn)] {
        if (self) fn();
    });
    return true;
}

void MissionLoadHook::Awake() {
    Bind(this, [this] { OnLoadItemCompleted(); });
}

engine::GameObject* MissionLoadHook::PlacedObject() const {
    engine::Transform* first = GetTransform().GetChild(0);
    return first ? first->GetGameObject() : nullptr;
}

// With the anchors on the parent's opposite corners and both offsets zero, an 800 by 600 parent
// gives an 800 by 600 rectangle. An object without a RectTransform is left as it is.
void MissionLoadHook::Stretch(engine::GameObject* placed) {
    engine::RectTransform* rect = placed ? engine::RectTransform::Of(placed) : nullptr;
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

// Without the start-flow object nothing is set or logged. A null object is still written to the
// variable.
void MissionLoadHook::SetFlowVariable(const char* name, engine::GameObject* placed) {
    if (engine::GameObject* flow = engine::GameObject::Find("MissionFlow_Start"))
        engine::Graphs::SetVariable(flow, name, engine::GraphValue(placed));
}
