/*
 * Shows the network error dialog when reachability turns offline, through a subscription held from
 * Start to OnDestroy, or when IsConnected is asked without a verified connection.
 */
#include "net/IRVManager.h"

#include "core/MainCore.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/platform/Reachability.h"
#include "net/NetworkError.h"

ENGINE_REGISTER_COMPONENT(IRVManager)

void IRVManager::Start() {
    // The callback holds a checked reference, not a bare pointer, so a late notice finds no
    // component and does nothing.
    engine::Ref<IRVManager> self(this);
    subscription_ = engine::Reachability::Subscribe([self](engine::ReachabilityStatus status) {
        if (status == engine::ReachabilityStatus::Offline)
            if (IRVManager* m = self.Get()) m->GameExitOnOffline();
    });
}

void IRVManager::OnDestroy() {
    if (subscription_) engine::Reachability::Unsubscribe(subscription_);
    // Zero means no subscription, so a repeated call unsubscribes nothing.
    subscription_ = 0;
}

bool IRVManager::IsConnected() {
    // Any status other than verified, not only Offline, opens the dialog.
    if (engine::Reachability::Status() == engine::ReachabilityStatus::VerifiedOnline) return true;
    GameExitOnOffline();
    return false;
}

void IRVManager::GameExitOnOffline() {
    MainCore* core = MainCore::Instance();
    if (core && core->networkError) core->networkError->Show();
}
