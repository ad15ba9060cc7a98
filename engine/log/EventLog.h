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
        // Printed only with verbose lines on: `line` itself (a detail), or this in place of `line`.
        bool detail = false;
        std::string verboseLine;
    };

    // Emits one event. `fields` must be a JSON object (or null); `line` is what the player would read.
    static void Emit(const std::string& event, nlohmann::json fields, const std::string& line);
    // The same, printing `verboseLine` in place of `line` while verbose lines are on (a line that names
    // stage objects by name where the player's names a kind).
    static void Emit(const std::string& event, nlohmann::json fields, const std::string& line,
                     const std::string& verboseLine);
    // An event whose line only a maintainer reads (requests and replies, view angles, effect keys): the
    // event goes out as ever; its line is printed only while verbose lines are on.
    static void EmitDetail(const std::string& event, nlohmann::json fields, const std::string& line);
    // The same, for a value that slides over many frames (a zoom's ladder, a record rewritten as a screen
    // fills): the event goes out at once, but its line is printed only once the value under `key` settles,
    // when no other line came under that key for `settleSeconds`; the last one offered is printed, unless
    // it is the line last printed under that key.
    static void EmitSettled(const std::string& key, const std::string& event, nlohmann::json fields,
                            const std::string& line, double settleSeconds = 0.25, bool detail = false);
    // Prints the held lines that have settled (the engine calls it at the end of each frame); `all` prints
    // every held line, as when a run ends.
    static void PrintSettled(bool all = false);

    // While one is alive, events are written and kept but their lines are not printed, so a burst of
    // steps (units of energy caught up at once) can be read as the one line that sums it up.
    class QuietLines {
    public:
        QuietLines();
        ~QuietLines();
        QuietLines(const QuietLines&) = delete;
        QuietLines& operator=(const QuietLines&) = delete;
    };

    // Where the frame number and simulated time of each entry come from (the engine sets this).
    static void SetClock(std::function<int64_t()> frame, std::function<double()> time);

    // Readable lines go to stdout when on (the runner turns this on; tests keep it off).
    static void SetPrintLines(bool on);
    // Whether detail lines are printed too (the runner's --verbose); off by default.
    static void SetVerbose(bool on);
    static bool Verbose();
    // Opens (truncates) the JSON Lines file; returns false with a message in `error` when it cannot.
    static bool OpenFile(const std::string& path, std::string* error = nullptr);
    static void CloseFile();

    // Entries kept in memory since the last Clear (for tests and the runner's checks).
    static const std::vector<Entry>& Entries();
    static std::vector<Entry> Find(const std::string& event);
    // Drops the kept entries and the held lines.
    static void Clear();
    // Keeping entries in memory can be turned off for long runs.
    static void SetKeepEntries(bool on);
    // Whether an event emitted now goes anywhere (printed, written to the file or kept). Code that emits
    // on every shot asks first, so the fields and the line are not made for nobody.
    static bool Heard();
};

}  // namespace engine
