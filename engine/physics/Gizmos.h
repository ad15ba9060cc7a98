#pragma once
// The development view's debug drawing: lines, rays, wire cubes and wire spheres in the current colour,
// drawn by tools each time the view repaints. Headless: a repaint runs every drawer and records the shapes,
// each logged as a `gizmo` event {shape, color, ...}; nothing else happens in play. Main thread only.
//
//   Disposables().Add(engine::Gizmos::AddDrawer([this] { OnDrawGizmos(); }));   // in OnEnable
//   engine::Gizmos::SetColor(engine::Gizmos::kRed); engine::Gizmos::DrawRay(from, dir);
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/time/Disposable.h"

namespace engine {

struct GizmoShape {
    enum class Kind { Line, Ray, WireCube, WireSphere };
    Kind kind = Kind::Line;
    glm::vec4 color{1.0f};
    // Line: from, to. Ray: from, direction (its length is the ray's). Cube: centre, size. Sphere: centre.
    glm::vec3 a{0.0f}, b{0.0f};
    float radius = 0;  // sphere only
};

class Gizmos {
  public:
    static constexpr glm::vec4 kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kCyan{0, 1, 1, 1};

    static void SetColor(const glm::vec4& color);
    static glm::vec4 GetColor();

    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawRay(const glm::vec3& from, const glm::vec3& direction);
    static void DrawWireCube(const glm::vec3& center, const glm::vec3& size);
    static void DrawWireSphere(const glm::vec3& center, float radius);

    // A drawer runs on every repaint, in the order added, until its handle is disposed.
    static Disposable AddDrawer(std::function<void()> draw);
    // Runs every drawer with the colour reset to white before each; what they draw replaces the last
    // repaint's shapes. Drawing outside a repaint is recorded in the next one's list.
    static void Repaint();
    static const std::vector<GizmoShape>& Drawn();

    // "red", "green", "cyan", "white" for those colours, else "rgba(r, g, b, a)".
    static std::string ColorName(const glm::vec4& color);
    static const char* KindName(GizmoShape::Kind kind);
};

}  // namespace engine
