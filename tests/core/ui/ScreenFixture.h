#pragma once
// A core object with the screen registry, its cache and the back key, a UI canvas with a last child,
// a switchable busy overlay, and a handful of screen templates whose shown and hidden events are
// journalled.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/BackKeyManager.h"
#include "core/ui/PopUpPools.h"
#include "core/ui/UIPopUpManager.h"
#include "core/ui/UIPopUpVisible.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/RectTransform.h"

// Journals its screen's shown and hidden events; a few screens act on them as the real ones do.
class JournalScreen : public engine::Component {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    static void Describe(engine::FieldSet<JournalScreen>& f);

    // Shown again when this screen's hidden event runs (the play hub brings back the main screen).
    std::string showOnHide;
    // The play hub closes every other screen when it is shown.
    bool hideOthersOnShow = false;

    int shown = 0;
    int hidden = 0;
    bool activeWhenHidden = true;

    void Awake() override;

private:
    static UIPopUpManager* Registry();
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Step(int frames = 1) { engine::Engine::StepFrames(frames); }
    void PressBack() {
        engine::Input::PressBack();
        Step(2);
    }
    JournalScreen* Screen(const std::string& name) const { return registry->Get<JournalScreen>(name); }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (const auto& e : backKey->popupList) names.push_back(e.popupName);
        return names;
    }
    std::vector<std::string> Events(const std::string& event) const {
        std::vector<std::string> names;
        for (const auto& e : engine::EventLog::Find(event)) names.push_back(e.fields.value("name", ""));
        return names;
    }

    engine::GameObject* core = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* overlay = nullptr;
    UIPopUpManager* registry = nullptr;
    PopUpPools* pools = nullptr;
    BackKeyManager* backKey = nullptr;

private:
    int source_ = 0;
};
