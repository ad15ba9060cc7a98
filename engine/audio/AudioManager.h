#pragma once
// Headless audio manager: sounds and categories addressed by name, one ambience track, category
// volumes and per-sound pitch. Nothing is heard; every play is recorded so tests and the runner can
// read back what a player would hear.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// One configured sound: its category and how long one play lasts.
struct AudioItem {
    std::string name;
    std::string category;  // the item's own name when not configured
    double length = 1.0;   // seconds of unscaled time
    bool loop = false;
    float volume = 1.0f;
};

// One playing (or finished) instance of a sound.
class AudioObject {
public:
    const std::string& Name() const { return name_; }
    const std::string& Category() const { return category_; }
    float Volume() const { return volume_; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool IsPlaying() const;
    void Stop() { stopped_ = true; }

private:
    friend class AudioManager;
    std::string name_;
    std::string category_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    double start_ = 0;
    double end_ = 0;
    bool loop_ = false;
    bool stopped_ = false;
};

class AudioManager {
public:
    // What was asked of the manager, in order (plays, ambience starts, stops).
    struct Record {
        std::string action;  // "play", "ambience", "stop"
        std::string name;
        float volume = 1.0f;
        std::shared_ptr<AudioObject> object;  // the instance started, for plays and ambience
        int64_t frame = 0;
    };

    // {"categories": {"name": volume}, "items": [{"name", "category", "length", "loop", "volume"}]}.
    // Returns false with a message on a malformed document; what was read before stays.
    bool LoadConfig(const nlohmann::json& config, std::string* error = nullptr);
    bool LoadConfigFile(const std::string& path, std::string* error = nullptr);
    bool HasItem(const std::string& name) const { return items_.count(name) > 0; }

    // Starts a sound; an unknown name plays nothing (logged) and gives null.
    std::shared_ptr<AudioObject> Play(const std::string& name);
    void Stop(const std::string& name);
    void StopAll();
    bool IsPlaying(const std::string& name) const;
    std::vector<std::shared_ptr<AudioObject>> GetPlayingAudioObjects(const std::string& name) const;
    // `fn` with each of them in turn, oldest first, with no list made (a sound started on every shot).
    template <class Fn>
    void ForEachPlaying(const std::string& name, Fn&& fn) const {
        for (const auto& o : playing_)
            if (o->Name() == name && o->IsPlaying()) fn(o);
    }

    // Category volume (1 until set); a play takes the volume of its category at that moment.
    void SetCategoryVolume(const std::string& category, float volume);
    float GetCategoryVolume(const std::string& category) const;

    // The ambience track: one sound at a time, heard only while the track is enabled.
    std::shared_ptr<AudioObject> PlayAmbienceSound(const std::string& name, float volume = 1.0f, float delay = 0,
                                                   float startTime = 0);
    void EnableAmbienceTrack(bool on) { ambienceEnabled_ = on; }
    bool IsAmbienceTrackEnabled() const { return ambienceEnabled_; }
    std::shared_ptr<AudioObject> CurrentAmbienceSound() const { return ambience_; }

    const std::vector<Record>& History() const { return history_; }
    // Names of the sounds started by Play, in order.
    std::vector<std::string> PlayedNames() const;
    void ClearHistory() { history_.clear(); }

private:
    const AudioItem* Item(const std::string& name) const;
    std::shared_ptr<AudioObject> Start(const AudioItem& item, float volume, const char* action);

    std::map<std::string, AudioItem> items_;
    std::map<std::string, float> categoryVolume_;
    std::vector<std::shared_ptr<AudioObject>> playing_;
    std::shared_ptr<AudioObject> ambience_;
    bool ambienceEnabled_ = true;
    std::vector<Record> history_;
};

}  // namespace engine
