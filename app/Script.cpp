/*
 * Checks a JSON list of play steps and runs it against the live game. A step is an object in which
 * one key names its kind, and the kind's handler in kinds_ does the work. LoadFile passes its text
 * to LoadText and that to Load, which checks the whole list before it replaces the current script,
 * so kinds must be added first. Tick, called once a frame, gives the step at next_ and its waiting
 * time to the handler: true moves on, false tries again next frame, and a filled error stops the
 * script or skips an optional step.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/MainCore.h"
#include "core/ui/UIPopUpManager.h"
#include "engine/input/Input.h"
#include "devtools/RunnerInput.h"
#include "devtools/RunnerPlay.h"
#include "engine/input/Touch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"
#include "engine/log/EventLog.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIView.h"

namespace {
// Seconds a waiting step keeps trying when it has no "timeout" of its own.
constexpr double kDefaultTimeout = 30.0;
constexpr int kTapFinger = 0;

// Null until MainCore exists and has its popup manager, so callers must check it. It is looked up
// on every call rather than kept, as a script may already be ticking while the game starts.
UIPopUpManager* Registry() {
    MainCore* core = MainCore::Instance();
    return core ? core->uiPopUpManager : nullptr;
}

// Without a registry no screen counts as shown, so steps that wait for a screen go on waiting
// during startup instead of failing.
bool ScreenShown(const std::string& name) {
    UIPopUpManager* reg = Registry();
    if (!reg) return false;
    for (const auto& s : reg->ShownScreens())
        if (s == name) return true;
    return false;
}

// Finds the control that step[key] names, or null while it can't be used yet; callers retry each
// frame until their timeout. With "screen", the name is looked up within that screen and only
// while it is shown; without it, the name is searched for among all objects.
template <class T>
T* FindWidget(const nlohmann::json& step, const std::string& key) {
    const std::string name = step.value(key, "");
    const std::string screen = step.value("screen", "");
    if (!screen.empty()) {
        if (!ScreenShown(screen)) return nullptr;
        UIPopUpManager* reg = Registry();
        // Buttons go through the registry's own lookup; other widgets are found by path below the
        // object that bears the screen's name.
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
    // An inactive object counts as not found, so the step waits for it to appear.
    return go && go->ActiveInHierarchy() ? go->template GetComponent<T>() : nullptr;
}

// Where a finger lands on a control: the first point, from the top down, where the control itself is the
// topmost element, else one on a part of it; a player puts the finger on the part they can see.
bool TouchPointOn(engine::GameObject* target, glm::vec2& point) {
    // Returns false for null, so callers can pass the result of a failed lookup. `point` is
    // written only on success and otherwise keeps the caller's value.
    if (!target || !target->ActiveInHierarchy()) return false;
    // Tests whether the topmost element at p belongs to the target. With `exact` it must be the
    // target itself; otherwise the loop climbs the parents, so a label inside a button counts as
    // the button.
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
    // The whole exact pass runs before the loose one, so a point on the bare control wins over a
    // point on one of its children, even when the child's point comes earlier in the grid.
    for (bool exact : {true, false}) {
        // A knob's grip is its upper part (what a thumb pushes); a button takes a touch anywhere.
        if (!rect && hasCentre && within(centre, exact)) {
            point = centre;
            return true;
        }
        // An object without a RectTransform has no rectangle to scan; its tap point is the one
        // candidate.
        if (!rect) continue;
        const engine::ScreenRect r = engine::UIRaycast::ScreenRectOf(rect);
        // Tries a 9 by 9 grid from 10% to 90% of each side, so the edges are never touched. Within
        // a row x starts in the middle and swings outwards: 5, 6, 4, 7, 3, 8, 2, 9, 1. For a
        // rectangle from (100, 200) to (300, 260) the first point is (200, 254).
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

// Upper bound of a Count, which also keeps it well within an int. TypeName spells the number out
// in its message, so change both together.
constexpr int kMaxStepFrames = 1'000'000;

bool HasType(const nlohmann::json& v, Script::Type type) {
    switch (type) {
        case Script::Type::Text: return v.is_string();
        case Script::Type::Number: return v.is_number();
        case Script::Type::Count:
            // The integer test comes first, so 10 passes but 10.0 is refused, and the range is
            // read only from a whole number.
            return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= kMaxStepFrames;
        case Script::Type::Flag: return v.is_boolean();
        // The size is tested before the elements are read; Drag relies on this check when it
        // indexes [0] and [1].
        case Script::Type::Point: return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
        case Script::Type::Any: return true;
    }
    return false;
}

const char* TypeName(Script::Type type) {
    switch (type) {
        case Script::Type::Text: return "a text";
        case Script::Type::Number: return "a number";
        case Script::Type::Count: return "a whole number from 0 to 1000000";
        case Script::Type::Flag: return "true or false";
        case Script::Type::Point: return "two numbers [x, y]";
        case Script::Type::Any: return "any value";
    }
    return "";
}

// Members any step may carry.
const Script::Member kCommonMembers[] = {{"timeout", Script::Type::Number}, {"optional", Script::Type::Flag}};
}  // namespace

// Built-in kinds are there from the start. Registering one of their keys again would make
// CheckStep find two kinds in every step that uses it, and refuse it.
Script::Script() { AddBuiltInKinds(); }

// A kind with declared members is checked strictly: CheckStep refuses members that are neither
// listed here nor common to all steps. A new key must not equal a member name of another kind; a
// kind called "frames" would make a drag step with "frames" hold two kinds.
void Script::AddStepKind(const std::string& key, Type type, std::vector<Member> members, StepHandler handler) {
    kinds_.push_back({key, type, std::move(members), true, std::move(handler), {}});
}

// A kind without a member list takes any value and any extra members. Its handler has to deal with
// wrong types itself; a JSON exception it throws becomes the step's error in Tick.
void Script::AddStepKind(const std::string& key, StepHandler handler) {
    kinds_.push_back({key, Type::Any, {}, false, std::move(handler), {}});
}

// Registers a key just to explain why it can't be used. `why` must not be empty, since CheckStep
// knows a refused kind by that text, and the null handler must never be reached.
void Script::AddRefusedKind(const std::string& key, const std::string& why) {
    kinds_.push_back({key, Type::Any, {}, false, nullptr, why});
}

// Takes the first match in order of registration. The order doesn't matter for steps that passed
// CheckStep, as they hold exactly one kind.
const Script::Kind* Script::KindOf(const nlohmann::json& step) const {
    for (const Kind& k : kinds_)
        if (step.contains(k.key)) return &k;
    return nullptr;
}

bool Script::CheckStep(const nlohmann::json& step, std::string& error) const {
    const Kind* kind = nullptr;
    // Goes through all kinds rather than stopping at the first match, so that a step such as
    // {"tap": "A", "wait": 1} is refused instead of losing one of its actions.
    for (const Kind& k : kinds_) {
        if (!step.contains(k.key)) continue;
        if (kind) {
            error = "has two kinds, \"" + kind->key + "\" and \"" + k.key + "\"";
            return false;
        }
        kind = &k;
    }
    if (!kind) {
        error = "has no known kind: " + step.dump();
        return false;
    }
    // Comes before the type checks, so the writer sees the reason for the refusal and not a
    // complaint about a value.
    if (!kind->refused.empty()) {
        error = kind->refused;
        return false;
    }
    auto check = [&](const std::string& name, Type type) {
        if (HasType(step[name], type)) return true;
        error = "\"" + name + "\" must be " + TypeName(type) + ", got " + step[name].dump();
        return false;
    };
    if (!check(kind->key, kind->type)) return false;
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() == kind->key) continue;
        const Member* member = nullptr;
        for (const Member& m : kCommonMembers)
            if (it.key() == m.name) member = &m;
        // Runs after the common members, so a kind can redeclare "timeout" or "optional" with a
        // type of its own.
        for (const Member& m : kind->members)
            if (it.key() == m.name) member = &m;
        if (!member && kind->checked) {
            error = "\"" + kind->key + "\" takes no member \"" + it.key() + "\"";
            return false;
        }
        // Common members are type-checked for unchecked kinds too, which lets Tick and the waiting
        // steps read "optional" and "timeout" without a type error.
        if (member && !check(it.key(), member->type)) return false;
    }
    return true;
}

// Accepts a bare array of steps, or an object with "steps" and perhaps "needs". On failure `error`
// says why, and the script loaded before stays as it was.
bool Script::Load(const nlohmann::json& doc, std::string& error) {
    const nlohmann::json* steps = &doc;
    if (doc.is_object()) {
        if (!doc.contains("steps") || !doc["steps"].is_array()) {
            error = "a script is an object with a \"steps\" array";
            return false;
        }
        steps = &doc["steps"];
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "steps") continue;
            // A value of another type, such as a number, equals none of these texts and is refused
            // as well. That makes the later get<std::string>() on "needs" certain to succeed.
            const bool known = it.value() == kNeedsFirstRun || it.value() == kNeedsFirstRunOnly ||
                               it.value() == kNeedsNewFolder || it.value() == kNeedsAnyFolder;
            if (it.key() != "needs" || !known) {
                error = "a script holds \"steps\" and optionally \"needs\": \"" + std::string(kNeedsFirstRun) +
                        "\", \"" + kNeedsFirstRunOnly + "\", \"" + kNeedsNewFolder + "\" or \"" + kNeedsAnyFolder +
                        "\", got \"" + it.key() + "\": " + it.value().dump();
                return false;
            }
        }
    } else if (!doc.is_array()) {
        error = "a script is an object with a \"steps\" array";
        return false;
    }
    if (steps->empty()) {
        // Most likely a file saved half-written: a run that plays nothing would pass for one that played.
        error = "a script needs at least one step";
        return false;
    }
    // Steps gather in a local list, so a bad step late in the script can't leave steps_ half
    // replaced.
    std::vector<nlohmann::json> loaded;
    for (size_t i = 0; i < steps->size(); ++i) {
        const auto& s = (*steps)[i];
        std::string why;
        if (!s.is_object() || s.empty())
            why = "is not an object";
        else
            CheckStep(s, why);
        if (!why.empty()) {
            // Steps are numbered from 1 in messages, as in CurrentStep.
            error = "script step " + std::to_string(i + 1) + ": " + why;
            return false;
        }
        loaded.push_back(s);
    }
    steps_ = std::move(loaded);
    needs_ = doc.is_object() && doc.contains("needs") ? doc["needs"].get<std::string>() : "";
    next_ = 0;
    elapsed_ = 0;
    failed_ = quit_ = finish_ = false;
    error_.clear();
    return true;
}

bool Script::LoadText(std::string_view text, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return Load(doc, error);
}

// An empty file is reported as invalid JSON, because the parser gets an empty text.
bool Script::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (LoadText(text.str(), error)) return true;
    error = "script '" + path + "': " + error;
    return false;
}

// Puts steps right after the current one, so a handler can plan the moves that follow it. All are
// checked before the insert: either every step goes in or none does.
bool Script::InsertNext(const std::vector<nlohmann::json>& steps, std::string& error) {
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string why;
        if (!steps[i].is_object() || !CheckStep(steps[i], why)) {
            error = "planned step " + std::to_string(i + 1) + ": " + (why.empty() ? "is not an object" : why);
            return false;
        }
    }
    // With next_ at 2 of 5 steps they go in at index 3, ahead of the old fourth step. At the
    // script's end the minimum turns this into an append. The insert can move the stored steps, so
    // a handler must read what it needs from its own step before calling InsertNext.
    const size_t at = std::min(next_ + 1, steps_.size());
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(at), steps.begin(), steps.end());
    return true;
}

std::string Script::CurrentStep() const {
    if (next_ >= steps_.size()) return "the script's end";
    const Kind* kind = KindOf(steps_[next_]);
    return "script step " + std::to_string(next_ + 1) + " (" + (kind ? kind->key : "?") + ")";
}

// Must run while next_ still points at the failing step, because CurrentStep builds the message
// from it.
void Script::Fail(const std::string& error) {
    failed_ = true;
    error_ = CurrentStep() + ": " + error;
    engine::EventLog::Emit("script_failed", {{"step", next_ + 1}, {"error", error}}, "script failed: " + error_);
}

void Script::Tick(double frameSeconds) {
    // Steps that finish at once run back to back; a waiting step holds the rest until a later frame.
    bool first = true;
    while (!Done()) {
        if (!first) elapsed_ = 0;
        // Only the first step of a Tick is charged with the frame's time. If a tap finishes and a
        // wait follows in the same Tick, the wait starts at 0 and gets its first frame on the next
        // Tick, so no frame is counted twice.
        if (first) elapsed_ += frameSeconds;
        first = false;
        std::string error;
        bool finished = false;
        try {
            finished = RunStep(steps_[next_], elapsed_, error);
        } catch (const std::exception& e) {
            // A member the load could not check (a custom kind's) read as the wrong type.
            error = e.what();
        }
        // An error counts even if the handler returned true. An optional step still waits out its
        // timeout first, so a short "timeout" keeps the script from stalling on it.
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
        // Jumps past all remaining steps once finish_ is set; the step that was running has
        // completed by then.
        if (finish_) next_ = steps_.size();
        // Leaves at once, so no later step acts in the frame that asked to quit.
        if (quit_) return;
    }
}

bool Script::RunStep(const nlohmann::json& step, double elapsed, std::string& error) {
    const Kind* kind = KindOf(step);
    if (!kind) {
        error = "unknown step " + step.dump();
        return false;
    }
    return kind->run(step, elapsed, error);
}

// The handlers stay in kinds_ after this returns, so they capture waitFor by value. "drag" and
// "quit" capture `this`, so the Script must stay at the same address while they are in use.
void Script::AddBuiltInKinds() {
    // Waits until `ok`; past the step's timeout, says what it waited for and how long.
    auto waitFor = [](const nlohmann::json& step, double elapsed, bool ok, const std::string& what,
                      std::string& error) {
        // Success is tested before the timeout, so a condition that comes true on the very last
        // frame still passes. With "timeout": 0 the step gets a single try.
        if (ok) return true;
        const double timeout = step.value("timeout", kDefaultTimeout);
        if (elapsed >= timeout) error = "gave up after " + RunnerSeconds(timeout) + " waiting for " + what;
        return false;
    };
    using T = Type;
    AddStepKind("wait", T::Number, {}, [](const nlohmann::json& step, double elapsed, std::string&) {
        return elapsed >= step["wait"].get<double>();
    });
    AddStepKind("wait_frames", T::Number, {}, [](const nlohmann::json& step, double elapsed, std::string&) {
        // elapsed counts frames of 1/30 s here; a frame count is what the writer meant.
        return elapsed * 30.0 + 1e-6 >= step["wait_frames"].get<double>();
    });
    AddStepKind("expect_screen", T::Text, {}, [waitFor](const nlohmann::json& step, double elapsed, std::string& error) {
        const std::string name = step["expect_screen"].get<std::string>();
        return waitFor(step, elapsed, ScreenShown(name), "screen " + name, error);
    });
    AddStepKind("expect_scene", T::Text, {}, [waitFor](const nlohmann::json& step, double elapsed, std::string& error) {
        const std::string name = step["expect_scene"].get<std::string>();
        // Also waits for loading to end, so the next step doesn't act on a scene that is still
        // changing.
        return waitFor(step, elapsed, engine::SceneManager::IsLoaded(name) && !engine::SceneManager::IsLoading(),
                       "scene " + name, error);
    });
    AddStepKind("tap", T::Text, {{"screen", T::Text}},
                [waitFor](const nlohmann::json& step, double elapsed, std::string& error) {
                    engine::Button* button = FindWidget<engine::Button>(step, "tap");
                    const std::string what = "button " + step.value("tap", "") + Where(step);
                    // Waits until a finger can reach it: shown, interactable and not under an overlay.
                    glm::vec2 point;
                    // `point` is set only for a button with a RectTransform, which is why the same
                    // flag later chooses between a finger tap and a direct Click.
                    const bool hasRect = button && button->GetGameObject()->GetComponent<engine::RectTransform>();
                    const bool reachable = button && button->AcceptsTouch() &&
                                           (!hasRect || TouchPointOn(button->GetGameObject(), point));
                    if (!waitFor(step, elapsed, reachable, what, error)) return false;
                    engine::EventLog::Emit("tap",
                                           {{"button", step.value("tap", "")}, {"screen", step.value("screen", "")}},
                                           "tap " + step.value("tap", "") + Where(step));
                    // A finger on the button's centre, as a player would; whatever covers it takes the tap.
                    if (hasRect)
                        engine::Touches::Tap(kTapFinger, point);
                    else
                        button->Click();
                    return true;
                });
    AddStepKind("slider", T::Text, {{"screen", T::Text}, {"value", T::Number}},
                [waitFor](const nlohmann::json& step, double elapsed, std::string& error) {
                    engine::Slider* slider = FindWidget<engine::Slider>(step, "slider");
                    const std::string what = "slider " + step.value("slider", "") + Where(step);
                    if (!waitFor(step, elapsed, slider && slider->AcceptsTouch(), what, error)) return false;
                    // A step without "value" moves the slider to 0.
                    const float v = step.value("value", 0.0f);
                    engine::EventLog::Emit("slider", {{"slider", step.value("slider", "")}, {"value", v}},
                                           "move " + step.value("slider", "") + " to " + std::to_string(v));
                    slider->Drag(v);
                    return true;
                });
    AddStepKind("drag", T::Point, {{"frames", T::Count}, {"from", T::Point}, {"on", T::Text}},
                [this](const nlohmann::json& step, double elapsed, std::string& error) {
                    return Drag(step, elapsed, error);
                });
    AddStepKind("back", T::Flag, {}, [](const nlohmann::json&, double, std::string&) {
        engine::EventLog::Emit("back_key", nlohmann::json::object(), "press back");
        engine::Input::PressBack();
        return true;
    });
    AddStepKind("quit", T::Flag, {}, [this](const nlohmann::json&, double, std::string&) {
        quit_ = true;
        return true;
    });
}

bool Script::Drag(const nlohmann::json& step, double elapsed, std::string& error) {
    // A finger put down (on "on", at "from", else mid-screen), moved by [dx, dy] pixels over "frames"
    // frames, one even step a frame, then lifted.
    if (dragFrame_ < 0) {
        const auto& d = step["drag"];
        glm::vec2 from = engine::UIRaycast::ScreenSize() * 0.5f;
        if (step.contains("from")) from = {step["from"][0].get<float>(), step["from"][1].get<float>()};
        if (step.contains("on")) {
            // Starts on a control (by object path), e.g. the zoom knob.
            engine::GameObject* target = engine::GameObject::Find(step.value("on", ""));
            // "on" wins over "from", as a found point overwrites it. Until the control can be
            // touched, dragFrame_ stays negative and the setup is tried again next frame; the
            // timeout covers only this wait, not the movement.
            if (!TouchPointOn(target, from)) {
                const double timeout = step.value("timeout", kDefaultTimeout);
                if (elapsed >= timeout)
                    error = "gave up after " + RunnerSeconds(timeout) + " waiting for control " + step.value("on", "") +
                            " to drag";
                return false;
            }
        }
        dragFrom_ = from;
        dragDelta_ = {d[0].get<float>(), d[1].get<float>()};
        // "frames": 0 passes the load check, so it is raised to 1 here.
        dragFrames_ = std::max(1, step.value("frames", 10));
        dragFrame_ = 0;
        engine::EventLog::Emit("drag",
                               {{"dx", dragDelta_.x}, {"dy", dragDelta_.y}, {"frames", dragFrames_},
                                {"from", {from.x, from.y}}},
                               "drag by (" + d[0].dump() + ", " + d[1].dump() + ") over " +
                                   std::to_string(dragFrames_) + " frames");
    }
    // Makes one move per Tick, as returning false ends the Tick. The frame index passed is 0, then
    // 1, and so on, starting in the same Tick as the setup.
    if (RunnerDragStepFrom(dragFrom_, dragDelta_.x, dragDelta_.y, dragFrames_, dragFrame_++)) return false;
    // Marks the finger as lifted; without this the next drag step would skip its setup and reuse
    // the old start and distance.
    dragFrame_ = -1;
    return true;
}
