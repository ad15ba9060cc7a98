#pragma once
// The download overlay on the core object: a full-screen panel with a percentage and a slider that every
// content front end shows while it works. It starts hidden.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
#include "engine/object/Object.h"

namespace engine {
class Text;
class Slider;
}  // namespace engine

class AssetBundleDownloadingUI : public engine::Component {
  public:
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Slider> slider;

    void Awake() override;
    void Show();
    void Hide();
    // 0..1; the text reads "{0:0.00} %" of per x 100.
    void SetPercent(float per);

    static void Describe(engine::FieldSet<AssetBundleDownloadingUI>& f);
};
