#pragma once
// A per-object clock with its own time scale, multiplied into the engine's scaled time: objects below
// a clock follow it, and a clock follows the clock it names as its parent. One clock per scene can be
// the scene's global clock, which objects under no clock of their own follow. The engine's global time
// scale is not touched; a pause (time scale 0) still stops everything on a local clock.
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;

class LocalClock : public Component {
public:
    LocalClock();
    ~LocalClock() override;
    static void Describe(FieldSet<LocalClock>& f);

    // Own factor; negative values read as 0.
    float localTimeScale = 1.0f;
    Ref<LocalClock> parent;
    // Whether this clock is its scene's global clock.
    bool global = false;

    void Awake() override;
    void OnDestroy() override;
    // Makes this the scene's global clock from now on.
    void MakeGlobal();

    // Own factor times the parent chain's.
    float TimeScale() const;
    // The engine's scaled frame step on this clock.
    float DeltaTime() const;

    // The factor that applies to `go`: the nearest clock on it or above it, else the global clock, else 1.
    static float ScaleFor(const GameObject* go);
    static LocalClock* Global();

private:
    bool awake_ = false;
};

}  // namespace engine
