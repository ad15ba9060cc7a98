#include "app/Script.h"

#include <algorithm>
#include <fstream>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/input/Input.h"
#include "devtools/RunnerInput.h"
#include "engine/input/Touch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIView.h"

namespace {
constexpr double kDefaultTimeout = 30.0;
constexpr int kTapFinger = 0;

UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}

bool ScreenShown(const std::string& name) {
    UIPopUpManager* reg = Registry();
    if (!reg) return false;
    for (const auto& s : reg->ShownScreens())
        if (s == name) return true;
    return false;
}

template <class T>
T* FindWidget(const nlohmann::json& step, const std::string& key) {
    const std::string name = step.value(key, "");
    const std::string screen = step.value("screen", "");
    if (!screen.empty()) {
        if (!ScreenShown(screen)) return nullptr;
        UIPopUpManager* reg = Registry();
        if constexpr (std::is_same_v<T, engine::Button>) {
            return reg ? reg->FindButton(screen, name) : nullptr;
        } else {
            engine::GameObject* root = engine::GameObject::Find(screen);
            if (!root) return nullptr;
            engine::Transform* t = root->GetTransform().Find(name);
            return t ? t->GetGameObject()->template GetComponent<T>() : nullptr;
        }
    }
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->ActiveInHierarchy() ? go->template GetComponent<T>() : nullptr;
}

// Where a finger lands on a control: the first point, from the top down, where the control itself is the
// topmost element, else one on a part of it; a player puts the finger on the part they can see.
bool TouchPointOn(engine::GameObject* target, glm::vec2& point) {
    if (!target || !target->ActiveInHierarchy()) return false;
    auto within = [&](glm::vec2 p, bool exact) {
        for (engine::GameObject* g = engine::UIRaycast::TopAt(p); g;) {
            if (g == target) return true;
            if (exact) return false;
            engine::Transform* parent = g->GetTransform().Parent();
            g = parent ? parent->GetGameObject() : nullptr;
        }
        return false;
    };
    glm::vec2 centre;
    const bool hasCentre = engine::UIRaycast::TapPoint(target, centre);
    auto* rect = target->GetComponent<engine::RectTransform>();
    for (bool exact : {true, false}) {
        // A knob's grip is its upper part (what a thumb pushes); a button takes a touch anywhere.
        if (!rect && hasCentre && within(centre, exact)) {
            point = centre;
            return true;
        }
        if (!rect) continue;
        const engine::ScreenRect r = engine::UIRaycast::ScreenRectOf(rect);
        for (int y = 9; y >= 1; --y)
            for (int x = 5, k = 0; k < 9; ++k, x = 5 + ((k + 1) / 2) * (k % 2 ? 1 : -1)) {
                glm::vec2 p = r.min + (r.max - r.min) * glm::vec2(x / 10.0f, y / 10.0f);
                if (within(p, exact)) {
                    point = p;
                    return true;
                }
            }
    }
    return false;
}

std::string Where(const nlohmann::json& step) {
    std::string screen = step.value("screen", "");
    return screen.empty() ? std::string() : " on " + screen;
}
}  // namespace

bool Script::Load(const nlohmann::json& doc, std::string& error) {
    const nlohmann::json* steps = &doc;
    if (doc.is_object()) {
        if (!doc.contains("steps") || !doc["steps"].is_array()) {
            error = "a script is an object with a \"steps\" array";
            return false;
        }
        steps = &doc["steps"];
    } else if (!doc.is_array()) {
        error = "a script is an object with a \"steps\" array";
        return false;
    }
    steps_.clear();
    for (size_t i = 0; i < steps->size(); ++i) {
        const auto& s = (*steps)[i];
        if (!s.is_object() || s.empty()) {
            error = "script step " + std::to_string(i + 1) + " is not an object";
            return false;
        }
        steps_.push_back(s);
    }
    next_ = 0;
    elapsed_ = 0;
    return true;
}

bool Script::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = "script '" + path + "' is not valid JSON";
        return false;
    }
    return Load(doc, error);
}

void Script::AddStepKind(const std::string& key, StepHandler handler) { kinds_.emplace_back(key, std::move(handler)); }

void Script::Fail(const std::string& error) {
    failed_ = true;
    error_ = "script step " + std::to_string(next_ + 1) + ": " + error;
    engine::EventLog::Emit("script_failed", {{"step", next_ + 1}, {"error", error}}, "script failed: " + error_);
}

void Script::Tick(double frameSeconds) {
    // Steps that finish at once run back to back; a waiting step holds the rest until a later frame.
    bool first = true;
    while (!Done()) {
        if (!first) elapsed_ = 0;
        if (first) elapsed_ += frameSeconds;
        first = false;
        std::string error;
        bool finished = RunStep(steps_[next_], elapsed_, error);
        if (!error.empty() && steps_[next_].value("optional", false)) {
            // An optional step that never became possible is passed over (a screen a returning player skips).
            engine::EventLog::Emit("script_step_skipped", {{"step", next_ + 1}, {"reason", error}}, "");
            error.clear();
            finished = true;
        }
        if (!error.empty()) {
            Fail(error);
            return;
        }
        if (!finished) return;
        ++next_;
        elapsed_ = 0;
        if (quit_) return;
    }
}

