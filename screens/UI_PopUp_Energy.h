#pragma once
// The energy dialog of both pools ("UI_PopUp_Energy" for mission energy, "UI_PopUp_PVP_Energy" for battle
// energy): a diamond refill, a rewarded-video point and a waiting row.
// The countdown to the pool's next point is refreshed every 0.5 s on the unscaled clock, so it keeps moving
// in a paused mission; hiding the dialog ends the refresh.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine
class LocalizationItem;

class UI_PopUp_Energy : public engine::Component {
  public:
    enum class Type : int { Normal = 0, PVP = 1 };
    static constexpr const char* kRefillPrice = "15";

    static void Describe(engine::FieldSet<UI_PopUp_Energy>& f);

    // [0] the diamond refill row, [1] the video row, [2] the waiting row.
    std::vector<engine::Ref<engine::GameObject>> ListItems;
    // The slots the visible rows are stacked into, in order.
    std::vector<glm::vec2> ListItemPos;
    // Its entry holds "{0}" for minutes and "{1}" for seconds.
    engine::Ref<LocalizationItem> timeText;
    engine::Ref<engine::Text> requiredEnergyText;
    Type type = Type::Normal;
    // The pending refresh; empty when none.
    engine::Disposable showTimer;

    void Awake() override;
    void OnDisable() override;

    void ShowCallback();
    void SetView();
    void ShowTime();
    // "{0}" minutes and "{1}" seconds of a span of 100 ns ticks, truncated toward zero; no hour part.
    static std::pair<int64_t, int64_t> MinutesSeconds(int64_t remainingTicks);
    void Click_RefillEnergy_Diamond();
    void Click_PlusEnergy();
    void Click_Hide();

  private:
    void Row(size_t index, bool visible);
    bool PoolFull();
    void Tick();
    // The stage's cost as the table writes it; "1" with no stage in reach.
    std::string RequiredEnergy() const;
};
