#pragma once
// The side panel of a repeatable mode (PrisonEscape, Wanted, MultiKill): the mode's current random
// mission of the selected chapter, "#n" in its run, its texts, energy cost, rewards and requirement items.
// A mission played to an end (Fail or Success) is replaced by a newly drawn one before it is shown; a
// Ready or Play one is shown unchanged however often the panel is refreshed. The draw never repeats the
// previous index while there are two or more to choose from; the failure and success screens of the modes
// draw with the same rule (DrawModeProgress). Main thread.
#include "engine/random/Random.h"
#include "lobby/UI_MissionMenu_SideMenu.h"

class DataModeProgress;

class UI_MissionMenu_SideMenu_Mode : public UI_MissionMenu_SideMenu {
public:
    ~UI_MissionMenu_SideMenu_Mode() override;
    static void Describe(engine::FieldSet<UI_MissionMenu_SideMenu_Mode>& f);

    // The panel's draws; seeded from the game clock when the panel wakes.
    engine::Random random;

    void Awake() override;
    void SetMission(GameDefine::MissionType missionType, int level) override;
    bool CheckGameStart() override;
    void AddNeedAbility(int chapter, GameDefine::MissionType missionType, int level,
                        engine::Transform* scrollViewContent) override;
    // Lists the verdicts of the panel's last check; no fresh check.
    void AddNeedAbility_ForWarningPopUp(int chapter, GameDefine::MissionType missionType, int level,
                                        engine::Transform* scrollViewContent) override;
    void CheckNeedAbility(int chapter, GameDefine::MissionType missionType, int level) override;

    // Shows the stored mission (drawing a new one first when it is finished, or when its level lies
    // outside the mode's table) and sets the lobby's current level to its data index.
    void SetMissionInfo(int chapter, GameDefine::MissionType missionType, int level);
    // Draws, stores and returns the next record for the lobby's current chapter and type.
    DataModeProgress GetRandomDataModeProgress(const DataModeProgress& previous);
    // A test hook: marks the current record Success so the next refresh draws anew.
    void TestClearButton();

    // pick(max, old): r drawn in [0, max); r unless it repeats old, then old + 1 (or 0 past the end).
    static int Pick(engine::Random& random, int max, int old);
    // The draw itself, for (chapter, type): the four indices picked anew, the spawn and position indices
    // kept, Ready, one more in the run; stored and returned.
    static DataModeProgress DrawModeProgress(int chapter, GameDefine::MissionType missionType,
                                             const DataModeProgress& previous, engine::Random& random);
};
