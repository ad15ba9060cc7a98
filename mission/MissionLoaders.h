#pragma once
// The load hooks of a mission scene's placed screens, HUD, start camera and pool: each registers its
// placed object with the mission root and with the start-flow graph.
#include "mission/MissionLoadHook.h"

class UI_MissionInfoMenu_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class UI_MissionPauseMenu_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class UI_MissionResultFailMenu_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class UI_MissionResultSuccessMenu_1_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class UI_MissionResultSuccessMenu_2_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class UI_MissionTargetReport_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class ControlUI_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class StartCamera_Loader : public MissionLoadHook {
public:
    void OnLoadItemCompleted() override;
};
class GamePoolManager_Loader : public MissionLoadHook {
public:
    // The pool's placement needs no registration.
    void OnLoadItemCompleted() override {}
};
