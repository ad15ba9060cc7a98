#pragma once
// A weapon's scope (where its lens view goes), the lens view placed on it, and the scope overlay the
// zoom talks to.
#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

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
    void SetZoom(float zoom) { zoomCount = zoom; }
};
