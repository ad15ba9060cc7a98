#pragma once
// A script of what a player does, played one step at a time between frames: tap a named button (on a named
// screen, or by object path), press back, move a slider, wait, and expect a screen or scene to appear.
//
// {"needs": "first run",                                  // what it plays from; optional, checked at once:
//                                                         // "first run" (the lobby a first run left),
//                                                         // "first run only" (that lobby, not played on),
//                                                         // "new folder" (nothing played there yet), or
//                                                         // "any folder" (a stage loaded with --mission)
//  "steps": [
//   {"expect_scene": "03_StartMenu", "timeout": 20},
//   {"expect_screen": "UI_MainMenu", "timeout": 20},
//   {"tap": "Button_Play", "screen": "UI_MainMenu"},       // or {"tap": "Canvas/Start/Button_Start"}
//   {"slider": "Slider_Zoom", "screen": "UI_Mission", "value": 0.5},
//   {"drag": [120, -40], "frames": 15, "from": [640, 360]},   // pixels, lower-left origin
//   {"drag": [0, 150], "frames": 10, "on": "ControlUI/ZoomUI/Button_Slider"},  // starts on a control
//   {"back": true},
//   {"wait": 1.5}, {"wait_frames": 3},
//   {"quit": true}
//   any step: "optional": true passes it over when it times out (a screen a returning player skips);
//   "timeout": seconds a waiting step waits (default 30)
// ]}
//
// Load checks every step's kind and the types of its members, so a bad script is refused before the game
// starts ("script step N: ..."); a step never throws while it runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

// What a script may need of its data folder: the first run played there (the opening stages cleared), or that
// and nothing after it; nothing played there yet (no progress saved); or nothing in particular.
inline constexpr const char* kNeedsFirstRun = "first run";
inline constexpr const char* kNeedsFirstRunOnly = "first run only";  // the opening stages and nothing after them
inline constexpr const char* kNeedsNewFolder = "new folder";
inline constexpr const char* kNeedsAnyFolder = "any folder";

class Script {
public:
    // A custom step kind the runner adds (drags and the built-in run's aiming); returns true when finished.
    using StepHandler = std::function<bool(const nlohmann::json& step, double elapsed, std::string& error)>;

    // The type a step member must have.
    enum class Type { Text, Number, Count, Flag, Point, Any };
    struct Member {
        const char* name;
        Type type;
    };

    Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Parses a script document; false with a message on a malformed one.
    bool Load(const nlohmann::json& doc, std::string& error);
    // The same from a document's text (what a fuzzer feeds).
    bool LoadText(std::string_view text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // `key` is the step's own member (checked as `type`); `members` are the others it may carry. Add kinds
    // before Load, which refuses steps of unknown kinds.
    void AddStepKind(const std::string& key, Type type, std::vector<Member> members, StepHandler handler);
    // A kind whose members are not checked (the handler reads them itself).
    void AddStepKind(const std::string& key, StepHandler handler);
    // A kind this run does not play: Load refuses a step of it with `why` ("dev_action steps need --dev").
    void AddRefusedKind(const std::string& key, const std::string& why);

    // Runs before each frame; advances through every step that finishes at once.
    void Tick(double frameSeconds);
    bool Done() const { return next_ >= steps_.size() || failed_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    bool WantsQuit() const { return quit_; }
    // Ends the script as done once the running step returns (a run that has nothing left to do).
    void Finish() { finish_ = true; }
    // Puts steps right after the running one (a step that plans what a player does next); each is checked
    // as Load checks steps.
    bool InsertNext(const std::vector<nlohmann::json>& steps, std::string& error);
    size_t StepCount() const { return steps_.size(); }
    // kNeedsFirstRun, kNeedsFirstRunOnly, kNeedsNewFolder, kNeedsAnyFolder, or empty (not stated).
    const std::string& Needs() const { return needs_; }
    // "script step 7 (expect_scene)": the step that runs now, for messages.
    std::string CurrentStep() const;

private:
    struct Kind {
        std::string key;
        Type type;
        std::vector<Member> members;
        bool checked;  // members other than those listed are refused
        StepHandler run;
        std::string refused;  // why Load refuses the kind here; empty when it plays
    };
    void AddBuiltInKinds();
    const Kind* KindOf(const nlohmann::json& step) const;
    bool CheckStep(const nlohmann::json& step, std::string& error) const;
    bool RunStep(const nlohmann::json& step, double elapsed, std::string& error);
    bool Drag(const nlohmann::json& step, double elapsed, std::string& error);
    void Fail(const std::string& error);

    std::vector<nlohmann::json> steps_;
    std::vector<Kind> kinds_;
    size_t next_ = 0;
    double elapsed_ = 0;  // simulated seconds spent in the current step
    bool failed_ = false;
    bool quit_ = false;
    bool finish_ = false;
    int dragFrame_ = -1;  // the running drag's frame, -1 when none
    int dragFrames_ = 0;
    glm::vec2 dragFrom_{0.0f}, dragDelta_{0.0f};
    std::string error_;
    std::string needs_;
};
