#pragma once
// Start-up of the attribution service: the developer key and the package id come from the settings; the
// service's callbacks go to this object by name. The game sends it no events.
#include "engine/object/Component.h"

class AppsFlyerManager : public engine::Component {
public:
    static constexpr const char* kDevKeySetting = "attribution.devKey";
    static constexpr const char* kAppIdSetting = "attribution.appId";

    void Start() override;
};
