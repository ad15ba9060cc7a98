// Local notices and the pause and focus hand-off.
#include "core/GameUtils.h"
#include "core/MainCore.h"
#include "core/data/LocalizationDataManager_v2.h"
#include "core/data/UserSecureDataManager.h"
#include "engine/time/DateTime.h"
#include "mission/EnergyManager.h"
#include "net/PlatformServices.h"

namespace {
// Show times and the game clock are in ticks, while notices are scheduled in whole seconds.
constexpr int64_t kTicksPerSecond = engine::DateTime::TicksPerSecond;
}

void LocalNotificationManager::Start() {
    // The tap callback can outlast this component; the checked reference turns a late tap into
    // nothing.
    engine::LocalNotifications::SetTapCallback(
        [self = engine::Ref<LocalNotificationManager>(this)](const engine::LocalNotifications::Notice& n) {
            if (self) self->OnNotificationClicked(n);
        });
    Initialize();
}

void LocalNotificationManager::Initialize() {
    const bool ok = engine::LocalNotifications::Initialize();
    GameUtils::Log(std::string("LocalNotificationManager / Initialize () / ") + (ok ? "success" : "failed"));
    // Read even after a failed initialisation, which is only logged; the badge is cleared in both
    // cases.
    m_notificationsEnabled = engine::LocalNotifications::Enabled();
    engine::LocalNotifications::SetBadge(0);
}

void LocalNotificationManager::AllClear_LocalNotification() {
    engine::LocalNotifications::CancelAll();
    engine::LocalNotifications::SetBadge(0);
}

void LocalNotificationManager::Set_LocalNotification(int second, const std::string& title, const std::string& text) {
    engine::LocalNotifications::Schedule({ScheduledNotificationId, second, title, text});
    // Gives each notice of one pause its own id; OnPause starts the numbering again.
    ++ScheduledNotificationId;
}

// Rebuilds the full-energy notice in the given list: the old one is removed, and a new one is
// added only while energy is missing.
void LocalNotificationManager::CheckLifeLocalPush(std::vector<UserSecureData_LocalNotification>& list) {
    MainCore* core = MainCore::Instance();
    LocalizationDataManager_v2* loc = core ? core->localizationDataManager_v2 : nullptr;
    auto entry = loc ? loc->GetData(loc->LanguageName(), "LocalPush_FullEnergy") : std::nullopt;
    // Without the entry no notice can be recognised or worded: the list stays as it is.
    if (!entry || entry->Localization_Data.empty()) return;
    const std::string text = entry->Localization_Data;
    // The notice is recognised by its text alone. Removing it first keeps repeated pauses from
    // piling up copies, and when energy is already full the return below leaves none behind.
    std::erase_if(list, [&text](const UserSecureData_LocalNotification& n) { return n.text == text; });
    EnergyManager* energy = core->energyManager;
    UserSecureDataManager* progress = core->userSecureDataManager;
    if (!energy || !progress) return;
    const int blank = energy->getBlankEnergyCount();
    if (blank <= 0) return;
    UserSecureData_LocalNotification full;
    full.text = text;
    // The time the last missing unit is charged: with 3 units missing and 600 seconds each, 1800
    // seconds after the stored charge time. Widening the count first makes the whole product
    // 64-bit.
    full.showTime = progress->GetUserEnergyChageTimeTicks() + int64_t{blank} * energy->chargeSec * kTicksPerSecond;
    list.push_back(full);
}

// Works on a copy of the stored list: refreshes the energy notice, drops those past due, schedules
// the rest and stores the result, so that expired entries do not build up.
void LocalNotificationManager::OnPause() {
    ScheduledNotificationId = kFirstId;
    MainCore* core = MainCore::Instance();
    UserSecureDataManager* progress = core ? core->userSecureDataManager : nullptr;
    if (!progress) return;
    std::vector<UserSecureData_LocalNotification> list = progress->GetLocalNotificationList();
    CheckLifeLocalPush(list);
    const int64_t now = GameUtils::GetGameTime().Ticks();
    // Integer division truncates toward zero: a notice less than a second past stays.
    std::erase_if(list, [now](const UserSecureData_LocalNotification& n) { return (n.showTime - now) / kTicksPerSecond < 0; });
    for (const auto& n : list) {
        const int64_t seconds = (n.showTime - now) / kTicksPerSecond;
        // 90.7 seconds ahead is scheduled as 90. A notice less than a second away, ahead or past,
        // gives 0: it is not scheduled but stays in the list until a later pause.
        if (seconds >= 1) Set_LocalNotification(static_cast<int>(seconds), kTitle, n.text);
    }
    progress->SetLocalNotificationList(list);
}

// Only entering a pause is acted on; the way back is taken from the focus signal, as losing focus
// alone is ignored.
void ApplicationLifecycletManager::OnApplicationPause(bool paused) {
    if (paused) OnPause();
}

void ApplicationLifecycletManager::OnApplicationFocus(bool focused) {
    if (focused) OnFocus();
}

void ApplicationLifecycletManager::OnPause() {
    // Lets one pause through until focus returns: pause, pause, focus runs the hand-off once each
    // way, so notices are not scheduled twice.
    if (CurrentState == State::OnPause) return;
    CurrentState = State::OnPause;
    GameUtils::Log("ApplicationLifecycletManager / OnPause()");
    MainCore* core = MainCore::Instance();
    if (core && core->localNotificationManager) core->localNotificationManager->OnPause();
}

void ApplicationLifecycletManager::OnFocus() {
    if (CurrentState == State::OnFocus) return;
    // Recorded before the managers are looked up, so a focus that arrives without a core still
    // counts and is not repeated later.
    CurrentState = State::OnFocus;
    GameUtils::Log("ApplicationLifecycletManager / OnFocus()");
    MainCore* core = MainCore::Instance();
    if (core && core->localNotificationManager) core->localNotificationManager->OnFocus();
    if (core && core->energyManager) core->energyManager->OnFocus();
}
