#pragma once
// Slow motion of a mission scene: sets the local time scale of the scene's global clock, which the
// actors follow, bends the pitch of the ambience and of the effects started in the mission, and can end
// a term by itself with three timed effects. The engine's global time scale is never touched, so the
// rig, the HUD and the end rules run at normal speed. Its operations are called by the scene graphs.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class LocalClock;
}  // namespace engine

class GameTimeManager : public engine::Component {
public:
    enum class EffectType { Start = 0, Middle = 1, End = 2 };

    static void Describe(engine::FieldSet<GameTimeManager>& f);

    // The scene's global clock; one on this object when the scene names none.
    engine::Ref<engine::LocalClock> clock;
    std::vector<engine::Disposable> timerList;
    float currentTimeScale = 1.0f;
    // Pool entries of the Start, Middle and End effects.
    std::vector<std::string> effectNames{"VFX_SlowMotion_Start", "VFX_SlowMotion_Middle", "VFX_SlowMotion_End"};

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetMultiplicativeTimescale(float value);
    // Sets the factor; it does not add to it.
    void SetAdditiveTimescale(float value);
    // Slow motion for `term` seconds of real time, with its three effects.
    void SetMultiplicativeTimescale_DuringTerm(float value, float term);
    void ControlTime(float value);
    void PlayTotalEffect(float term);
    void PlayEffect(EffectType type);

private:
    void DisposeTimers();
};
