#pragma once
// The mission selection screen "UI_MissionMenu" as far as the ranking screen reaches it: its active side
// panel, the restore of the last selection, and the chapter page's shooting-range tab, shown once the
// player is in PvP mode. The carousel, mode tabs and stage panels come with the full screen.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {
template <class T>
class FieldSet;
}

class UI_MissionMenu_SideMenu;

class UI_MissionMenu : public engine::Component {
public:
    ~UI_MissionMenu() override;
    static void Describe(engine::FieldSet<UI_MissionMenu>& f);

    engine::Ref<UI_MissionMenu_SideMenu> ui_MissionMenu_SideMenu;
    engine::Ref<engine::GameObject> shootingRangeTab;

    void Awake() override;
    void ShowCallback();
    // Puts the lobby selection back to the chapter's last chosen mission type and level.
    void LoadChapterMission();
};
