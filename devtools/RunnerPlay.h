#pragma once
// Script steps with which the runner plays a stage as a player would: it reads where things are, but
// acts only through touches.
//
//   {"aim": "Actors/Target_Boss/Head", "fire": true}     turn the view onto the object by drags; with
//                                                        "fire", tap the fire button in the frame the shot
//                                                        would land on it
//   {"aim": "Actors/Target_Boss/Head", "offset": [0, 2], "fire": true}
//                                                        the same, aimed that many degrees (yaw, pitch) off
//   {"progress": "before"}                               one "progress" line: coins, level, exp, stage
//
// A moving target is led as a player leads it: the view is turned to just ahead of it, and the tap comes as
// it walks into the mark. A shotgun's volley also waits while a bystander walks in the core of its spread.
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/Object.h"  // engine::Ref

class Player;
namespace engine {
class GameObject;
}

class RunnerAim {
public:
    RunnerAim() = default;
    // Aims at `held` whatever the step names (a copy of a pool's template, where the name fits them all);
    // the name is for the lines only.
    explicit RunnerAim(engine::GameObject* held);

    // One frame of an aim step; true once it is over. A name the stage has no object for (nor a wave to
    // spawn one) sets `error` at once; a hidden object, a missing rig or fire button, after the time-out
    // ("timeout", 30 s).
    bool Step(const nlohmann::json& step, double elapsed, std::string& error);

private:
    enum class Phase { Look, Drag, Settle, Fired };
    void Reset();

    Phase phase_ = Phase::Look;
    bool active_ = false;
    // Pixels of drag per degree of turn, learnt from each drag's effect on the view.
    glm::vec2 gain_{8.0f, 8.0f};
    bool learnt_[2] = {false, false};
    glm::vec2 dragPixels_{0.0f};
    glm::vec2 errorBeforeDrag_{0.0f};
    glm::vec2 lastError_{0.0f};
    bool haveLast_ = false;
    int frame_ = 0;
    int settle_ = 0;
    bool judged_ = false;  // the name was checked against the stage
    engine::Ref<engine::GameObject> held_;
    bool holding_ = false;
};

// Whether a shot from the rig at `part` would meet it (or another part of its actor) first; else `blocker`
// names the path of what stands in the way (a building), empty when the line meets nothing at all.
bool RunnerInSight(const Player& rig, engine::GameObject* part, std::string* blocker = nullptr);

// "30 s", "0.5 s": a wait as a reader would write it, for the steps' time-out messages.
std::string RunnerSeconds(double seconds);

// Emits the "progress" event with what the lobby's top bar shows; false with a message when the
// progress store is not up.
bool RunnerReportProgress(const nlohmann::json& step, std::string& error);
