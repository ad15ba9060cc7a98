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
        // A stage already running keeps its rig until the new scene replaces it: wait for a new one, and read
        // it through a weak reference, as a scene load can destroy it while frames run.
        const engine::Ref<Player> before = Mission_X::Instance() ? Mission_X::Instance()->player : nullptr;
        if (!LoadMissionForChecks("Mission_00_Normal_000")) return nullptr;
        if (!StepUntil([before] {
                return Mission_X::Instance() && Mission_X::Instance()->player &&
                       Mission_X::Instance()->player.Get() != before.Get();
            }))
            return nullptr;
        engine::Ref<Player> rig = Mission_X::Instance()->player;
        if (!StepUntil([rig] { return rig && rig->isGameReadyComplete; }, 20)) return nullptr;
        engine::Button* start =
            MainCore::Instance()->uiPopUpManager->FindButton("UI_MissionInfoMenu", "Button_MissionStart");
        if (!start || !start->Click()) return nullptr;
        engine::Engine::StepFrames(3, kStageDt);
        return rig.Get();
    }
};
