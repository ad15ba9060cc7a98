#pragma once
// Watches internet reachability: going offline shows the network error dialog.
#include "engine/object/Component.h"

class IRVManager : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    // True when the platform has verified a connection; otherwise shows the dialog and answers false.
    bool IsConnected();
    // Shows the network error dialog (it ends nothing).
    void GameExitOnOffline();

private:
    int subscription_ = 0;
};
