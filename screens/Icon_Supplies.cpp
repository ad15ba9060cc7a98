/*
 * Moves the supplies icon through its timed events, driven by the saved record of event number,
 * end ticks and taken flag. Enabling the icon hides it, then OnEnable_Process picks the next step
 * from the record. StartEvent saves a new end time, SetTimer counts down to it, and ItemGet turns
 * on the mark that Click_Button reads to choose a popup. The supplies functions hold the record,
 * table and countdown code, and RestartIcons sends enabled icons through the same path again.
 */
#include "screens/Icon_Supplies.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/BalanceDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/time/DateTime.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/UI_MainMenu.h"
#include "screens/ScreenHelpers.h"

ENGINE_REGISTER_COMPONENT(Icon_Supplies)

namespace {
constexpr int64_t kTicksPerSecond = engine::DateTime::TicksPerSecond;
constexpr const char* kRewards = "EarlyRetentionRewards";

MainCore* Core() { return MainCore::Instance(); }
UserSecureDataManager* Progress() { return Core() ? Core()->userSecureDataManager : nullptr; }

// Parsing runs with exceptions off, so broken text yields a value that is not an array. That case
// and missing data both come back as an empty array, which callers can index against its size.
nlohmann::json Rows() {
    BalanceDataManager_v2* balance = Core() ? Core()->balanceDataManager_v2 : nullptr;
    auto text = balance ? balance->GetData(kRewards) : std::nullopt;
    nlohmann::json rows = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    return rows.is_array() ? rows : nlohmann::json::array();
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}
}  // namespace

namespace supplies {

// Indexes are zero-based, and StartEvent passes the event number directly, so event 1 reads the
// second row. A missing row comes back with empty fields.
Row RowAt(int index) {
    const nlohmann::json rows = Rows();
    Row row;
    if (index < 0 || static_cast<size_t>(index) >= rows.size() || !rows[static_cast<size_t>(index)].is_array()) {
        engine::Log::Warn(std::string(kRewards) + " has no row " + std::to_string(index) + "; it grants nothing");
        return row;
    }
    const nlohmann::json& r = rows[static_cast<size_t>(index)];
    // A cell counts only if it is a JSON string: "600" is read, while the number 600 or a missing
    // cell becomes empty text.
    auto at = [&r](size_t i) { return i < r.size() && r[i].is_string() ? r[i].get<std::string>() : std::string(); };
    row.weaponKey = at(0);
    row.diamonds = at(1);
    row.delay = at(2);
    return row;
}

UserSecureData_Supplies Read() {
    UserSecureDataManager* progress = Progress();
    return progress ? progress->GetSuppliesEvent() : UserSecureData_Supplies{};
}

void Store(const UserSecureData_Supplies& record) {
    if (UserSecureDataManager* progress = Progress()) progress->SetSuppliesEvent(record);
    engine::EventLog::Emit("supplies",
                           {{"event", record.getEventNum},
                            {"getEventNum", record.getEventNum},  // the events file keeps "event" for the name
                            {"ticks", record.getEventTicks},
                            {"isGet", record.isGet}},
                           "supplies: event " + std::to_string(record.getEventNum) + (record.isGet ? ", taken" : ""));
}

int64_t NowTicks() { return GameUtils::GetGameTime().Ticks(); }

// Integer division drops the fraction: 1.9 seconds left gives 1 and 0.9 gives 0, so a countdown
// ends once less than a whole second remains.
int64_t RemainingSeconds(int64_t ticks) { return (ticks - NowTicks()) / kTicksPerSecond; }

// 3725 gives "01:02:05". Hours do not roll over into days: 90000 gives "25:00:00". RunCountdown
// passes in positive values only.
std::string CountdownText(int64_t remaining) {
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(remaining / 3600),
                  static_cast<long long>(remaining % 3600 / 60), static_cast<long long>(remaining % 3600 % 60));
    return text;
}

