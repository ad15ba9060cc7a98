/*
 * Turns controller documents into checked, read-only state machines and runs them for the
 * animators in the scene. FromJson checks the JSON and then has names resolved to indices; Load
 * keeps the result by name, so several animators can share one controller. An Animator copies the
 * controller's parameter slots, enters each layer's default state, and from then on its setters
 * only change parameters, while Play changes state at once. StepAll runs in the frame's Update
 * phase and calls Step on the listed animators that are active, which advances time and then takes
 * at most one transition per layer. The list and the cache live in one shared state that a reset
 * empties.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/LocalClock.h"
#include "engine/object/SceneManager.h"
#include "engine/time/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
using nlohmann::json;
using Param = AnimatorController::Param;
using ParamType = AnimatorController::ParamType;

struct AnimationState {
    // Not owned: OnEnable adds an animator, and OnDisable, which the destructor also calls, takes
    // it out before the pointer can dangle.
    std::vector<Animator*> live;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
};
// Built on first use, so it does not depend on the order in which static objects are initialised.
AnimationState& S() {
    static AnimationState s;
    return s;
}

void StepAll() {
    // A step calls out to nothing, so no animator joins or leaves the list during it.
    const std::vector<Animator*>& live = S().live;
    const float unscaled = Time::UnscaledDeltaTime();
    const float scaled = Time::DeltaTime();
    // The object's local clock scales only the scaled time; an animator on unscaled time ignores
    // it.
    for (Animator* a : live)
        if (a->IsActiveAndEnabled())
            a->Step(a->unscaledTime ? unscaled : scaled * LocalClock::ScaleFor(a->GetGameObject()));
}

// The constants exist only so that their initialisers register the hooks at program start.
[[maybe_unused]] const int kTickHook = FrameHooks::Add(FramePhase::Update, StepAll);
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] {
    S().live.clear();
    // Animators that still hold a controller keep it alive through their own shared pointer; only
    // later loads read the document again.
    S().cache.clear();
});

// Gives the getters that return a reference something lasting to refer to when the layer is out of
// range.
const std::string kEmpty;

// Shortens the six decimals of to_string: 0.5 goes from "0.500000" to "0.5", and 10 from
// "10.000000" through "10." to "10". The point stops the loop, so zeros before it survive.
std::string Text(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Adds one condition for each test found in the transition `t`; they must all hold together, so a
// trigger and a bool in one transition are an "and". On false, `error` is set and `out` may be
// partly filled, so the caller must drop it.
bool ReadCondition(const json& t, AnimatorTransitionDef& out, std::string& error) {
    if (t.contains("trigger")) {
        if (!t["trigger"].is_string()) return error = "\"trigger\" must be a text", false;
        out.conditions.push_back({AnimatorCondition::Kind::Trigger, t["trigger"].get<std::string>(), 0, true, -1});
    }
    if (t.contains("bool")) {
        if (!t["bool"].is_string()) return error = "\"bool\" must be a text", false;
        const bool v = t.value("value", true);
        out.conditions.push_back({AnimatorCondition::Kind::Bool, t["bool"].get<std::string>(), 0, v, -1});
    }
    for (const char* key : {"float", "int"}) {
        if (!t.contains(key)) continue;
        if (!t[key].is_string()) return error = std::string("\"") + key + "\" must be a text", false;
        const std::string p = t[key].get<std::string>();
        const bool isFloat = std::string(key) == "float";
        bool any = false;
        // Returns false only for a field that is there but is not a number; a missing field is
        // fine and leaves `any` as it was. With "greater": 0.5 and "less": 2, two conditions on
        // the same parameter result, which makes a range.
        auto add = [&](const char* field, AnimatorCondition::Kind kind) {
            if (!t.contains(field)) return true;
            if (!t[field].is_number()) return false;
            out.conditions.push_back({kind, p, t[field].get<float>(), true, -1});
            any = true;
            return true;
        };
        if (!add("greater", isFloat ? AnimatorCondition::Kind::FloatGreater : AnimatorCondition::Kind::IntGreater) ||
            !add("less", isFloat ? AnimatorCondition::Kind::FloatLess : AnimatorCondition::Kind::IntLess) ||
            (!isFloat && !add("equals", AnimatorCondition::Kind::IntEquals)))
            return error = "a threshold of '" + p + "' is not a number", false;
        // "equals" is read for "int" only, so a "float" test with nothing but "equals" ends here
        // as well.
        if (!any) return error = "condition on '" + p + "' has no threshold", false;
    }
    if (t.contains("exitTime")) {
        if (!t["exitTime"].is_number()) return error = "\"exitTime\" must be a number", false;
        out.exitTime = t["exitTime"].get<float>();
    }
    // An exit time alone is enough; without one and without conditions the transition would be
    // taken on the first step it was tried.
    if (out.conditions.empty() && !out.exitTime) return error = "transition to '" + out.to + "' has no condition", false;
    return true;
}

// Names become indices once, so a step compares none: the states of each transition and the parameter
// of each condition (undeclared ones get an absent slot after the declared ones).
void Resolve(AnimatorController& c) {
    // Returns the slot of a name, adding it when it is new: with two declared parameters, the
    // first undeclared name gets slot 2, and later conditions on that name find the same slot.
    auto slotOf = [&c](const std::string& name) {
        for (size_t i = 0; i < c.slots.size(); ++i)
            if (c.slots[i].name == name) return static_cast<int>(i);
        c.slots.push_back({name, Param{}, false});
        return static_cast<int>(c.slots.size() - 1);
    };
    for (auto& layer : c.layers) {
        for (auto& t : layer.transitions) {
            // FromJson has already checked the state names, so -1 here can only mean "Any".
            t.fromIndex = t.from == "Any" ? -1 : layer.IndexOf(t.from);
            t.toIndex = layer.IndexOf(t.to);
            for (auto& cond : t.conditions) {
                // The index also fits an animator's own parameters, because ResetLayers copies the
                // slots in this order and later names are only appended.
                cond.slot = slotOf(cond.parameter);
                if (cond.kind == AnimatorCondition::Kind::Trigger) t.needsTrigger = true;
            }
            // One transition on a bool, a number or an exit time is enough to make Step search
            // this layer even with no flag set. A layer without transitions keeps true and is
            // skipped.
            if (!t.needsTrigger) layer.everyTransitionNeedsTrigger = false;
        }
    }
}
}  // namespace

// ---- controller ---------------------------------------------------------------------------------

const AnimatorStateDef* AnimatorLayerDef::Find(const std::string& state) const {
    // The pointer leads into `states`, so it is good only while the controller lives and the list
    // is not changed.
    const int i = IndexOf(state);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int AnimatorLayerDef::IndexOf(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

namespace {
// {"x": <float parameter>, "y": <float parameter>, "motions": [{"name": ..., "at": [x, y]}, ...]}
bool ReadBlend(const json& b, const AnimatorController& c, AnimatorStateDef& st, std::string& error) {
    // Looks the axis up among the slots, which at this point hold only declared parameters, as the
    // undeclared ones are added later by Resolve. The type must be Float: an axis declared as 0 is
    // an Int and is refused, while 0.0 is accepted.
    auto floatParameter = [&](const char* axis, std::string& out) {
        const json v = b.is_object() ? b.value(axis, json()) : json();
        const auto declared = std::find_if(c.slots.begin(), c.slots.end(), [&](const AnimatorController::Slot& s) {
            return v.is_string() && s.name == v.get<std::string>();
        });
        if (declared == c.slots.end() || declared->value.type != AnimatorController::ParamType::Float) {
            error = "the blend of state '" + st.name + "' needs a declared float parameter as \"" + axis + "\"";
            return false;
        }
        out = declared->name;
        return true;
    };
    if (!floatParameter("x", st.blendX) || !floatParameter("y", st.blendY)) return false;
    // `b` is surely an object here, since anything else has already failed the axis check above.
    const json motions = b.value("motions", json());
    if (!motions.is_array() || motions.empty()) {
        error = "the blend of state '" + st.name + "' has no motions";
        return false;
    }
    for (const auto& m : motions) {
        const json at = m.is_object() ? m.value("at", json()) : json();
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !at.is_array() || at.size() != 2 ||
            !at[0].is_number() || !at[1].is_number()) {
            error = "a motion of state '" + st.name + "' needs a name and \"at\": [x, y]";
            return false;
        }
        st.motions.push_back({m["name"].get<std::string>(), at[0].get<float>(), at[1].get<float>()});
    }
    return true;
}
}  // namespace

// Reads parameters first, then layer by layer, and gives up at the first error, so a half-read
// controller is never returned. Parameters must come first because blends look up their axes in
// the slots.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& name,
                                                                       std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty()) {
        error = "controller '" + name + "' has no \"layers\"";
        return nullptr;
    }
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_object()) {
            error = "\"parameters\" must be an object";
            return nullptr;
        }
        for (const auto& [key, v] : doc["parameters"].items()) {
            Param p;
            // The integer test must precede the general number test, which integers pass too: 0
            // declares an Int and 0.0 a Float.
            if (v.is_boolean()) p.type = ParamType::Bool, p.b = v.get<bool>();
            else if (v.is_number_integer()) p.type = ParamType::Int, p.i = v.get<int>();
            else if (v.is_number()) p.type = ParamType::Float, p.f = v.get<float>();
            else if (v.is_string() && v.get<std::string>() == "trigger") p.type = ParamType::Trigger;
            else {
                error = "parameter '" + key + "' is neither a number, a bool nor \"trigger\"";
                return nullptr;
            }
            c->slots.push_back({key, p, true});
        }
    }
    for (const auto& l : doc["layers"]) {
        AnimatorLayerDef layer;
        if (!l.is_object() || !l.contains("states") || !l["states"].is_array()) {
            error = "a layer of '" + name + "' has no \"states\"";
            return nullptr;
        }
        // The layer is not in the list yet, so the size is its own position: an unnamed first
        // layer is called "Layer 0".
        layer.name = l.value("name", std::string("Layer ") + std::to_string(c->layers.size()));
        for (const auto& s : l["states"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                error = "a state of layer '" + layer.name + "' has no name";
                return nullptr;
            }
            AnimatorStateDef st;
            st.name = s["name"].get<std::string>();
            const json length = s.value("length", json(0.0));
            const json spd = s.value("speed", json(1.0));
            if (!length.is_number() || length.get<float>() < 0 || !spd.is_number()) {
                error = "state '" + st.name + "' has a bad length or speed";
                return nullptr;
            }
            st.length = length.get<float>();
            st.speed = spd.get<float>();
            st.loop = s.value("loop", false);
            st.next = s.value("next", std::string());
            if (s.contains("blend") && !ReadBlend(s["blend"], *c, st, error)) return nullptr;
            layer.states.push_back(std::move(st));
        }
        if (layer.states.empty()) {
            error = "layer '" + layer.name + "' has no states";
            return nullptr;
        }
        // Without "default" the layer starts in its first state; the check above guarantees there
        // is one.
        layer.defaultState = l.value("default", layer.states.front().name);
        if (!layer.Find(layer.defaultState)) {
            error = "layer '" + layer.name + "' starts in unknown state '" + layer.defaultState + "'";
            return nullptr;
        }
        // Checked only after all states are read, so "next" may name a state that stands later in
        // the document.
        for (const auto& s : layer.states)
            if (!s.next.empty() && !layer.Find(s.next)) {
                error = "state '" + s.name + "' goes on to unknown state '" + s.next + "'";
                return nullptr;
            }
        if (l.contains("transitions")) {
            if (!l["transitions"].is_array()) {
                error = "\"transitions\" of layer '" + layer.name + "' must be a list";
                return nullptr;
            }
            for (const auto& t : l["transitions"]) {
                AnimatorTransitionDef tr;
                if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                    error = "a transition of layer '" + layer.name + "' has no \"to\"";
                    return nullptr;
                }
                tr.to = t["to"].get<std::string>();
                tr.from = t.value("from", std::string("Any"));
                // "Any" is let through before the lookup, so as a source it always means the
                // wildcard, even if a state has that name.
                if (!layer.Find(tr.to) || (tr.from != "Any" && !layer.Find(tr.from))) {
                    error = "transition " + tr.from + " -> " + tr.to + " names an unknown state";
                    return nullptr;
                }
                if (!ReadCondition(t, tr, error)) return nullptr;
                layer.transitions.push_back(std::move(tr));
            }
        }
        c->layers.push_back(std::move(layer));
    }
    // Comes last, when the layers are in their final place and the state lists no longer change,
    // so the indices stay right.
    Resolve(*c);
    return c;
}

// Only successes are cached; after a failure the next call reads the document again. `error` may
// be null, and it is written only on failure.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name, std::string* error) {
    if (auto it = S().cache.find(name); it != S().cache.end()) return it->second;
    std::string err;
    auto doc = SceneManager::ReadDocument("resources/Animators/" + name, &err);
    std::shared_ptr<const AnimatorController> c;
    if (doc) c = FromJson(*doc, name, err);
    if (!c) {
        if (error) *error = err;
        return nullptr;
    }
    S().cache[name] = c;
    return c;
}

// ---- animator -----------------------------------------------------------------------------------

Animator::~Animator() { OnDisable(); }

void Animator::Describe(FieldSet<Animator>& f) {
    f.Field("controller", &Animator::controller)
        .Field("controllerDocument", &Animator::controllerDocument)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::Awake() { EnsureController(); }

// `liveIndex_` serves as a mark, not as a position: 1 while the animator is listed, -1 while it is
// not. Without the test a second call would list it twice and step it twice a frame.
void Animator::OnEnable() {
    EnsureController();
    if (liveIndex_ < 0) {
        liveIndex_ = 1;
        S().live.push_back(this);
    }
}

void Animator::OnDisable() {
    // Makes a repeated call harmless, such as the destructor's after a normal disable.
    if (liveIndex_ < 0) return;
    liveIndex_ = -1;
    auto& l = S().live;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Does the first setup once, whichever call comes first. The setters, Play and Step call it too,
// so a parameter set before Awake lands in the controller's slots and is not wiped by a later
// setup. An explicit SetController or SetControllerDocument also marks it done, so the fields do
// not replace that choice.
void Animator::EnsureController() {
    if (controllerTried_) return;
    controllerTried_ = true;
    if (!controllerDocument.is_null()) SetControllerDocument(controllerDocument);
    else if (!controller.empty()) SetController(controller);
    else ResetLayers();
}

// An empty name takes the controller away and counts as success. After a failed load the previous
// controller is gone too, and the animator runs on as one without a controller.
bool Animator::SetController(const std::string& name) {
    controllerTried_ = true;
    controller = name;
    std::string error;
    controller_ = name.empty() ? nullptr : AnimatorController::Load(name, &error);
    if (!name.empty() && !controller_)
        Log::Error("Animator on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                   "': controller '" + name + "' not loaded: " + error);
    // Must follow each change of `controller_`: the layers hold pointers into the old controller,
    // which may just have been freed.
    ResetLayers();
    return controller_ != nullptr || name.empty();
}

bool Animator::SetControllerDocument(const nlohmann::json& doc) {
    controllerTried_ = true;
    std::string error;
    // The name only labels the controller and its error messages; nothing is looked up or cached
    // under it.
    controller_ = AnimatorController::FromJson(doc, controller.empty() ? "inline" : controller, error);
    if (!controller_)
        Log::Error("Animator on '" + (GetGameObject() ? GetGameObject()->Name() : std::string("?")) +
                   "': controller document refused: " + error);
    ResetLayers();
    return controller_ != nullptr;
}

// Starts over: parameter values and current states are lost, but the history stays. With no
// controller one bare layer remains, so that Play has a layer 0 to use.
void Animator::ResetLayers() {
    layers_.clear();
    params_.clear();
    if (!controller_) {
        layers_.resize(1);
        return;
    }
    params_ = controller_->slots;
    // A declared bool may start as true; Step corrects the flag if none does.
    flagsMaybeSet_ = true;
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i)
        Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0, AnimatorRecord::Kind::Enter);
}

// Records about parameters carry layer -1. Once the limit of 256 is reached, each new record
// pushes out the oldest.
void Animator::Record(AnimatorRecord::Kind kind, const std::string& name, std::string value, int layer) {
    history_.push_back(AnimatorRecord{kind, name, std::move(value), layer, Time::FrameCount()});
    while (history_.size() > kHistoryLimit) history_.pop_front();
}

// Switches a layer to a state. The caller makes sure that `layer` is in range. A Play leaves two
// records, Play and then Enter, so a reader of Enter records sees the states entered by either
// way.
void Animator::Enter(int layer, const std::string& state, float time, AnimatorRecord::Kind kind) {
    LayerState& ls = layers_[layer];
    // Copied before the overwrite, for the Enter record.
    const std::string previous = ls.state;
    ls.state = state;
    // Without a controller the index is -1 and `def` stays null, which the time queries treat as a
    // state that is already over.
    ls.index = controller_ ? controller_->layers[layer].IndexOf(state) : -1;
    ls.def = ls.index < 0 ? nullptr : &controller_->layers[layer].states[static_cast<size_t>(ls.index)];
    ls.time = std::max(0.0f, time);
    if (kind == AnimatorRecord::Kind::Play) Record(AnimatorRecord::Kind::Play, state, "", layer);
    Record(AnimatorRecord::Kind::Enter, state, previous, layer);
}

// Finds or appends the parameter and returns it for writing. The reference holds only until the
// next append, which may move the list. `type` counts only on the first write; a declared
// parameter keeps its own type.
Param& Animator::ParamFor(const std::string& name, ParamType type) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return ParamAt(i, type);
    // Appended at the end, so the slot numbers stored in the controller's conditions stay true.
    params_.push_back({name, Param{}, false});
    return ParamAt(params_.size() - 1, type);
}

Param& Animator::ParamAt(size_t slot, ParamType type) {
    AnimatorController::Slot& s = params_[slot];
    // The first write gives an absent parameter its type.
    if (!s.present) {
        s.present = true;
        s.value = Param{};
        s.value.type = type;
    }
    return s.value;
}

// An undeclared name that only a condition mentions gives null until it is first set, just like an
// unknown name.
const Param* Animator::FindParam(const std::string& name) const {
    for (const auto& s : params_)
        if (s.name == name) return s.present ? &s.value : nullptr;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    EnsureController();
    ParamFor(name, ParamType::Trigger).b = true;
    // Without this Step would pass over the transitions that wait for a trigger.
    flagsMaybeSet_ = true;
    Record(AnimatorRecord::Kind::Trigger, name, "", -1);
}
void Animator::ResetTrigger(const std::string& name) {
    EnsureController();
    // The flag needs no update here: Step counts again, and until then a stale true costs only
    // time.
    ParamFor(name, ParamType::Trigger).b = false;
    Record(AnimatorRecord::Kind::ResetTrigger, name, "", -1);
}
// The type is tested as well, because a true bool uses the same field and would otherwise pass for
// a pending trigger.
bool Animator::IsTriggerSet(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->type == ParamType::Trigger && p->b;
}
void Animator::SetBool(const std::string& name, bool value) {
    EnsureController();
    ParamFor(name, ParamType::Bool).b = value;
    if (value) flagsMaybeSet_ = true;
    Record(AnimatorRecord::Kind::Bool, name, value ? "true" : "false", -1);
}
// Does not look at the type, so a pending trigger also reads as true.
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name);
    return p && p->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    EnsureController();
    Param& p = ParamFor(name, ParamType::Float);
    // Per-frame writes of an unchanged value would only push real records out of the history.
    const bool changed = p.f != value;
    p.f = value;
    if (changed) Record(AnimatorRecord::Kind::Float, name, Text(value), -1);
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    EnsureController();
    Param& p = ParamFor(name, ParamType::Int);
    const bool changed = p.i != value;
    p.i = value;
    if (changed) Record(AnimatorRecord::Kind::Int, name, std::to_string(value), -1);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name);
    return p ? p->i : 0;
}

// Records the state at once, outside the frame's step, and does not look at transitions or their
// conditions.
bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureController();
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    if (!controller_) {
        // Only layer 0 exists here; -1 is taken as 0.
        if (layer > 0) {
            Log::Warn("Animator::Play: no controller, so no layer " + std::to_string(layer));
            return false;
        }
        Enter(0, state, 0, AnimatorRecord::Kind::Play);
        return true;
    }
    int target = -1;
    if (layer < 0) {
        // Document order decides: the loop ends at the first layer that has the state.
        for (size_t i = 0; i < controller_->layers.size() && target < 0; ++i)
            if (controller_->layers[i].Find(state)) target = static_cast<int>(i);
    } else if (layer < LayerCount() && controller_->layers[layer].Find(state)) {
        target = layer;
    }
    if (target < 0) {
        Log::Warn("Animator::Play: controller '" + controller_->name + "' has no state '" + state + "'");
        return false;
    }
    const AnimatorStateDef* def = controller_->layers[target].Find(state);
    // Turns the fraction into seconds: 0.5 in a state 0.8 long starts at 0.4. A negative start is
    // raised to 0 by Enter.
    Enter(target, state, normalizedTime * def->length, AnimatorRecord::Kind::Play);
    return true;
}

// Zero until the controller has been looked for, then at least one.
int Animator::LayerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(const std::string& layerName) const {
    // Layer 0 has no name without a controller, so no name finds it.
    if (!controller_) return -1;
    for (size_t i = 0; i < controller_->layers.size(); ++i)
        if (controller_->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// The reference is to the layer's live text, so it shows the next state after a change and must
// not be kept across a controller change.
const std::string& Animator::CurrentStateName(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[layer].state : kEmpty;
}
const std::string& Animator::CurrentMotionName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return kEmpty;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (!ls.def || ls.def->motions.empty()) return ls.state;
    // Read at the time of the call, so the answer can change while the state lasts if the floats
    // are set again.
    const float x = GetFloat(ls.def->blendX), y = GetFloat(ls.def->blendY);
    const AnimatorBlendMotion* nearest = nullptr;
    float best = 0;
    for (const AnimatorBlendMotion& m : ls.def->motions) {
        // Squared distance is enough to compare. With the floats at (-60, 1), a motion at (-90, 1)
        // gives 900 and one at (0, 1) gives 3600, so the first wins. On a tie the earlier one
        // stays, since only a smaller distance replaces it.
        const float d = (m.x - x) * (m.x - x) + (m.y - y) * (m.y - y);
        if (!nearest || d < best) nearest = &m, best = d;
    }
    return nearest->name;
}
bool Animator::IsInState(const std::string& state, int layer) const {
    // An empty name never matches, though a layer that has entered nothing holds an empty one.
    return layer >= 0 && layer < LayerCount() && layers_[layer].state == state && !state.empty();
}
float Animator::CurrentStateLength(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !layers_[layer].def) return 0.0f;
    return layers_[layer].def->length;
}
bool Animator::CurrentStateLoops(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].def && layers_[layer].def->loop;
}
float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const LayerState& ls = layers_[layer];
    // Guards the division below. A state without length counts as over as soon as it is entered,
    // but a layer that has entered nothing gives 0.
    if (!ls.def || ls.def->length <= 0) return ls.state.empty() ? 0.0f : 1.0f;
    return ls.time / ls.def->length;
}
bool Animator::IsCurrentStateFinished(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].state.empty()) return false;
    // The small margin absorbs the rounding of many added frame times. Without a controller a
    // played state does not loop and has time 1, so it is finished at once.
    return !CurrentStateLoops(layer) && NormalizedTime(layer) >= 1.0f - 1e-6f;
}

std::vector<std::string> Animator::StatesEntered() const {
    std::vector<std::string> out;
    // Reads the history, so it goes back only as far as the records kept since the last clearing.
    for (const auto& r : history_)
        if (r.kind == AnimatorRecord::Kind::Enter) out.push_back(r.name);
    return out;
}

// An empty list of conditions holds, which is the case of a transition with only an exit time;
// Step tests that time itself.
bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (const auto& c : t.conditions) {
        // Most frames no trigger is pending: no name lookups then.
        if (c.kind == AnimatorCondition::Kind::Trigger && !flagsMaybeSet_) return false;
        // An absent parameter reads as zero, as the default Param does.
        const Param* p = &params_[static_cast<size_t>(c.slot)].value;
        switch (c.kind) {
            case AnimatorCondition::Kind::Trigger:
                if (!p || !p->b) return false;
                break;
            case AnimatorCondition::Kind::Bool:
                // With "value": false a bool that was never set satisfies the condition.
                if ((p && p->b) != c.boolValue) return false;
                break;
            case AnimatorCondition::Kind::FloatGreater:
                if (!((p ? p->f : 0.0f) > c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::FloatLess:
                if (!((p ? p->f : 0.0f) < c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::IntEquals:
                if ((p ? p->i : 0) != static_cast<int>(c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::IntGreater:
                if (!((p ? p->i : 0) > c.threshold)) return false;
                break;
            case AnimatorCondition::Kind::IntLess:
                if (!((p ? p->i : 0) < c.threshold)) return false;
                break;
        }
    }
    return true;
}

void Animator::Step(float dt) {
    EnsureController();
    // Counted once, before the layers. Setters raise the flag but do not lower it, so this is
    // where it falls back to false.
    if (flagsMaybeSet_)
        flagsMaybeSet_ = std::any_of(params_.begin(), params_.end(), [](const auto& s) { return s.value.b; });
    // A zero, negative or non-finite time stops the clock but not the transitions, so a trigger
    // still works while time stands still.
    const float step = std::isfinite(dt) && dt > 0 ? dt * speed : 0.0f;
    for (int li = 0; li < LayerCount(); ++li) {
        LayerState& ls = layers_[li];
        // Both speeds multiply: a step of 0.02 s at animator speed 2 in a state of speed 0.5 adds
        // 0.02 s. The time of a loop is not wrapped, so it goes on growing past the length.
        ls.time += step * (ls.def ? ls.def->speed : 1.0f);
        if (!controller_) continue;
        const AnimatorLayerDef& layer = controller_->layers[li];
        const AnimatorTransitionDef* take = nullptr;
        const bool anyCanGo = flagsMaybeSet_ || !layer.everyTransitionNeedsTrigger;
        // The first pass tries only transitions from "Any", the second only those of the current
        // state, and the second is skipped once the first has found one.
        for (int pass = 0; pass < 2 && !take && anyCanGo; ++pass)
            for (const auto& t : layer.transitions) {
                const bool fromAny = t.fromIndex < 0;
                if (pass == 0 ? !fromAny : (fromAny || t.fromIndex != ls.index)) continue;
                // Most frames no trigger is pending.
                if (t.needsTrigger && !flagsMaybeSet_) continue;
                // Time is counted in lengths of the current state, also for "Any". An exit time of
                // 3 in a looping state 1 s long lets go after three rounds.
                if (t.exitTime && NormalizedTime(li) < *t.exitTime) continue;
                if (!ConditionsHold(t)) continue;
                // A state re-enters itself from "Any" only when a trigger asks for it.
                if (fromAny && t.toIndex == ls.index && !t.needsTrigger) continue;
                take = &t;
                break;
            }
        if (take) {
            // Cleared before the next layer is looked at, so when two layers wait for the same
            // trigger, only the lower-numbered one that can go takes it in this step.
            for (const auto& c : take->conditions)
                if (c.kind == AnimatorCondition::Kind::Trigger) ParamAt(static_cast<size_t>(c.slot), ParamType::Trigger).b = false;
            // Starts at 0; time that ran past the exit point is not carried over.
            Enter(li, take->to, 0, AnimatorRecord::Kind::Enter);
        } else if (ls.def && !ls.def->loop && !ls.def->next.empty() && NormalizedTime(li) >= 1.0f) {
            // Reached only when no transition was taken, so a transition wins over "next" in the
            // same step. With length 0.8 and "next": "Idle", the change comes in the first step
            // that brings the time to 0.8 or more.
            Enter(li, ls.def->next, 0, AnimatorRecord::Kind::Enter);
        }
    }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Animator)
