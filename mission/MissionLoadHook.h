#pragma once
// A mission load hook: sits on the object of its placement component, whose first child is the placed
// template, and runs OnLoadItemCompleted when the mission start-up fires that component's event.
#include <functional>

#include "engine/object/Component.h"

class ResourceLoadController;

class MissionLoadHook : public engine::Component {
public:
    // Adds `fn` to the completion event of the placement component on `hook`'s object; false (logged)
    // when that object has none.
    static bool Bind(engine::Component* hook, std::function<void()> fn);

    void Awake() override;
    virtual void OnLoadItemCompleted() = 0;

protected:
    // The placed template: the placement object's first child, or null.
    engine::GameObject* PlacedObject() const;
    // Makes the placed object's rectangle fill its parent.
    static void Stretch(engine::GameObject* placed);
    // Sets the object variable on the start-flow object "MissionFlow_Start".
    static void SetFlowVariable(const char* name, engine::GameObject* placed);
};
