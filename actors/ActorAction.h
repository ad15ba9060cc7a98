#pragma once
// A hook the actor's scene content may call; its run-away does nothing (the move controller runs).
#include "engine/object/Component.h"

class ActorAction : public engine::Component {
public:
    void RunAway() {}
};
