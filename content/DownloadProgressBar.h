#pragma once
// The data-loader scene's bar: counts and percentage, what is being fetched, and a fill 846 units long.
#include <cstdint>
#include <string>

#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}
#include "engine/object/Object.h"

namespace engine {
class Text;
class RectTransform;
class Transform;
}  // namespace engine

class DownloadProgressBar : public engine::Component {
  public:
    static constexpr float kFullWidth = 846.0f;
    static constexpr float kHeight = 9.0f;

    engine::Ref<engine::Text> perText;
    engine::Ref<engine::Text> whatDownloadText;
    engine::Ref<engine::RectTransform> loadingGauge;
    engine::Ref<engine::Transform> gaugePos;
    engine::Ref<engine::RectTransform> loadingGaueLight;

    void SetProgressText(int32_t currentNum, int32_t maxNum, float per);
    void SetWhatDownloadText(const std::string& t);

    static void Describe(engine::FieldSet<DownloadProgressBar>& f);
};
