#pragma once
// What a player would notice, as one readable line each and, when an events file is open, as JSON Lines
// {frame, time, event, ...fields}. Any code may emit; tests read the events back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class EventLog {
public:
    struct Entry {
        int64_t frame = 0;
        double time = 0;
        std::string event;
        nlohmann::json fields;
        std::string line;
    };

    // Emits one event. `fields` must be a JSON object (or null); `line` is what the player would read.
    static void Emit(const std::string& event, nlohmann::json fields, const std::string& line);

    // Where the frame number and simulated time of each entry come from (the engine sets this).
    static void SetClock(std::function<int64_t()> frame, std::function<double()> time);

    // Readable lines go to stdout when on (the runner turns this on; tests keep it off).
    static void SetPrintLines(bool on);
    // Opens (truncates) the JSON Lines file; returns false with a message in `error` when it cannot.
    static bool OpenFile(const std::string& path, std::string* error = nullptr);
    static void CloseFile();

    // Entries kept in memory since the last Clear (for tests and the runner's checks).
    static const std::vector<Entry>& Entries();
    static std::vector<Entry> Find(const std::string& event);
    static void Clear();
    // Keeping entries in memory can be turned off for long runs.
    static void SetKeepEntries(bool on);
};

}  // namespace engine
