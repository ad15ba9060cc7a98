#pragma once
// A 3D model shown inside the UI: the view makes its own instance of a template document under its object
// and turns it to a target rotation. Nothing is drawn; the instance is what a renderer would draw.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

template <class T>
class FieldSet;

class UI3DModelView : public Component {
public:
    ~UI3DModelView() override;
    static void Describe(FieldSet<UI3DModelView>& f);

    // Euler degrees the model is turned to.
    glm::vec3 targetRotation{0.0f};

    // Replaces the shown model with a new instance of the template ({"object": {...}}); an empty or
    // malformed document clears the view (logged). Returns the instance or null.
    GameObject* SetTemplate(const nlohmann::json& templateDocument);
    void SetTargetRotation(const glm::vec3& degrees);
    GameObject* Model() const { return model_.Get(); }
    void Clear();

private:
    Ref<GameObject> model_;
};

}  // namespace engine
