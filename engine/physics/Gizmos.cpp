/*
 * Collects gizmo shapes and publishes them once per repaint. Draw calls add to a pending list in
 * the current colour; Repaint runs the registered drawers, makes the pending list the drawn one
 * and logs an event for each shape. All state sits in one static object that a reset hook
 * replaces.
 */
#include "engine/physics/Gizmos.h"

#include <map>
#include <sstream>

#include "engine/log/EventLog.h"
#include "engine/time/FrameHooks.h"

namespace engine {
namespace {
struct State {
    glm::vec4 color = Gizmos::kWhite;
    std::map<int, std::function<void()>> drawers;  // by the order they were added
    int nextId = 0;
    std::vector<GizmoShape> pending, drawn;
};
State& S() {
    static State s;
    // The comma expression registers the hook and yields true, so the static's initialiser runs it
    // just once.
    static const bool hooked = (FrameHooks::AddReset([] { s = State(); }), true);
    (void)hooked;
    return s;
}

nlohmann::json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

void Add(GizmoShape shape) {
    // The colour is fixed here, replacing the empty one callers pass; a later SetColor does not
    // alter shapes already added.
    shape.color = S().color;
    S().pending.push_back(shape);
}
}  // namespace

void Gizmos::SetColor(const glm::vec4& color) { S().color = color; }
glm::vec4 Gizmos::GetColor() { return S().color; }

void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    Add({GizmoShape::Kind::Line, {}, from, to});
}
void Gizmos::DrawRay(const glm::vec3& from, const glm::vec3& direction) {
    Add({GizmoShape::Kind::Ray, {}, from, direction});
}
void Gizmos::DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
    Add({GizmoShape::Kind::WireCube, {}, center, size});
}
void Gizmos::DrawWireSphere(const glm::vec3& center, float radius) {
    Add({GizmoShape::Kind::WireSphere, {}, center, glm::vec3(0.0f), radius});
}

Disposable Gizmos::AddDrawer(std::function<void()> draw) {
    // Ids only grow between resets, so the map's key order is the order of adding.
    const int id = S().nextId++;
    S().drawers.emplace(id, std::move(draw));
    return Disposable([id] { S().drawers.erase(id); });
}

void Gizmos::Repaint() {
    // A drawer may add or remove drawers: run over a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, fn] : S().drawers) ids.push_back(id);
    for (int id : ids) {
        auto it = S().drawers.find(id);
        // Removed by an earlier drawer in this pass. One added during the pass is not among the
        // ids and waits for the next repaint.
        if (it == S().drawers.end()) continue;
        // Each drawer starts from white, whatever colour the last one left.
        S().color = kWhite;
        // Runs a copy, because a drawer that disposes itself would erase the function while it is
        // running.
        std::function<void()> draw = it->second;
        draw();
    }
    // Shapes added outside a drawer since the last repaint are published here too. After the swap,
    // pending holds the previous repaint's shapes, which the clear drops.
    S().drawn.swap(S().pending);
    S().pending.clear();
    for (const GizmoShape& g : S().drawn) {
        nlohmann::json fields = {{"shape", KindName(g.kind)}, {"color", ColorName(g.color)}};
        switch (g.kind) {
            case GizmoShape::Kind::Line:
                fields["from"] = Vec(g.a), fields["to"] = Vec(g.b);
                break;
            case GizmoShape::Kind::Ray:
                fields["from"] = Vec(g.a), fields["direction"] = Vec(g.b);
                break;
            case GizmoShape::Kind::WireCube:
                fields["center"] = Vec(g.a), fields["size"] = Vec(g.b);
                break;
            case GizmoShape::Kind::WireSphere:
                fields["center"] = Vec(g.a), fields["radius"] = g.radius;
                break;
        }
        EventLog::Emit("gizmo", fields,
                       std::string("gizmo ") + KindName(g.kind) + " in " + ColorName(g.color));
    }
}

const std::vector<GizmoShape>& Gizmos::Drawn() { return S().drawn; }

std::string Gizmos::ColorName(const glm::vec4& c) {
    static const std::pair<glm::vec4, const char*> kNames[] = {
        {kRed, "red"}, {kGreen, "green"}, {kCyan, "cyan"}, {kWhite, "white"}};
    // Names need an exact match in all four components; any other colour is written out, such as
    // rgba(1, 0.5, 0, 1).
    for (const auto& [color, name] : kNames)
        if (color == c) return name;
    std::ostringstream out;
    out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

const char* Gizmos::KindName(GizmoShape::Kind kind) {
    switch (kind) {
        case GizmoShape::Kind::Line:
            return "line";
        case GizmoShape::Kind::Ray:
            return "ray";
        case GizmoShape::Kind::WireCube:
            return "wire_cube";
        case GizmoShape::Kind::WireSphere:
            return "wire_sphere";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace engine
