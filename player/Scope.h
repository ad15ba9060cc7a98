#pragma once
// A weapon's scope (where its lens view goes), the lens view placed on it, and the scope overlay the
// zoom talks to.
#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {
class RectTransform;
template <class T>
class FieldSet;
}  // namespace engine
class ScopeAim_Mark;

class Scope : public engine::Component {
  public:
    static void Describe(engine::FieldSet<Scope>& f);

    // Its first child is the eyepiece the zoom brings to the eye.
    engine::Ref<engine::Transform> ScopeRoot;
    glm::vec3 ScopeView_Pos{0.0f}, ScopeView_Rot{0.0f}, ScopeView_Scale{1.0f};
    glm::vec3 RearLens_Pos{0.0f}, RearLens_Rot{0.0f}, RearLens_Scale{1.0f};
    glm::vec3 ScopeCamera_Pos{0.0f}, ScopeCamera_Rot{0.0f}, ScopeCamera_Scale{1.0f};
};

class ScopeView : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeView>& f);
    engine::Ref<engine::Transform> RearLens;
    engine::Ref<engine::Transform> ScopeCamera;
};

// The scope overlay shown while zoomed; it keeps the zoom count for its marks.
class ScopeAim : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeAim>& f);
    float zoomCount = 1.0f;
    engine::Ref<ScopeAim_Mark> scopeAim_Mark;
    void SetZoom(float zoom) { zoomCount = zoom; }
};

// The overlay's aim mark: where on the screen the shot goes once a mission has a distance or wind
// challenge. Its place is its transform's local position, in overlay units around the centre.
class ScopeAim_Mark : public engine::Component {
  public:
    static void Describe(engine::FieldSet<ScopeAim_Mark>& f);

    engine::Ref<engine::GameObject> redMark;
    engine::Ref<engine::GameObject> greenMark;
    // Set when the overlay sets the mark up; until then the mark points nowhere.
    engine::Ref<ScopeAim> scopeAim;
    engine::Ref<engine::RectTransform> rect;

    // The screen point under the mark in viewport units (0..1 from the lower left, z 0); (0, 0, 0) while
    // the mark has no controller.
    glm::vec3 GetViewportPos() const;
};
