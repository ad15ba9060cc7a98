#pragma once
// Put on the templates that spawn pools copy: every enable of a copy starts a fresh life (action state
// None, alive, its graphs and movers switched on again; the hit points reload by themselves), since a copy
// handed out again would otherwise keep the death or escape of its last life and could be neither killed
// nor moved.
#include "engine/object/Component.h"

class PooledActorLife : public engine::Component {
public:
    void OnEnable() override;
};
