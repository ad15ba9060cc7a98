#pragma once
// Root of the lobby scene: the lobby's mission selection, requirement data and 3D weapon display.
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace engine {
template <class T>
class FieldSet;
}

class UIPopUpManager;
class MissionLoadManager;
class Weapon3DManager;
class MissionNeedPowerCheckManager;

class MainMenu : public engine::Component {
public:
    // The lobby root while the lobby is loaded; null elsewhere.
    static MainMenu* Instance();

    engine::Ref<engine::Transform> UI;
    engine::Ref<UIPopUpManager> uiPopUpManager;
    engine::Ref<MissionLoadManager> missionLoadManager;
    engine::Ref<Weapon3DManager> weapon3DManager;
    engine::Ref<MissionNeedPowerCheckManager> missionNeedPowerCheckManager;

    void Awake() override;
    void OnDestroy() override;
    void ManagedStart();

    static void Describe(engine::FieldSet<MainMenu>& f);
};
