#pragma once
// The supplies event that keeps a new player coming back: event 0 grants diamonds after an introduction,
// events 1 to 3 each grant a weapon once its waiting time (an absolute game-clock time, so it runs on
// while the app is closed) has passed. One record in the progress store ("SuppliesEvent") holds it all.
// `Icon_Supplies` on the main screen moves the record on each time it is enabled, counts down and
// offers the pick-up; the five screens are in UI_PopUp_Supplies.h.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/UserSecureData_Records.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/time/Disposable.h"

namespace engine {
template <class T>
class FieldSet;
class Text;
}  // namespace engine

namespace supplies {

// One row of "EarlyRetentionRewards": the weapon key, the diamonds and the delay in seconds. A row the
// table lacks reads empty.
struct Row {
    std::string weaponKey;
    std::string diamonds;
    std::string delay;
};
Row RowAt(int index);
UserSecureData_Supplies Read();
// Stores the record and reports it as a `supplies` event.
void Store(const UserSecureData_Supplies& record);
int64_t NowTicks();
// Whole seconds from now until `ticks`, truncated toward zero.
int64_t RemainingSeconds(int64_t ticks);
// "HH:MM:SS"; the hours take more digits from 100 on.
std::string CountdownText(int64_t remainingSeconds);
// A decimal integer's value; 0 for anything else.
int64_t Whole(const std::string& text);
// Runs the enable routine of every supplies icon in the scene.
void RestartIcons();
// Writes the time left until `endTicks` into `text` now and every 0.2 s while `owner` lives, holding the
// repeating timer in `timer`; once no whole second is left it ends the timer and calls `done` (at once,
// with `atOnce` true, when none is left from the start).
void RunCountdown(engine::Component& owner, engine::Disposable& timer, int64_t endTicks, engine::Ref<engine::Text> text,
                  std::function<void(bool atOnce)> done);

}  // namespace supplies

class Icon_Supplies : public engine::Component {
public:
    static void Describe(engine::FieldSet<Icon_Supplies>& f);

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> getButton;
    // Start 0.2 s after being enabled instead of at once.
    bool isDelay = false;
    engine::Disposable timer;
    int64_t getTime = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void EnableRoutine();
    void OnEnable_Process();
    void SetNotification(int64_t ticks);
    void SetTimer();
    void ItemGet();
    void Click_Button();
    void Test_ResetData();

private:
    void StartEvent(int event);
    engine::Disposable delayTimer_;
};
