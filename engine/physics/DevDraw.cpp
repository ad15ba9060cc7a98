/*
 * Records development shapes with an expiry in scaled time, in one list capped at kLimit. The
 * drawing calls all go through Add, and Visible filters by the current time without removing
 * anything.
 */
#include "engine/physics/DevDraw.h"

#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::vector<DevShape> g_shapes;

void Add(DevShape s, double seconds) {
    // A local static, so the hook is registered once, at the first shape.
    static const int reset = FrameHooks::AddReset([] { g_shapes.clear(); });
    (void)reset;
    // With seconds 0 the shape shows only until scaled time moves on.
    s.until = Time::Now(TimeKind::Scaled) + seconds;
    // The oldest shape makes room, even if it has not expired.
    if (g_shapes.size() >= DevDraw::kLimit) g_shapes.erase(g_shapes.begin());
    g_shapes.push_back(std::move(s));
}
}  // namespace

void DevDraw::Line(const glm::vec3& from, const glm::vec3& to, const std::string& color, double seconds) {
    Add({DevShape::Kind::Line, from, to, 0, color, 0}, seconds);
}
void DevDraw::Ray(const glm::vec3& from, const glm::vec3& direction, const std::string& color, double seconds) {
    Add({DevShape::Kind::Ray, from, direction, 0, color, 0}, seconds);
}
void DevDraw::WireSphere(const glm::vec3& centre, float radius, const std::string& color) {
    Add({DevShape::Kind::WireSphere, centre, glm::vec3(0.0f), radius, color, 0}, 0);
}
void DevDraw::WireCube(const glm::vec3& centre, const glm::vec3& size, const std::string& color) {
    Add({DevShape::Kind::WireCube, centre, size, 0, color, 0}, 0);
}

std::vector<DevShape> DevDraw::Visible() {
    const double now = Time::Now(TimeKind::Scaled);
    std::vector<DevShape> out;
    for (const DevShape& s : g_shapes)
        if (s.until >= now) out.push_back(s);
    return out;
}
// Includes expired shapes, unlike Visible.
const std::vector<DevShape>& DevDraw::Recorded() { return g_shapes; }
void DevDraw::Reset() { g_shapes.clear(); }

}  // namespace engine
