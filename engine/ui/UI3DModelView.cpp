/*
 * Tracks at most one model instance, parented under the view's object; SetTemplate replaces it
 * whole and SetTargetRotation turns it in place.
 */
#include "engine/ui/UI3DModelView.h"

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Resources.h"

namespace engine {

UI3DModelView::~UI3DModelView() = default;
void UI3DModelView::Describe(FieldSet<UI3DModelView>& f) { f.Field("targetRotation", &UI3DModelView::targetRotation); }

void UI3DModelView::Clear() {
    if (GameObject* m = model_.Get()) GameObject::Destroy(m);
    model_.Reset();
}

GameObject* UI3DModelView::SetTemplate(const nlohmann::json& templateDocument) {
    // The old model goes first, so a malformed document or a failed instantiation leaves the view
    // empty.
    Clear();
    if (!templateDocument.is_object() || !templateDocument.contains("object")) {
        Log::Warn("UI3DModelView " + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                  ": not a template document; the view shows nothing");
        return nullptr;
    }
    GameObject* m = Resources::InstantiateDocument(templateDocument, &GetTransform());
    if (!m) return nullptr;
    // Replaces whatever local rotation the template gave its root.
    m->GetTransform().SetLocalEulerAngles(targetRotation);
    model_ = Ref<GameObject>(m);
    return m;
}

void UI3DModelView::SetTargetRotation(const glm::vec3& degrees) {
    // Stored even when no model is shown, so the next SetTemplate applies it.
    targetRotation = degrees;
    if (GameObject* m = model_.Get()) m->GetTransform().SetLocalEulerAngles(degrees);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UI3DModelView)
