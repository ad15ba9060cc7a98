#pragma once
// Diagnostics for developers: stderr lines, silent below the chosen level.
#include <string>

namespace engine {

class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };
    static void SetLevel(Level level);
    static Level GetLevel();
    static void Debug(const std::string& text);
    static void Info(const std::string& text);
    static void Warn(const std::string& text);
    static void Error(const std::string& text);
};

}  // namespace engine
