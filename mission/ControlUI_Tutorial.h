#pragma once
// The first mission's three HUD steps: aim (look sideways), then zoom, then shoot. Each watch belongs to
// its hint object and ends when that object is removed, so the steps always come in that order.
#include <functional>

#include "engine/object/Component.h"
#include "engine/time/Disposable.h"
#include "engine/time/Routine.h"

namespace engine {
template <class T>
class FieldSet;
}
class PlayerRotationController;
class PlayerZoomControoller;

class ControlUI_Tutorial : public engine::Component {
public:
    static void Describe(engine::FieldSet<ControlUI_Tutorial>& f);

    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::GameObject> aimTutorial;
    engine::Ref<engine::GameObject> zoomTutorial;
    engine::Ref<engine::GameObject> shootTutorial;
    engine::Ref<engine::GameObject> reloadButton;
    engine::Ref<engine::GameObject> zoomButton;
    engine::Ref<engine::GameObject> shootButton;

    void SetAimTutorial();
    void SetZoomTutorial();
    void SetShootTutorial();
    // Delivers time, time - 1, ..., 0 at 1 s ticks of game time, the first at once, then completes.
    static engine::Disposable createCountDownObservable(int time, std::function<void(float)> onTick,
                                                        std::function<void()> onCompleted);
    // Fades the object in and out on the game's clock until it is switched off.
    engine::Routine FadeObject(engine::Ref<engine::GameObject> target);

    // "aim", "zoom" or "shoot" once started; "" before.
    const char* CurrentStep() const { return step_; }

private:
    friend class Player;  // Player::WireHud sets the controllers the steps watch
    void Emit(const char* step);
    const char* step_ = "";
    engine::Ref<PlayerRotationController> look_;
    engine::Ref<PlayerZoomControoller> zoom_;
};
