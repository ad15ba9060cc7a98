#pragma once
// Development-view drawing: lines, rays, wire spheres and wire cubes that a developer's scene view would
// show for a while. Nothing is drawn headless; each shape is recorded with its colour and the scaled time
// it lasts until, so tests and tools can read what would be on screen. Main thread.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

struct DevShape {
    enum class Kind { Line, Ray, WireSphere, WireCube };
    Kind kind = Kind::Line;
    glm::vec3 a{0.0f};  // start, or centre
    glm::vec3 b{0.0f};  // end, ray direction (its length counts), or cube size
    float radius = 0;
    std::string color;
    double until = 0;  // scaled seconds; 0 for one frame
};

class DevDraw {
public:
    static void Line(const glm::vec3& from, const glm::vec3& to, const std::string& color, double seconds = 0);
    static void Ray(const glm::vec3& from, const glm::vec3& direction, const std::string& color, double seconds = 0);
    static void WireSphere(const glm::vec3& centre, float radius, const std::string& color);
    static void WireCube(const glm::vec3& centre, const glm::vec3& size, const std::string& color);

    // The shapes still on screen at the current scaled time (the latest kLimit only).
    static std::vector<DevShape> Visible();
    static const std::vector<DevShape>& Recorded();
    static void Reset();

    static constexpr size_t kLimit = 4096;
};

}  // namespace engine
