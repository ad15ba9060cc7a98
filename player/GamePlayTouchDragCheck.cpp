#include "player/GamePlayTouchDragCheck.h"

#include "engine/input/Touch.h"
#include "engine/object/ComponentRegistry.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerRotationGun.h"

ENGINE_REGISTER_COMPONENT(GamePlayTouchDragCheck)

void GamePlayTouchDragCheck::Describe(engine::FieldSet<GamePlayTouchDragCheck>&) {}

void GamePlayTouchDragCheck::Start() { fingerIndex = -1; }

void GamePlayTouchDragCheck::OnDisable() {
    engine::TouchGestures::SetIgnoreStartedOverUi(ignoredOverUiBefore_);
}

void GamePlayTouchDragCheck::OnEnable() {
    // A finger that comes down on a HUD control (the zoom knob, the fire button) works that control and
    // does not also turn the view.
    ignoredOverUiBefore_ = engine::TouchGestures::IgnoresStartedOverUi();
    engine::TouchGestures::SetIgnoreStartedOverUi(true);
    // The handles are disposed with the component's disposables when it is disabled or destroyed.
    engine::Ref<GamePlayTouchDragCheck> self(this);
    Disposables().Add(engine::TouchGestures::OnTouchStart([self](const engine::Gesture& g) {
        if (self && self->fingerIndex == -1) self->fingerIndex = g.fingerIndex;
    }));
    Disposables().Add(engine::TouchGestures::OnTouchDown([self](const engine::Gesture& g) {
        GamePlayTouchDragCheck* me = self.Get();
        if (!me || g.fingerIndex != me->fingerIndex) return;
        if (me->look_) me->look_->AddRotationDelta(g.delta);
        if (me->rotationGun_) me->rotationGun_->SetRotationDelta(g.delta);
    }));
    Disposables().Add(engine::TouchGestures::OnTouchUp([self](const engine::Gesture& g) {
        if (self && g.fingerIndex == self->fingerIndex) self->fingerIndex = -1;
    }));
}
