#pragma once
// Puts the localized text of `key` in the device language on the text object it sits on, with the
// entry's font size and font; texts with "{0}" "{1}" "{2}" are filled in by the owning screen.
#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/ui/Text.h"

class LocalizationItem : public engine::Component {
public:
    static void Describe(engine::FieldSet<LocalizationItem>& f);

    std::string key;
    int32_t fontSize = 0;
    int32_t fontIndex = 0;
    bool IsOnEnable = true;
    engine::Ref<engine::Text> t;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::SdfText> sdfText;

    void OnEnable() override;

    void Init();
    void DeleteBlank();
    void SetText();
    void SetText_UIText();
    void SetText_UIText(const std::string& num);
    void SetText_UIText(int32_t num);
    void SetText_UIText(float flo);
    void SetText_UIText(const std::string& num1, const std::string& num2);
    void SetText_UIText(int32_t num1, int32_t num2);
    void SetText_UIText(const std::string& num1, const std::string& num2, const std::string& num3);
    void SetText_UIText(int64_t num1, int64_t num2, int64_t num3);

private:
    void ApplyFilled(const std::string* num1, const std::string* num2, const std::string* num3);
};
