#pragma once
// The energy dialog of both pools ("UI_PopUp_Energy" for mission energy, "UI_PopUp_PVP_Energy" for battle
// energy): a diamond refill, a rewarded-video point and a waiting row.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_PopUp_Energy : public engine::Component {
  public:
    enum class Type : int { Normal = 0, PVP = 1 };
    static constexpr const char* kRefillPrice = "15";

    static void Describe(engine::FieldSet<UI_PopUp_Energy>& f);

    // [0] the diamond refill row, [1] the video row, [2] the waiting row.
    std::vector<engine::Ref<engine::GameObject>> ListItems;
    Type type = Type::Normal;

    void Awake() override;

    void ShowCallback();
    void SetView();
    void Click_RefillEnergy_Diamond();
    void Click_PlusEnergy();
    void Click_Hide();

  private:
    void Row(size_t index, bool visible);
    bool PoolFull();
};
