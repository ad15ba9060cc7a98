/*
 * Draws a preview of aim scatter through a gizmo drawer registered while the component is enabled.
 * Each repaint places the marker at the aim circle's centre and uses its local axes to spread the
 * sample points, so the marker's own position is overwritten each time.
 */
#include "devtools/AIParameterTester.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/physics/Gizmos.h"

ENGINE_REGISTER_COMPONENT(AIParameterTester)

void AIParameterTester::Describe(engine::FieldSet<AIParameterTester>& f) {
    f.Field("Show", &AIParameterTester::Show)
        .Field("ToHead", &AIParameterTester::ToHead)
        .Field("AccuracyDistance", &AIParameterTester::AccuracyDistance)
        .Field("AccuracyRadius", &AIParameterTester::AccuracyRadius)
        .Field("RayCount", &AIParameterTester::RayCount)
        .Field("MinuteOfAngle", &AIParameterTester::MinuteOfAngle)
        .Field("Head", &AIParameterTester::Head)
        .Field("Body", &AIParameterTester::Body);
}

void AIParameterTester::OnEnable() {
    // The drawer holds a checked reference instead of a bare `this`, so it does nothing once the
    // component is gone.
    Disposables().Add(engine::Gizmos::AddDrawer([self = engine::Ref<AIParameterTester>(this)] {
        if (self) self->OnDrawGizmos();
    }));
}

void AIParameterTester::OnDrawGizmos() {
    if (!Show) return;
    engine::Transform* marker = MinuteOfAngle.Get();
    engine::Transform* aim = (ToHead ? Head : Body).Get();
    if (!marker || !aim) return;
    const glm::vec3 origin = GetTransform().Position();
    marker->SetPosition(origin);
    // Turning the marker first makes its local z axis point at the aim, so the next step moves it
    // that way: AccuracyDistance 4 gives 4 × 5 + 12 = 32 units.
    marker->LookAt(aim->Position());
    // The ring distance of the opponent's shot is AccuracyDistance × 5.
    marker->Translate(glm::vec3(0, 0, AccuracyDistance * 5.0f + 12.0f));
    const glm::vec3 center = marker->Position();
    const float radius = AccuracyRadius * 0.5f;
    engine::Gizmos::SetColor(engine::Gizmos::kRed);
    engine::Gizmos::DrawWireSphere(center, radius);
    for (int32_t i = 0; i < RayCount; ++i) {
        // Back to the centre for each sample; otherwise the offsets would add up from ray to ray.
        marker->SetPosition(center);
        const glm::vec2 offset = random_.InsideUnitCircle() * radius;
        marker->Translate(glm::vec3(offset.x, offset.y, 0));
        const glm::vec3 point = marker->Position();
        engine::Gizmos::SetColor(engine::Gizmos::kGreen);
        engine::Gizmos::DrawLine(origin, point);
        engine::Gizmos::SetColor(engine::Gizmos::kCyan);
        engine::Gizmos::DrawLine(point, point + (point - origin) * 200.0f);
    }
}
