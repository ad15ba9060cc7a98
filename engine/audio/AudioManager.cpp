/*
 * Keeps a table of sounds read from JSON and starts instances of them whose end is worked out from
 * the unscaled clock, so no update call is needed. Play and PlayAmbienceSound both look the name
 * up and go through Start, which sets the volume and writes the history record. Instances from
 * Play gather in playing_, which the queries and stops by name search, while the ambience sound is
 * held apart in ambience_. Configuration has to be loaded first, since an unknown name starts
 * nothing.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

// A sound of length 2 started at 10 plays while the clock is below 12 and is over at 12 exactly; a
// looping one ends only through Stop.
bool AudioObject::IsPlaying() const {
    if (stopped_) return false;
    return loop_ || Time::UnscaledTime() < end_;
}

bool AudioManager::LoadConfig(const nlohmann::json& config, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        Log::Warn("AudioManager: " + message);
        return false;
    };
    if (!config.is_object()) return fail("sound configuration is not a JSON object");
    if (auto it = config.find("categories"); it != config.end()) {
        if (!it->is_object()) return fail("\"categories\" is not an object");
        for (const auto& [name, volume] : it->items()) {
            if (!volume.is_number()) return fail("category \"" + name + "\" has no numeric volume");
            categoryVolume_[name] = volume.get<float>();
        }
    }
    if (auto it = config.find("items"); it != config.end()) {
        if (!it->is_array()) return fail("\"items\" is not an array");
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
                return fail("a sound item has no name");
            AudioItem item;
            item.name = entry["name"].get<std::string>();
            item.category = entry.value("category", item.name);
            item.length = entry.value("length", 1.0);
            item.loop = entry.value("loop", false);
            item.volume = entry.value("volume", 1.0f);
            // Without a positive length, a sound that does not loop would be over the moment it
            // starts.
            if (item.length <= 0) item.length = 0.01;
            // A later item of the same name replaces the earlier one.
            items_[item.name] = item;
        }
    }
    return true;
}

bool AudioManager::LoadConfigFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot open " + path;
        Log::Warn("AudioManager: cannot open " + path);
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = path + " is not valid JSON";
        Log::Warn("AudioManager: " + path + " is not valid JSON");
        return false;
    }
    return LoadConfig(doc, error);
}

const AudioItem* AudioManager::Item(const std::string& name) const {
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : &it->second;
}

std::shared_ptr<AudioObject> AudioManager::Start(const AudioItem& item, float volume, const char* action) {
    auto obj = std::make_shared<AudioObject>();
    obj->name_ = item.name;
    obj->category_ = item.category;
    // Worked out once per start: 0.5 asked for, 0.8 on the item and 0.5 on the category give 0.2,
    // and a later SetCategoryVolume does not change it.
    obj->volume_ = volume * item.volume * GetCategoryVolume(item.category);
    obj->start_ = Time::UnscaledTime();
    obj->end_ = obj->start_ + item.length;
    obj->loop_ = item.loop;
    history_.push_back(Record{action, item.name, obj->volume_, obj, Time::FrameCount()});
    return obj;
}

std::shared_ptr<AudioObject> AudioManager::Play(const std::string& name) {
    const AudioItem* item = Item(name);
    if (!item) {
        Log::Warn("AudioManager: no sound named \"" + name + "\"");
        return nullptr;
    }
    // Forget finished instances so the list stays small over a long run.
    std::erase_if(playing_, [](const auto& o) { return !o->IsPlaying(); });
    auto obj = Start(*item, 1.0f, "play");
    playing_.push_back(obj);
    return obj;
}

void AudioManager::Stop(const std::string& name) {
    bool any = false;
    // Finished instances stay listed until the next Play prunes them; they are skipped here, so a
    // stop that ends nothing leaves no record.
    for (auto& o : playing_)
        if (o->Name() == name && o->IsPlaying()) {
            o->Stop();
            any = true;
        }
    if (any) history_.push_back(Record{"stop", name, 0, nullptr, Time::FrameCount()});
}

// Unlike Stop by name this writes no record, and the ambience sound, not being in playing_, goes
// on.
void AudioManager::StopAll() {
    for (auto& o : playing_) o->Stop();
    playing_.clear();
}

bool AudioManager::IsPlaying(const std::string& name) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const auto& o) { return o->Name() == name && o->IsPlaying(); });
}

std::vector<std::shared_ptr<AudioObject>> AudioManager::GetPlayingAudioObjects(const std::string& name) const {
    std::vector<std::shared_ptr<AudioObject>> out;
    ForEachPlaying(name, [&](const std::shared_ptr<AudioObject>& o) { out.push_back(o); });
    return out;
}

void AudioManager::SetCategoryVolume(const std::string& category, float volume) {
    categoryVolume_[category] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioManager::GetCategoryVolume(const std::string& category) const {
    auto it = categoryVolume_.find(category);
    return it == categoryVolume_.end() ? 1.0f : it->second;
}

std::shared_ptr<AudioObject> AudioManager::PlayAmbienceSound(const std::string& name, float volume, float delay,
                                                             float startTime) {
    (void)delay;
    (void)startTime;
    const AudioItem* item = Item(name);
    if (!item) {
        Log::Warn("AudioManager: no ambience named \"" + name + "\"");
        return nullptr;
    }
    // Reached only once the new name has been found, so an unknown one leaves the current ambience
    // running.
    if (ambience_) ambience_->Stop();
    ambience_ = Start(*item, volume, "ambience");
    return ambience_;
}

std::vector<std::string> AudioManager::PlayedNames() const {
    std::vector<std::string> out;
    for (const auto& r : history_)
        if (r.action == "play") out.push_back(r.name);
    return out;
}

}  // namespace engine
