#pragma once
// Root of the first scene: brings in the core scene beside itself, then asks the switcher for the
// data loader.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/SceneManager.h"
#include "engine/time/Routine.h"

class BlankLoader : public engine::Component {
public:
    void Start() override;
    engine::Routine AsynchronousLoad(std::string sceneName, engine::LoadMode mode);
};
