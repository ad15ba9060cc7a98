/*
 * Awake ties the child buttons to the numbered handlers, and a click then runs through Place,
 * which picks the template path by index and instantiates it.
 */
#include "devtools/Test_Effect.h"

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(Test_Effect)

void Test_Effect::Describe(engine::FieldSet<Test_Effect>& f) { f.Field("_effect", &Test_Effect::_effect); }

void Test_Effect::Awake() {
    void (Test_Effect::*handlers[])() = {&Test_Effect::EffectButton_0, &Test_Effect::EffectButton_1,
                                         &Test_Effect::EffectButton_2, &Test_Effect::EffectButton_3,
                                         &Test_Effect::EffectButton_4};
    for (size_t i = 0; i < std::size(handlers); ++i) {
        engine::Transform* child = GetTransform().Find("EffectButton_" + std::to_string(i));
        auto* button = child ? child->GetGameObject()->GetComponent<engine::Button>() : nullptr;
        // A missing child, or one without a Button, is passed over silently; the other buttons are
        // still wired.
        if (!button) continue;
        // The handler is copied because the array ends with Awake. The Ref is tested at click
        // time, so a click after the component is gone calls nothing.
        button->onClick.AddListener([self = engine::Ref<Test_Effect>(this), handler = handlers[i]] {
            if (self) (self.Get()->*handler)();
        });
    }
}

void Test_Effect::Place(size_t index) {
    if (index >= _effect.size() || _effect[index].empty()) {
        engine::Log::Warn("Test_Effect on " + GetGameObject()->Name() + ": no effect template " +
                          std::to_string(index) + "; nothing is placed");
        return;
    }
    engine::Resources::Instantiate(_effect[index]);
}
