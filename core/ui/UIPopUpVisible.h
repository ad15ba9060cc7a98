#pragma once
// A screen's companion: its shown event runs before the screen is activated, its hidden event after it
// has been deactivated; screens prepare and tear down their contents there.
#include "engine/object/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {
template <class T>
class FieldSet;
}

class UIPopUpVisible : public engine::Component {
public:
    ~UIPopUpVisible() override;
    static void Describe(engine::FieldSet<UIPopUpVisible>& f);

    engine::UIEvent<> ShowCallback;
    engine::UIEvent<> HideCallback;

    void Show();
    void Hide();
};
