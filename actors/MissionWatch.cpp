/*
 * Turns a condition polled every frame into callbacks on its change from false to true; the HUD
 * watch is the same stream with HudShown as its condition.
 */
#include "actors/MissionWatch.h"

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/time/Streams.h"
#include "mission/ControlUI.h"
#include "mission/Mission_X.h"

namespace MissionWatch {

bool HudShown() {
    // A missing mission or HUD reads as not shown, so a watch may begin before either exists.
    const Mission_X* m = Mission_X::Instance();
    const ControlUI* hud = m ? m->controlUI.Get() : nullptr;
    return hud && hud->GetGameObject()->ActiveInHierarchy();
}

engine::Disposable WhenTrue(std::function<bool()> condition, std::function<void()> onTrue, bool once) {
    // Shared because the callback needs the subscription that Subscribe has yet to return.
    // Readings of false, true, true, false, true call back on the second and fifth.
    auto handle = std::make_shared<engine::Disposable>();
    *handle = engine::Streams::EveryUpdate()
                  .Select([condition](const engine::Unit&) { return condition(); })
                  .DistinctUntilChanged()
                  .Where([](const bool& now) { return now; })
                  .Subscribe([handle, onTrue, once] {
                      // Dropped before the call, so a callback that watches again is not cut short.
                      if (once) handle->Dispose();
                      onTrue();
                  });
    return engine::Disposable([handle] { handle->Dispose(); });
}

engine::Disposable WhenHudShown(std::function<void()> onShown, bool once) {
    return WhenTrue(HudShown, std::move(onShown), once);
}

}  // namespace MissionWatch
