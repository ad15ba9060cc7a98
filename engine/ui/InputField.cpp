/*
 * Keeps the stored text and the shown Text in step through SetText, which Type wraps with the
 * touch check and the events.
 */
#include "engine/ui/InputField.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

InputField::~InputField() = default;

void InputField::Describe(FieldSet<InputField>& f) {
    f.Base<Selectable>().Field("textComponent", &InputField::textComponent).Field("text", &InputField::text_);
}

void InputField::SetText(const std::string& value) {
    text_ = value;
    if (Text* shown = textComponent.Get()) shown->SetText(value);
}

bool InputField::Type(const std::string& value) {
    if (!AcceptsTouch()) return false;
    SetText(value);
    onValueChanged.Invoke(text_);
    // Focus is dropped between the events, so onEndEdit listeners find the field unfocused.
    focused_ = false;
    onEndEdit.Invoke(text_);
    return true;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::InputField)
