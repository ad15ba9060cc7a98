#pragma once
// Run-time settings (server addresses, keys, passwords, unit ids): text values by key, each read with the
// default the game ships, overridden by the runner's settings file or by tests.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

class Settings {
public:
    // The value set for `key`, else `fallback`.
    static std::string Get(const std::string& key, const std::string& fallback);
    static int64_t GetInt(const std::string& key, int64_t fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static std::optional<std::string> Find(const std::string& key);

    static void Set(const std::string& key, const std::string& value);
    static void Erase(const std::string& key);
    static void Clear();

    // Reads a JSON object file of key -> value (strings, numbers or booleans); false and a message on error.
    static bool LoadFile(const std::string& path, std::string* error = nullptr);
    // Marks a key whose value is a secret: it is never printed by Describe.
    static bool IsSecretKey(const std::string& key);
    // "key=value" lines for diagnostics, secrets masked.
    static std::string Describe();
};

}  // namespace engine
