#pragma once
// Animation state machines: an Animator plays the states of a controller document, moves between them
// on triggers, bools, floats and ints or when a state ends, and records what it was told and what it
// played, so "is the death animation over" has a deterministic answer.
//
// A controller is data/resources/Animators/<name>.json (or a document given inline):
//   {"parameters": {"GetHitX": 0.0, "moving": false, "count": 0, "Walk": "trigger"},
//    "layers": [{"name": "Base Layer", "default": "Idle",
//      "states": [{"name": "Idle", "length": 1.0, "loop": true},
//                 {"name": "GetHit", "length": 0.8, "next": "Idle"},   // "next": taken when it ends
//                 {"name": "Death", "length": 1.5,                   // "blend": the motion nearest to
//                  "blend": {"x": "GetHitX", "y": "GetHitY",          // the two floats plays
//                            "motions": [{"name": "Death_Left", "at": [-90, 1]}, ...]}}],
//      "transitions": [{"from": "Any", "to": "Walk", "trigger": "Walk"},
//                      {"from": "Walk", "to": "Idle", "bool": "moving", "value": false},
//                      {"from": "Idle", "to": "Run", "float": "speed", "greater": 0.5},
//                      {"from": "Run", "to": "Idle", "int": "count", "equals": 0},
//                      {"from": "Idle", "to": "Fidget", "exitTime": 3}]}]}
// Transitions from "Any" are tried before those of the current state, in document order; the first whose
// conditions all hold is taken, one per layer per step, consuming its trigger. A trigger no transition
// takes stays set until one does or it is reset. Play enters a state at once; transitions are evaluated
// once per frame after the components' Update.
// Without a controller every Play is accepted on layer 0 as a state of length 0 (ended at once).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

struct AnimatorBlendMotion {
    std::string name;
    float x = 0, y = 0;
};

struct AnimatorStateDef {
    std::string name;
    float length = 0;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::string next;  // entered when a non-looping state ends; "" stays
    // A blend over two float parameters; empty `motions`: the state is its own motion.
    std::string blendX, blendY;
    std::vector<AnimatorBlendMotion> motions;
};

struct AnimatorCondition {
    enum class Kind { Trigger, Bool, FloatGreater, FloatLess, IntEquals, IntGreater, IntLess } kind = Kind::Trigger;
    std::string parameter;
    float threshold = 0;
    bool boolValue = true;
    int slot = -1;  // `parameter` in the controller's slots, resolved when the controller is read
};

struct AnimatorTransitionDef {
    std::string from;  // a state name or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalized time of `from` after which the transition may go
    // Resolved when the controller is read, so a step compares no names: `from` (-1 for "Any") and
    // `to` in the layer's states, and whether a condition is a trigger.
    int fromIndex = -1;
    int toIndex = -1;
    bool needsTrigger = false;
};

struct AnimatorLayerDef {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    bool everyTransitionNeedsTrigger = true;  // then, with no trigger pending, none can be taken
    const AnimatorStateDef* Find(const std::string& state) const;
    // The index of `state` in `states` (the first of that name), or -1.
    int IndexOf(const std::string& state) const;
};

class AnimatorController {
public:
    enum class ParamType { Float, Int, Bool, Trigger };
    struct Param {
        ParamType type = ParamType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    // A parameter an animator starts with: the declared ones in name order, then the names conditions
    // read that are not declared (absent until set, which reads as a zero value).
    struct Slot {
        std::string name;
        Param value;
        bool present = false;
    };

    std::string name;
    std::vector<AnimatorLayerDef> layers;
    std::vector<Slot> slots;

    // nullptr with `error` set for a malformed document.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc, const std::string& name,
                                                              std::string& error);
    // "Animators/<name>" from the documents (bundles, then the data folder); cached per name.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name, std::string* error = nullptr);
};

struct AnimatorRecord {
    enum class Kind { Play, Enter, Trigger, ResetTrigger, Bool, Float, Int };
    Kind kind = Kind::Play;
    std::string name;  // the state or parameter
    std::string value;  // the parameter's new value as text; for Enter the state left
    int layer = 0;
    int64_t frame = 0;
};

class Animator : public Component {
public:
    ~Animator() override;
    static void Describe(FieldSet<Animator>& f);

    // The controller by name ("" for none); `controllerDocument`, when set, is used instead of the file.
    std::string controller;
    nlohmann::json controllerDocument;
    float speed = 1.0f;
    bool applyRootMotion = false;
    bool unscaledTime = false;  // run on the unscaled clock

    // Loads `controller` (or `controllerDocument`) now; false (logged) when it cannot be read.
    bool SetController(const std::string& name);
    bool SetControllerDocument(const nlohmann::json& doc);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Enters `state` from `normalizedTime` on `layer` (-1: the first layer that has it); false (logged)
    // when no layer has it.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);

    int LayerCount() const;
    // -1 for an unknown layer name.
    int GetLayerIndex(const std::string& layerName) const;
    const std::string& CurrentStateName(int layer = 0) const;
    // The motion the current state plays: for a blend the one nearest to its floats as they are now,
    // else the state's own name.
    const std::string& CurrentMotionName(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const;
    float CurrentStateLength(int layer = 0) const;
    bool CurrentStateLoops(int layer = 0) const;
    // Time in the state over its length (beyond 1 for loops that went round; 1 for a zero length).
    float NormalizedTime(int layer = 0) const;
    // A non-looping state that has run its length.
    bool IsCurrentStateFinished(int layer = 0) const;

    // What this animator was told and played, oldest first (the latest kHistoryLimit records).
    static constexpr size_t kHistoryLimit = 256;
    const std::deque<AnimatorRecord>& History() const { return history_; }
    // The names of the states entered (by Play or a transition) in order, on every layer.
    std::vector<std::string> StatesEntered() const;
    void ClearHistory() { history_.clear(); }

    // One step of `dt` seconds of its clock: time advances, then transitions. The engine calls it each frame.
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        std::string state;
        const AnimatorStateDef* def = nullptr;
        int index = -1;  // `def` in the layer's states
        float time = 0;
    };
    void EnsureController();
    void ResetLayers();
    void Enter(int layer, const std::string& state, float time, AnimatorRecord::Kind kind);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    void Record(AnimatorRecord::Kind kind, const std::string& name, std::string value, int layer);
    AnimatorController::Param& ParamFor(const std::string& name, AnimatorController::ParamType type);
    AnimatorController::Param& ParamAt(size_t slot, AnimatorController::ParamType type);
    const AnimatorController::Param* FindParam(const std::string& name) const;

    std::shared_ptr<const AnimatorController> controller_;
    bool controllerTried_ = false;
    std::vector<LayerState> layers_;
    // The controller's slots first, so a condition reads its parameter by index; names set that the
    // controller does not know follow.
    std::vector<AnimatorController::Slot> params_;
    // False only when no trigger or bool is set, so transitions that need one can be passed by quickly.
    bool flagsMaybeSet_ = true;
    std::deque<AnimatorRecord> history_;
    int liveIndex_ = -1;
};

}  // namespace engine
