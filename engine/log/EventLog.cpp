#include "engine/log/EventLog.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {
struct State {
    std::recursive_mutex mutex;
    std::function<int64_t()> frame;
    std::function<double()> time;
    bool printLines = false;
    bool keep = true;
    std::ofstream file;
    std::vector<EventLog::Entry> entries;
};

State& S() {
    static State s;
    return s;
}
}  // namespace

void EventLog::Emit(const std::string& event, nlohmann::json fields, const std::string& line) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    Entry e;
    e.frame = s.frame ? s.frame() : 0;
    // Frame steps are floats; microseconds are all a reader needs and keep the file free of float noise.
    e.time = s.time ? std::round(s.time() * 1e6) / 1e6 : 0.0;
    e.event = event;
    e.fields = fields.is_object() ? std::move(fields) : nlohmann::json::object();
    e.line = line;
    if (s.printLines && !line.empty()) {
        std::printf("[%6lld %8.3fs] %s\n", static_cast<long long>(e.frame), e.time, line.c_str());
        std::fflush(stdout);
    }
    if (s.file.is_open()) {
        nlohmann::ordered_json j;
        j["frame"] = e.frame;
        j["time"] = e.time;
        j["event"] = e.event;
        for (auto it = e.fields.begin(); it != e.fields.end(); ++it) {
            if (it.key() != "frame" && it.key() != "time" && it.key() != "event") j[it.key()] = it.value();
        }
        s.file << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        s.file.flush();
    }
    if (s.keep) s.entries.push_back(std::move(e));
}

void EventLog::SetClock(std::function<int64_t()> frame, std::function<double()> time) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().frame = std::move(frame);
    S().time = std::move(time);
}

void EventLog::SetPrintLines(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().printLines = on;
}

bool EventLog::OpenFile(const std::string& path, std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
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

std::vector<EventLog::Entry> EventLog::Find(const std::string& event) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    std::vector<Entry> out;
    for (const auto& e : S().entries)
        if (e.event == event) out.push_back(e);
    return out;
}

void EventLog::Clear() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().entries.clear();
}

void EventLog::SetKeepEntries(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().keep = on;
}

}  // namespace engine
