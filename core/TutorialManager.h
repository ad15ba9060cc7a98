#pragma once
// Whether each first-run tutorial still applies, from the player's Normal progress: c, the highest
// cleared Normal chapter, and s, the highest Normal stage recorded for chapter 0 (-1 for none). Each
// answer reads the progress store afresh; without a store nothing has been played yet.
#include "engine/object/Component.h"

class TutorialManager : public engine::Component {
public:
    // The in-mission tutorial runs: c = -1 and s = -1.
    bool Check_PlayMission() const;
    // The main screen's mark on its play button: c = -1 and s = -1.
    bool Check_UIMainMenu_ButtonPlay() const;
    // The play hub's mark on its mission button: c = -1 and s below 3.
    bool Check_UIPlayMenu_ButtonMission() const;
    // The mission selection screen's mark on its start button: c = -1 and s below 3.
    bool Check_UIMissionMenu_ButtonMissionStart() const;
    bool Check_UIPlayMenu_ButtonUpgrade() const { return false; }
    bool Check_UIPlayMenu_ButtonArmory() const { return false; }
    // The first-run phase: c = -1 and s at most 1. The main screen's Play loads the selected stage directly.
    bool IsFirstRunPhase() const;
    // The play hub offers the first-rifle choice: c = -1 and s exactly 2.
    bool Check_UIPlayMenu_SelectionReward() const;

    // The core's manager, or null outside a booted game (then every check reads as for a new player).
    static const TutorialManager* Get();

private:
    static int MaxClearChapter();
    static int MaxStage0();
};
