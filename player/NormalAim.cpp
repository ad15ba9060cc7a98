/*
 * Spreads the crosshair bars on a shot and narrows them again on every update. AddShakeStrength
 * only raises shakeScale; the subscription made by Init lowers it and writes the result to both
 * bars, so nothing moves before Init has run.
 */
#include "player/NormalAim.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"

ENGINE_REGISTER_COMPONENT(NormalAim)

void NormalAim::Describe(engine::FieldSet<NormalAim>& f) {
    f.Field("crosshairHorizontal", &NormalAim::crosshairHorizontal)
        .Field("crosshairVertical", &NormalAim::crosshairVertical);
}

void NormalAim::Start() {
    // Hidden until the mission starts.
    if (!started_) GetGameObject()->SetActive(false);
}

void NormalAim::OnDestroy() { recovery_.Dispose(); }

void NormalAim::Init() {
    started_ = true;
    GetGameObject()->SetActive(true);
    if (recovery_.IsLive()) return;
    engine::Ref<NormalAim> self(this);
    recovery_ = engine::Streams::EveryUpdate().Subscribe([self] {
        NormalAim* aim = self.Get();
        // At the minimum there is nothing left to close. The step that reaches it has already
        // drawn the bars at that scale.
        if (!aim || aim->shakeScale <= ShakeScaleMin) return;
        aim->shakeScale = std::clamp(aim->shakeScale - engine::Time::DeltaTime() * ShakeScaleReduce,
                                     ShakeScaleMin, ShakeScaleMax);
        aim->UpdateCrosshairScale();
    });
}

void NormalAim::AddShakeStrength(float strength) {
    // A NaN would pass through clamp and stay in shakeScale for good. A strength of 50 adds 1.0,
    // which closes again in half a second.
    if (!std::isfinite(strength)) return;
    shakeScale = std::clamp(shakeScale + strength / 50.0f, ShakeScaleMin, ShakeScaleMax);
}

void NormalAim::UpdateCrosshairScale() {
    const glm::vec3 s(shakeScale, 1.0f, 1.0f);
    if (crosshairHorizontal) crosshairHorizontal->SetLocalScale(s);
    if (crosshairVertical) crosshairVertical->SetLocalScale(s);
}
