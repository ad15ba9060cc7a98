/*
 * Diagnostics sent to stderr: four wrappers pass a fixed tag to one writer, which drops whatever
 * ranks below a shared atomic level, Warn at first.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
std::atomic<Log::Level> g_level{Log::Level::Warn};

void Write(Log::Level level, const char* tag, const std::string& text) {
    // Off ranks above Error, so at that level all four wrappers stay silent.
    if (level < g_level.load()) return;
    std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
}
}  // namespace

void Log::SetLevel(Level level) { g_level = level; }
Log::Level Log::GetLevel() { return g_level.load(); }
void Log::Debug(const std::string& text) { Write(Level::Debug, "debug", text); }
void Log::Info(const std::string& text) { Write(Level::Info, "info", text); }
void Log::Warn(const std::string& text) { Write(Level::Warn, "warn", text); }
void Log::Error(const std::string& text) { Write(Level::Error, "error", text); }

}  // namespace engine
