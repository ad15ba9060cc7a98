#pragma once
// A scene hook that places a packaged template under itself when it wakes and raises its scene-bound
// event when the mission object tells it to.
#include <glm/vec3.hpp>
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
#include "engine/ui/UIEvent.h"

class ResourceLoadController : public engine::Component {
  public:
    std::string resourcePath;
    glm::vec3 pos{0.0f, 0.0f, 0.0f};
    glm::vec3 rot{0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
    bool active = false;
    engine::UIEvent<> onLoadItemCompleted;

    void Awake() override;
    void LoadItem();
    void Call_onLoadItemCompleted();

    static void Describe(engine::FieldSet<ResourceLoadController>& f);
};
