#pragma once
// Test-scene panel: its child buttons "EffectButton_0" to "EffectButton_4" each place a new copy of the
// matching effect template, at the template's own position and rotation.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"

class Test_Effect : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Test_Effect>& f);

    // Resource paths of the five effect templates.
    std::vector<std::string> _effect;

    void Awake() override;
    void EffectButton_0() { Place(0); }
    void EffectButton_1() { Place(1); }
    void EffectButton_2() { Place(2); }
    void EffectButton_3() { Place(3); }
    void EffectButton_4() { Place(4); }

  private:
    // A slot without a template is logged and places nothing.
    void Place(size_t index);
};
