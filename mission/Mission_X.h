#pragma once
// The root of a mission scene: the mission's identity and play state, its result counters, and the
// references through which every in-mission part reaches the rig, the HUD, the screens and the managers.
// Its start runs the mission start-up in a fixed order.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDefine.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class FieldSet;
}

class Player;
class GameEffectPreloader;
class GamePlayDataManager;
class ControlUI;
class UI_MissionInfoMenu;
class UI_MissionPauseMenu;
class UI_MissionResultFailMenu;
class UI_MissionResultSuccessMenu_1;
class UI_MissionResultSuccessMenu_2;
class UI_MissionTargetReport;
class MissionReward;
class UI_PopUp_LevelUP;
class UI_PopUp_NewCityUnlock;
class GameWaveManager;
class GameTimeManager;
class ShootingRangeModeManager;
namespace Orvane {
class PersonManager;
}

// The mission's counters; all 0 when the mission starts.
struct Mission_ResultData {
    int32_t headShotCount = 0;
    int32_t doubleKillCount = 0;
    int32_t tripleKillCount = 0;
    int32_t hit = 0;
    int32_t miss = 0;
    int32_t kill = 0;
};

class Mission_X : public engine::Component {
public:
    static void Describe(engine::FieldSet<Mission_X>& f);
    // The running mission's root; null outside a mission scene.
    static Mission_X* Instance();

    int32_t chapter = 0;
    GameDefine::MissionType missionType = GameDefine::MissionType::Normal;
    int32_t level = 0;
    GameDefine::GamePlayState currentGamePlayState = GameDefine::GamePlayState::None;
    Mission_ResultData missionResultData;
    engine::Ref<engine::GameObject> B_MissionFlows_Start;
    engine::Ref<engine::GameObject> B_MissionFlows_End;
    std::vector<engine::Ref<engine::GameObject>> B_MissionFlows;
    engine::Ref<Player> player;
    engine::Ref<GameEffectPreloader> gameEffectPreloader;
    engine::Ref<GamePlayDataManager> gamePlayDataManager;
    engine::Ref<ControlUI> controlUI;
    engine::Ref<Orvane::PersonManager> personManager;
    engine::Ref<UI_MissionInfoMenu> ui_MissionInfoMenu;
    engine::Ref<UI_MissionPauseMenu> ui_MissionPauseMenu;
    engine::Ref<UI_MissionResultFailMenu> ui_MissionResultFailMenu;
    engine::Ref<UI_MissionResultSuccessMenu_1> ui_MissionResultSuccessMenu_1;
    engine::Ref<UI_MissionResultSuccessMenu_2> ui_MissionResultSuccessMenu_2;
    engine::Ref<UI_MissionTargetReport> ui_MissionTargetReport;
    engine::Ref<MissionReward> missionReward;
    engine::Ref<UI_PopUp_LevelUP> ui_PopUp_LevelUP;
    engine::Ref<UI_PopUp_NewCityUnlock> ui_PopUp_NewCityUnlock;
    engine::Ref<GameWaveManager> gameWaveManager;
    engine::Ref<GameTimeManager> gameTimeManager;
    engine::Ref<::ShootingRangeModeManager> ShootingRangeModeManager;
    bool isFpsCounter = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void CheckCores();
    void LogEvent();

    // The start-up steps in the order Start ran them (for checks of the order).
    std::vector<std::string> startSteps;
};

// Marker on the start-flow object "MissionFlow_Start"; keeps the start camera.
class MissionFlow_Start : public engine::Component {
public:
    static void Describe(engine::FieldSet<MissionFlow_Start>& f);
    engine::Ref<engine::Transform> StartCamera;
};
