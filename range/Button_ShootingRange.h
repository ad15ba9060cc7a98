#pragma once
// The shooting-range tab of a chapter page: a click opens the ranking screen. The mission selection
// decides whether the tab shows.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "core/GameDefine.h"

namespace engine {
template <class T>
class FieldSet;
}

class Button_ShootingRange : public engine::Component {
public:
    ~Button_ShootingRange() override;
    static void Describe(engine::FieldSet<Button_ShootingRange>& f);

    int chapterNum = 0;
    GameDefine::MissionType missionType = GameDefine::MissionType::ShootingRange;
    engine::Ref<engine::GameObject> buttonYes, buttonNo;

    void Awake() override;
    void Click_Button();
    void SelectOn() {}
    void SelectOff();
};
