/*
 * Records events with a frame number and time, and sends each to up to three places: a list in
 * memory, a file with one JSON object per line, and printed lines. The Emit variants build an
 * entry and pass it to Write, which stamps and distributes it. EmitSettled records at once but
 * holds its printed line until the value stops changing; PrintSettled releases such lines. One
 * static state behind a mutex holds the settings, the entries and the held lines.
 */
#include "engine/log/EventLog.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// A line waiting for its value to settle.
struct Held {
    std::string key;
    std::string line;
    double at = 0;
    double settle = 0;
};

struct State {
    // Recursive because Write calls PrintSettled, which locks again while the emitting call
    // already holds the mutex.
    std::recursive_mutex mutex;
    std::function<int64_t()> frame;
    std::function<double()> time;
    bool printLines = false;
    bool verbose = false;
    bool keep = true;
    std::ofstream file;
    std::vector<EventLog::Entry> entries;
    std::vector<Held> held;
    // The line last printed under each key: a value rewritten as it was is not printed again.
    std::map<std::string, std::string> printed;
    int quiet = 0;  // live QuietLines
};

State& S() {
    static State s;
    return s;
}

// Without a clock function, the frame and the time both read 0.
int64_t FrameNow(const State& s) { return s.frame ? s.frame() : 0; }
// Frame steps are floats; microseconds are all a reader needs and keep the file free of float noise.
double TimeNow(const State& s) { return s.time ? std::round(s.time() * 1e6) / 1e6 : 0.0; }

void PrintLine(int64_t frame, double time, const std::string& line) {
    std::printf("[%6lld %8.3fs] %s\n", static_cast<long long>(frame), time, line.c_str());
    std::fflush(stdout);
}

// The line the log prints for an entry now: none for a detail unless verbose.
const std::string& Shown(const State& s, const EventLog::Entry& e) {
    // The result is a reference, so the "nothing to show" case needs a string that outlives the
    // call.
    static const std::string none;
    if (!s.verbose) return e.detail ? none : e.line;
    return e.verboseLine.empty() ? e.line : e.verboseLine;
}

// Writes and keeps the event; prints its line when `print` and there is one to show.
void Write(State& s, EventLog::Entry e, nlohmann::json fields, bool print) {
    e.frame = FrameNow(s);
    e.time = TimeNow(s);
    e.fields = fields.is_object() ? std::move(fields) : nlohmann::json::object();
    // May refer to a string inside `e`, so it has to be used before `e` is moved into the entries
    // at the end.
    const std::string& shown = Shown(s, e);
    if (print && s.printLines && s.quiet == 0 && !shown.empty()) {
        // Held lines that are due go out first, so they appear above the newer event.
        EventLog::PrintSettled();
        PrintLine(e.frame, e.time, shown);
    }
    if (s.file.is_open()) {
        // Keeps insertion order, which puts frame, time and event at the front of each line.
        // Fields with those names are left out of the file so they cannot overwrite the log's own
        // values; the entry in memory keeps them.
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        // The frame's time to the millisecond, as the printed line shows it.
        j["time"] = std::round(e.time * 1e3) / 1e3;
        j["event"] = e.event;
        for (auto it = e.fields.begin(); it != e.fields.end(); ++it) {
            if (it.key() != "frame" && it.key() != "time" && it.key() != "event") j[it.key()] = it.value();
        }
        // Compact output keeps each event on one line. The replace handler substitutes invalid
        // UTF-8, where the default would throw.
        s.file << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        s.file.flush();
    }
    if (s.keep) s.entries.push_back(std::move(e));
}


EventLog::Entry MakeEntry(const std::string& event, const std::string& line, bool detail,
                          const std::string& verboseLine = {}) {
    EventLog::Entry e;
    e.event = event;
    e.line = line;
    e.detail = detail;
    e.verboseLine = verboseLine;
    return e;
}
}  // namespace

void EventLog::Emit(const std::string& event, nlohmann::json fields, const std::string& line) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Write(s, MakeEntry(event, line, false), std::move(fields), true);
}

