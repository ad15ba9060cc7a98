#pragma once
// A text input a player types into. The shown text is a Text below it (`textComponent`), which is what
// the game reads; typing is refused while the field is not interactable or not touchable.
#include <string>

#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T>
class FieldSet;

class InputField : public Selectable {
public:
    ~InputField() override;
    static void Describe(FieldSet<InputField>& f);

    Ref<Text> textComponent;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Sets the text (and the shown text) as code does: no events.
    void SetText(const std::string& value);
    // A player types `value` and leaves the field: onValueChanged, then onEndEdit. False (nothing
    // changed) when the field does not accept touches.
    bool Type(const std::string& value);
    bool IsFocused() const { return focused_; }
    void ActivateInputField() { focused_ = true; }
    void DeactivateInputField() { focused_ = false; }

private:
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
