/*
 * Leads the player through three hints, each giving way once its action has been done. A step
 * shows its hint and starts a per-frame watch on it; when the watched condition holds, the next
 * step is scheduled and, on running, destroys the old hint along with its watch. step_ names the
 * current step, and the zoom and shoot steps run only from their direct predecessor. The shoot
 * step is the last and watches nothing.
 */
#include "mission/ControlUI_Tutorial.h"

#include "engine/log/EventLog.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/Streams.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/ui/Graphic.h"
#include "mission/ControlUI_ModeUI.h"
#include "player/PlayerRotationController.h"
#include "player/PlayerZoomControoller.h"

ENGINE_REGISTER_COMPONENT(ControlUI_Tutorial)

namespace {
// Holds a hint's watch and the steps it scheduled, so they end when the hint object is removed.
class TutorialHintWatch : public engine::Component {};

// Adds the watch component on first use and finds the same one afterwards. The list belongs to
// that component, so the pointer is not to be kept beyond the hint's life.
engine::CompositeDisposable* WatchOf(engine::GameObject* hint) {
    if (!hint) return nullptr;
    auto* watch = hint->GetComponent<TutorialHintWatch>();
    if (!watch) watch = hint->AddComponent<TutorialHintWatch>();
    return &watch->Disposables();
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Watches every frame while `hint` lives: the first frame `when` holds schedules `next` 1 s of game
// time later, and each further such frame schedules it again; the step guards itself against repeats.
void Watch(engine::GameObject* hint, std::function<bool()> when, std::function<void()> next) {
    engine::CompositeDisposable* watch = WatchOf(hint);
    if (!watch) return;
    engine::Ref<engine::GameObject> owner(hint);
    watch->Add(engine::Streams::EveryUpdate().Subscribe([owner, when, next] {
        if (!owner || !owner->ActiveInHierarchy() || !when()) return;
        // A condition that holds for 30 frames within that second queues 30 steps. The first to
        // run moves step_ on; the rest go with the hint or stop at the step_ test.
        if (engine::CompositeDisposable* w = WatchOf(owner.Get())) w->Add(engine::Timers::After(1.0, next));
    }));
}
}  // namespace

void ControlUI_Tutorial::Describe(engine::FieldSet<ControlUI_Tutorial>& f) {
    f.Field("tutorial", &ControlUI_Tutorial::tutorial)
        .Field("aimTutorial", &ControlUI_Tutorial::aimTutorial)
        .Field("zoomTutorial", &ControlUI_Tutorial::zoomTutorial)
        .Field("shootTutorial", &ControlUI_Tutorial::shootTutorial)
        .Field("reloadButton", &ControlUI_Tutorial::reloadButton)
        .Field("zoomButton", &ControlUI_Tutorial::zoomButton)
        .Field("shootButton", &ControlUI_Tutorial::shootButton);
}

// step_ keeps the pointer and not a copy, so pass a string literal or text that outlives the
// component.
void ControlUI_Tutorial::Emit(const char* step) {
    step_ = step;
    engine::EventLog::Emit("tutorial_step", {{"step", step}}, std::string("tutorial: ") + step);
}

// The zoom and shoot buttons come back with their own steps; the reload button stays off through
// all three.
void ControlUI_Tutorial::SetAimTutorial() {
    Show(aimTutorial, true);
    Show(zoomTutorial, false);
    Show(shootTutorial, false);
    Show(reloadButton, false);
    Show(zoomButton, false);
    Show(shootButton, false);
    Emit("aim");
    engine::Ref<ControlUI_Tutorial> self(this);
    Watch(
        aimTutorial.Get(),
        [self] {
            const PlayerRotationController* look = self ? self->look_.Get() : nullptr;
            // Only sideways turning counts. While the look controller is unset the condition stays
            // false and the tutorial waits here.
            return look && look->GetRotationDelta().x != 0.0f;
        },
        [self] {
            if (self) self->SetZoomTutorial();
        });
}

void ControlUI_Tutorial::SetZoomTutorial() {
    // string_view makes this compare the text; comparing the bare pointers would depend on where
    // the literals are stored.
    if (std::string_view(step_) != "aim") return;
    if (aimTutorial) engine::GameObject::Destroy(aimTutorial.Get());
    Show(zoomTutorial, true);
    Show(zoomButton, true);
    Emit("zoom");
    engine::Ref<ControlUI_Tutorial> self(this);
    Watch(
        zoomTutorial.Get(),
        [self] {
            const PlayerZoomControoller* zoom = self ? self->zoom_.Get() : nullptr;
            // A zoomCount of exactly 1 does not count; it has to rise above it.
            return zoom && zoom->zoomCount > 1.0f;
        },
        [self] {
            if (self) self->SetShootTutorial();
        });
}

void ControlUI_Tutorial::SetShootTutorial() {
    if (std::string_view(step_) != "zoom") return;
    if (zoomTutorial) engine::GameObject::Destroy(zoomTutorial.Get());
    Show(reloadButton, false);
    Show(shootButton, true);
    Show(shootTutorial, true);
    Emit("shoot");
}

engine::Disposable ControlUI_Tutorial::createCountDownObservable(int time, std::function<void(float)> onTick,
                                                                 std::function<void()> onCompleted) {
    // The wrapper is never an empty function, so the countdown's own test for one cannot catch an
    // empty onTick; it is tested inside, where calling it would throw.
    return ControlUI_ModeUI::createCountDownObservable(
        time, [onTick](int v) { if (onTick) onTick(static_cast<float>(v)); }, std::move(onCompleted));
}

// target is taken by value, so the routine holds its own copy and draw's reference to it stays
// valid across the waits.
engine::Routine ControlUI_Tutorial::FadeObject(engine::Ref<engine::GameObject> target) {
    auto draw = [&target](float alpha) {
        if (!target) return;
        for (engine::Graphic* g : target->GetComponentsInChildren<engine::Graphic>(true)) g->color.a = alpha;
    };
    for (;;) {
        float alpha = 0.0f;
        draw(alpha);
        // With frames of 0.25 s alpha runs 0.25, 0.5, 0.75, 1.0, 1.25; the overshoot that ends the
        // loop is drawn as 1. The way down is clamped at 0 likewise.
        while (alpha <= 1.0f) {
            co_await engine::NextFrame();
            alpha += engine::Time::DeltaTime();
            draw(std::min(alpha, 1.0f));
        }
        alpha = 1.0f;
        while (alpha >= 0.0f) {
            co_await engine::NextFrame();
            alpha -= engine::Time::DeltaTime();
            draw(std::max(alpha, 0.0f));
        }
        // Tested once per full cycle, so an object switched off midway finishes its fade first and
        // is left at alpha 0.
        if (!target || !target->ActiveSelf()) co_return;
    }
}