void EventLog::Emit(const std::string& event, nlohmann::json fields, const std::string& line,
                    const std::string& verboseLine) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Write(s, MakeEntry(event, line, false, verboseLine), std::move(fields), true);
}

void EventLog::EmitDetail(const std::string& event, nlohmann::json fields, const std::string& line) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Write(s, MakeEntry(event, line, true), std::move(fields), true);
}

void EventLog::EmitSettled(const std::string& key, const std::string& event, nlohmann::json fields,
                           const std::string& line, double settleSeconds, bool detail) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    EventLog::Entry e = MakeEntry(event, line, detail);
    // Worked out before the entry is moved into Write.
    const bool shown = !Shown(s, e).empty();
    Write(s, std::move(e), std::move(fields), false);
    if (!s.printLines || !shown || s.quiet > 0) return;
    auto& held = s.held;
    // A new value replaces the waiting one and restarts its wait. With a settle time of 0.5,
    // values at 1.0, 1.2 and 1.4 leave only the last, due from 1.9 on.
    std::erase_if(held, [&](const Held& h) { return h.key == key; });
    held.push_back({key, line, TimeNow(s), settleSeconds});
}

// Nothing here runs on a timer: a line that is due waits for the next call, either from outside or
// from an event that prints. It is then printed with the frame and time of that call, not those of
// the event. `all` releases lines that are still waiting.
void EventLog::PrintSettled(bool all) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    auto& held = s.held;
    if (held.empty()) return;
    const int64_t frame = FrameNow(s);
    const double now = TimeNow(s);
    std::vector<Held> waiting;
    for (Held& h : held) {
        // The small tolerance keeps a floating-point difference just under the settle time from
        // delaying a line that is due.
        if (!all && now - h.at < h.settle - 1e-9) {
            waiting.push_back(std::move(h));
            continue;
        }
        // A key seen for the first time starts with an empty string. A value that goes from A to B
        // and back to A before settling prints nothing, as A was the last line printed.
        std::string& last = s.printed[h.key];
        if (last != h.line) PrintLine(frame, now, h.line);
        last = std::move(h.line);
    }
    held = std::move(waiting);
}

// A count rather than a flag, so scopes can nest: lines resume when the last one ends.
EventLog::QuietLines::QuietLines() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    ++S().quiet;
}

EventLog::QuietLines::~QuietLines() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    --S().quiet;
}

// Both functions are called with the log's mutex held.
void EventLog::SetClock(std::function<int64_t()> frame, std::function<double()> time) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().frame = std::move(frame);
    S().time = std::move(time);
}

void EventLog::SetPrintLines(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().printLines = on;
}

void EventLog::SetVerbose(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().verbose = on;
}

bool EventLog::Verbose() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    return S().verbose;
}

bool EventLog::OpenFile(const std::string& path, std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    // Closing a stream that has no open file sets its fail bit, which clear() removes before the
    // open. The previous file is closed even if the new one cannot be opened; events then go to no
    // file.
    S().file.close();
    S().file.clear();
    S().file.open(path, std::ios::out | std::ios::trunc);
    if (!S().file.is_open()) {
        if (error) *error = "cannot open events file '" + path + "'";
        return false;
    }
    return true;
}

void EventLog::CloseFile() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().file.close();
}

const std::vector<EventLog::Entry>& EventLog::Entries() { return S().entries; }

// Returns copies made under the lock, so the result stays valid as the log grows or is cleared.
std::vector<EventLog::Entry> EventLog::Find(const std::string& event) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    std::vector<Entry> out;
    for (const auto& e : S().entries)
        if (e.event == event) out.push_back(e);
    return out;
}

// Held lines are dropped unprinted, and with the printed lines forgotten, a settled value prints
// again even if unchanged. The file, the clock and the settings are left alone.
void EventLog::Clear() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().entries.clear();
    S().held.clear();
    S().printed.clear();
}

// Turning this off stops new entries from being kept; those already there stay until Clear.
void EventLog::SetKeepEntries(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().keep = on;
}

// False when an event would be neither kept, printed nor written, so a caller can skip building
// it. Live QuietLines are not considered.
bool EventLog::Heard() {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.keep || s.printLines || s.file.is_open();
}

}  // namespace engine
