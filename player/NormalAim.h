#pragma once
// The crosshair shown without the scope: a shot's kick spreads its two bars, and they close again over
// game time.
#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
}

class NormalAim : public engine::Component {
  public:
    static void Describe(engine::FieldSet<NormalAim>& f);

    static constexpr float ShakeScaleMin = 1.0f;
    static constexpr float ShakeScaleMax = 4.0f;
    // Spread closed per second of game time.
    static constexpr float ShakeScaleReduce = 2.0f;

    engine::Ref<engine::Transform> crosshairHorizontal;
    engine::Ref<engine::Transform> crosshairVertical;
    float shakeScale = 1.0f;

    void Start() override;
    void OnDestroy() override;

    // Shows the crosshair and starts its recovery (once per mission, at its start).
    void Init();
    void AddShakeStrength(float strength);
    void UpdateCrosshairScale();

  private:
    // Kept apart from the component's disposables: the recovery goes on while the crosshair is hidden.
    engine::Disposable recovery_;
    bool started_ = false;
};
