#pragma once
// The full-screen wait overlay shown while a request is in flight; only the scene switcher shows and
// hides it.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class NetworkLoadingUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::GameObject> fullLoading;
    engine::Ref<engine::GameObject> semiLoading;

    void Awake() override;
    void Show_FullLoaindg();
    void Show_SemiLoaindg();
    void Hide();
    bool IsVisible() const { return visible_; }
    bool IsFullVisible() const { return full_; }

    static void Describe(engine::FieldSet<NetworkLoadingUI>& f);

private:
    void Apply();
    bool visible_ = false, full_ = false, semi_ = false;
};
