#pragma once
// The first stage loaded through the game's own scene switcher, its rig armed and its briefing's start
// button pressed, driven by frames on the test clock.
#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "devtools/RunnerMission.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "mission/Mission_X.h"
#include "player/Player.h"
#include "tests/core/BootFixture.h"

class StageFixture : public BootFixture {
  protected:
    static constexpr float kStageDt = 1.0f / 30.0f;

    // The armed rig once the stage has started, or null when any step did not happen.
    Player* StartMission() {
        // Called again, the stage is loaded anew: wait for its own mission, not the one on its way out.
        const engine::Ref<Mission_X> before(Mission_X::Instance());
        if (!LoadMissionForChecks("Mission_00_Normal_000")) return nullptr;
        if (!StepUntil([before] {
                Mission_X* m = Mission_X::Instance();
                return m && m != before.Get() && m->player;
            }))
            return nullptr;
        const engine::Ref<Player> rig = Mission_X::Instance()->player;
        if (!StepUntil([rig] { return rig && rig->isGameReadyComplete; }, 20)) return nullptr;
        engine::Button* start =
            MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
        if (!start || !start->Click()) return nullptr;
        engine::Engine::StepFrames(3, kStageDt);
        return rig.Get();
    }
};
