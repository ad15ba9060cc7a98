#pragma once
// Effects that play for a while: a particle system that can be played and stopped (with the systems
// below it), on the scaled or unscaled clock, and a trail that can be cleared. Nothing is drawn; what
// would show is kept so it can be checked.
#include <cstddef>
#include <cstdint>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class FieldSet;

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;
    static void Describe(FieldSet<ParticleSystem>& f);

    float duration = 5.0f;  // seconds of emission per play
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;

    // Starts from the beginning (emitting); with children, every system below this object as well.
    void Play(bool withChildren = true);
    // Ends emission; already emitted particles would fade on their own.
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return playing_; }
    // Seconds since the last Play.
    float Time() const { return time_; }
    // How often Play was called on it (directly or through a parent system).
    int PlayCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float scaledDt, float unscaledDt);

private:
    bool playing_ = false;
    float time_ = 0;
    int playCount_ = 0;
    bool enabled_ = false;  // between OnEnable and OnDisable
    bool listed_ = false;   // in the live list: enabled and playing
    size_t slot_ = 0;       // its place in the live list while listed
    void Relist();
};

class TrailRenderer : public Component {
public:
    static void Describe(FieldSet<TrailRenderer>& f);
    float time = 1.0f;  // seconds a point of the trail lasts
    // Drops the trail drawn so far.
    void Clear() { ++clearCount_; }
    int ClearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace engine