bool Script::RunStep(const nlohmann::json& step, double elapsed, std::string& error) {
    const double timeout = step.value("timeout", kDefaultTimeout);
    auto waitFor = [&](bool ok, const std::string& what) {
        if (ok) return true;
        if (elapsed >= timeout) error = "gave up after " + std::to_string(timeout) + " s waiting for " + what;
        return false;
    };

    for (const auto& [key, handler] : kinds_)
        if (step.contains(key)) return handler(step, elapsed, error);

    if (step.contains("wait")) return elapsed >= step["wait"].get<double>();
    if (step.contains("wait_frames")) {
        // elapsed counts frames of 1/30 s here; a frame count is what the writer meant.
        return elapsed * 30.0 + 1e-6 >= step["wait_frames"].get<double>();
    }
    if (step.contains("expect_screen")) {
        std::string name = step["expect_screen"].get<std::string>();
        return waitFor(ScreenShown(name), "screen " + name);
    }
    if (step.contains("expect_scene")) {
        std::string name = step["expect_scene"].get<std::string>();
        return waitFor(engine::SceneManager::IsLoaded(name) && !engine::SceneManager::IsLoading(), "scene " + name);
    }
    if (step.contains("tap")) {
        engine::Button* button = FindWidget<engine::Button>(step, "tap");
        std::string what = "button " + step.value("tap", "") + Where(step);
        // Waits until a finger can reach it: shown, interactable and not under an overlay.
        glm::vec2 point;
        const bool hasRect = button && button->GetGameObject()->GetComponent<engine::RectTransform>();
        const bool reachable = button && button->AcceptsTouch() &&
                               (!hasRect || TouchPointOn(button->GetGameObject(), point));
        if (!waitFor(reachable, what)) return false;
        engine::EventLog::Emit("tap", {{"button", step.value("tap", "")}, {"screen", step.value("screen", "")}},
                               "tap " + step.value("tap", "") + Where(step));
        // A finger on the button's centre, as a player would; whatever covers it takes the tap.
        if (hasRect)
            engine::Touches::Tap(kTapFinger, point);
        else
            button->Click();
        return true;
    }
    if (step.contains("slider")) {
        engine::Slider* slider = FindWidget<engine::Slider>(step, "slider");
        std::string what = "slider " + step.value("slider", "") + Where(step);
        if (!waitFor(slider && slider->AcceptsTouch(), what)) return false;
        float v = step.value("value", 0.0f);
        engine::EventLog::Emit("slider", {{"slider", step.value("slider", "")}, {"value", v}},
                               "move " + step.value("slider", "") + " to " + std::to_string(v));
        slider->Drag(v);
        return true;
    }
    if (step.contains("drag")) {
        // A finger put down (on "on", at "from", else mid-screen), moved by [dx, dy] pixels over "frames"
        // frames, one even step a frame, then lifted.
        if (dragFrame_ < 0) {
            const auto& d = step["drag"];
            if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number()) {
                error = "drag needs [dx, dy]";
                return false;
            }
            glm::vec2 from = engine::UIRaycast::ScreenSize() * 0.5f;
            if (step.contains("from") && step["from"].is_array() && step["from"].size() == 2)
                from = {step["from"][0].get<float>(), step["from"][1].get<float>()};
            if (step.contains("on")) {
                // Starts on a control (by object path), e.g. the zoom knob.
                engine::GameObject* target = engine::GameObject::Find(step.value("on", ""));
                if (!TouchPointOn(target, from)) {
                    if (elapsed >= step.value("timeout", kDefaultTimeout))
                        error = "no control " + step.value("on", "") + " to drag";
                    return false;
                }
            }
            dragFrom_ = from;
            dragDelta_ = {d[0].get<float>(), d[1].get<float>()};
            dragFrames_ = std::max(1, step.value("frames", 10));
            dragFrame_ = 0;
            engine::EventLog::Emit("drag",
                                   {{"dx", dragDelta_.x}, {"dy", dragDelta_.y}, {"frames", dragFrames_},
                                    {"from", {from.x, from.y}}},
                                   "drag by (" + d[0].dump() + ", " + d[1].dump() + ") over " +
                                       std::to_string(dragFrames_) + " frames");
        }
        if (RunnerDragStepFrom(dragFrom_, dragDelta_.x, dragDelta_.y, dragFrames_, dragFrame_++)) return false;
        dragFrame_ = -1;
        return true;
    }
    if (step.contains("back")) {
        engine::EventLog::Emit("back_key", nlohmann::json::object(), "press back");
        engine::Input::PressBack();
        return true;
    }
    if (step.contains("quit")) {
        quit_ = true;
        return true;
    }
    error = "unknown step " + step.dump();
    return false;
}