// Accepts the text only if the number uses all of it: "600" gives 600, "60s" gives 0. Empty or
// overflowing text makes stoll throw, which also ends as 0.
int64_t Whole(const std::string& text) {
    try {
        size_t used = 0;
        const int64_t v = std::stoll(text, &used);
        return used == text.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

void RestartIcons() {
    // Disabled icons are skipped; they read the record themselves when OnEnable runs.
    for (Icon_Supplies* icon : engine::GameObject::FindObjectsOfType<Icon_Supplies>())
        if (icon->IsActiveAndEnabled()) icon->EnableRoutine();
}

// Calls done(true) at once if the end has already passed, or done(false) later when a running
// countdown reaches it. The old timer is dropped first, so each Disposable drives one countdown at
// a time.
void RunCountdown(engine::Component& owner, engine::Disposable& timer, int64_t endTicks, engine::Ref<engine::Text> text,
                  std::function<void(bool)> done) {
    timer.Dispose();
    timer = engine::Disposable();
    const int64_t remaining = RemainingSeconds(endTicks);
    if (remaining <= 0) {
        done(true);
        return;
    }
    // Written right away, since the first tick comes only after 0.2 seconds.
    if (engine::Text* t = text.Get()) t->SetText(CountdownText(remaining));
    // The owner disposes the timer when it is disabled or destroyed, so the tick never outlives it.
    engine::Disposable* held = &timer;
    engine::Ref<engine::Component> alive(&owner);
    // Each tick works out the time left from the fixed end, so late or missed ticks do not add up
    // to an error.
    timer = engine::Timers::Interval(0.2, [alive, held, endTicks, text, done] {
        if (!alive) return;
        const int64_t left = RemainingSeconds(endTicks);
        if (left > 0) {
            if (engine::Text* t = text.Get()) t->SetText(CountdownText(left));
            return;
        }
        // Cleared before done runs, so that a new countdown started by done in the same slot is
        // not thrown away.
        held->Dispose();
        *held = engine::Disposable();
        done(false);
    });
}

}  // namespace supplies

void Icon_Supplies::Describe(engine::FieldSet<Icon_Supplies>& f) {
    f.Field("root", &Icon_Supplies::root)
        .Field("timeText", &Icon_Supplies::timeText)
        .Field("getButton", &Icon_Supplies::getButton)
        .Field("isDelay", &Icon_Supplies::isDelay);
}

void Icon_Supplies::Awake() {
    engine::GameObject* r = root.Get();
    // The click is bound on root, not on getButton, which serves as the mark that the supplies are
    // ready.
    if (auto* b = r ? r->GetComponent<engine::Button>() : nullptr) b->onClick.AddListener([this] { Click_Button(); });
}

void Icon_Supplies::OnEnable() { EnableRoutine(); }

// Stops both the countdown and the start delay; the next OnEnable builds them again from the saved
// record.
void Icon_Supplies::OnDisable() {
    timer.Dispose();
    delayTimer_.Dispose();
}

void Icon_Supplies::EnableRoutine() {
    // Both objects start hidden, and OnEnable_Process shows root only in the states that need it,
    // so any other state leaves the icon out of sight.
    SetActive(root, false);
    SetActive(getButton, false);
    if (!isDelay) {
        OnEnable_Process();
        return;
    }
    // Drops a wait still pending, so two restarts within 0.2 seconds lead to one run of
    // OnEnable_Process.
    delayTimer_.Dispose();
    engine::Ref<Icon_Supplies> self(this);
    delayTimer_ = engine::Timers::After(0.2, [self] {
        if (self) self->OnEnable_Process();
    });
}

// End ticks of -1 mean no countdown is stored. Event 0 opens the tutorial until it is taken, then
// event 1 starts. Events 1 to 3 with an end time and not taken resume their countdown; once taken,
// with ticks back at -1, 1 leads to 2 and 2 to 3. Any other combination does nothing.
void Icon_Supplies::OnEnable_Process() {
    UserSecureData_Supplies record = supplies::Read();
    const int n = record.getEventNum;
    const bool counting = record.getEventTicks >= 0;
    if (n == 0 && record.getEventTicks == -1 && !record.isGet) {
        screenhelpers::Show("UI_PopUp_Supplies_Tutorial_0");
    } else if (n == 0 && record.getEventTicks == -1) {
        StartEvent(1);
    } else if (n >= 1 && n <= 3 && counting && !record.isGet) {
        SetActive(root, true);
        // Resumes towards the saved end, so time spent with the icon disabled or the game closed
        // counts as waiting.
        getTime = record.getEventTicks;
        SetTimer();
    } else if ((n == 1 || n == 2) && record.getEventTicks == -1 && record.isGet) {
        StartEvent(n + 1);
    } else if (n == 3 && record.getEventTicks == -1 && record.isGet) {
        // Event 4 matches none of the branches above, so the icon stays hidden on later runs.
        record.getEventNum = 4;
        record.isGet = false;
        record.eventEnd = true;
        supplies::Store(record);
    }
}

void Icon_Supplies::StartEvent(int event) {
    const supplies::Row row = supplies::RowAt(event);
    UserSecureData_Supplies record;
    record.getEventNum = event;
    // A delay of "600" ends 600 seconds from now. An empty or unreadable delay counts as 0, so
    // SetTimer finds the end reached and shows the mark at once.
    record.getEventTicks = supplies::NowTicks() + supplies::Whole(row.delay) * kTicksPerSecond;
    record.isGet = false;
    record.eventEnd = false;
    supplies::Store(record);
    SetNotification(record.getEventTicks);
    SetActive(root, true);
    getTime = record.getEventTicks;
    SetTimer();
}

// Edits a copy of the saved list and writes it back. Earlier supplies notices are found by their
// text alone, so the same localized text must be used for removing and adding.
void Icon_Supplies::SetNotification(int64_t ticks) {
    UserSecureDataManager* progress = Progress();
    if (!progress) return;
    const std::string text = screenhelpers::Localized("LocalPush_EarlyRetention_Available");
    std::vector<UserSecureData_LocalNotification> list = progress->GetLocalNotificationList();
    // One pending supplies notice: the one for the latest start.
    std::erase_if(list, [&text](const UserSecureData_LocalNotification& n) { return n.text == text; });
    list.push_back({ticks, text});
    progress->SetLocalNotificationList(list);
    engine::EventLog::Emit("notice_saved", {{"showTime", ticks}, {"text", text}}, "notice saved: " + text);
}

void Icon_Supplies::SetTimer() {
    engine::Ref<Icon_Supplies> self(this);
    // The flag is ignored: whether the end had passed before the call or is reached while
    // counting, ItemGet follows.
    supplies::RunCountdown(*this, timer, getTime, timeText, [self](bool) {
        if (self) self->ItemGet();
    });
}

void Icon_Supplies::ItemGet() { SetActive(getButton, true); }

void Icon_Supplies::Click_Button() {
    engine::GameObject* mark = getButton.Get();
    // The mark's own active flag picks the popup; a missing mark counts as still waiting.
    screenhelpers::Show(mark && mark->ActiveSelf() ? "UI_PopUp_Supplies_2" : "UI_PopUp_Supplies_1");
}

void Icon_Supplies::Test_ResetData() {
    supplies::Store(UserSecureData_Supplies{});
    nlohmann::json rows = Rows();
    // Covers rows 0 to 3, which includes the three timed events. The value is written as text
    // because RowAt ignores cells that are not strings; StartEvent then gives ten-second waits.
    // Rows with fewer than three cells stay unchanged.
    for (size_t i = 0; i < 4 && i < rows.size(); ++i)
        if (rows[i].is_array() && rows[i].size() > 2) rows[i][2] = "10";
    if (BalanceDataManager_v2* balance = Core() ? Core()->balanceDataManager_v2 : nullptr)
        balance->SetData(kRewards, rows.dump());
}
