#pragma once
// Test-scene tool: previews the computer opponent's aim scatter on each repaint of the development view.
// A red circle (wire sphere) of diameter AccuracyRadius marks the aim circle, AccuracyDistance × 5 + 12
// units towards Head (ToHead) or Body; each of RayCount sample shots draws a green line from this object to
// its point in the circle and a cyan line on past it. Drawn only while Show is set; no effect on play.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/random/Random.h"
#include "engine/time/LaunchSeed.h"

class AIParameterTester : public engine::Component {
  public:
    static void Describe(engine::FieldSet<AIParameterTester>& f);

    bool Show = false;
    bool ToHead = false;
    int32_t AccuracyDistance = 0;  // ring index
    float AccuracyRadius = 0;      // diameter of the aim circle
    int32_t RayCount = 0;
    // A marker the drawing moves about to work out the points.
    engine::Ref<engine::Transform> MinuteOfAngle;
    engine::Ref<engine::Transform> Head, Body;

    void OnEnable() override;
    void OnDrawGizmos();

  private:
    engine::Random random_{engine::LaunchSeed(0xA1F7E516ull)};
};
