/*
 * Keeps run-time settings as text in one process-wide map behind a mutex, and interprets that text
 * only when it is read. The typed getters fetch through Find, which copies the value out under the
 * lock, so parsing runs without holding it. LoadFile writes the top level of a JSON object through
 * Set, so a key already present takes the file's value.
 */
#include "engine/config/Settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
struct Store {
    std::mutex mutex;
    std::map<std::string, std::string> values;
};
Store& S() {
    static Store s;
    return s;
}
std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

std::optional<std::string> Settings::Find(const std::string& key) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::nullopt;
    return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    auto v = Find(key);
    return v ? *v : fallback;
}

int64_t Settings::GetInt(const std::string& key, int64_t fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    try {
        // The whole text must be the number: "42" uses 2 of 2 characters and gives 42, while
        // "42ms" uses 2 of 4 and gives the fallback. Empty or out-of-range text makes stoll throw
        // and ends there too.
        size_t used = 0;
        int64_t n = std::stoll(*v, &used);
        return used == v->size() ? n : fallback;
    } catch (...) {
        return fallback;
    }
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    auto v = Find(key);
    if (!v) return fallback;
    std::string l = Lower(*v);
    if (l == "true" || l == "1" || l == "yes" || l == "on") return true;
    if (l == "false" || l == "0" || l == "no" || l == "off") return false;
    return fallback;
}

void Settings::Set(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().values[key] = value;
}

void Settings::Erase(const std::string& key) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().values.erase(key);
}

void Settings::Clear() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().values.clear();
}

bool Settings::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read settings file '" + path + "'";
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "settings file '" + path + "' is not a JSON object";
        return false;
    }
    // Both failure checks come before the first Set, so a rejected file changes nothing. A null
    // value matches no branch and leaves any earlier value in place.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string())
            Set(it.key(), v.get<std::string>());
        else if (v.is_boolean())
            Set(it.key(), v.get<bool>() ? "true" : "false");
        else if (v.is_number() || v.is_array() || v.is_object())
            Set(it.key(), v.dump());
    }
    return true;
}

bool Settings::IsSecretKey(const std::string& key) {
    std::string l = Lower(key);
    return l.find("password") != std::string::npos || l.find("key") != std::string::npos ||
           l.find("secret") != std::string::npos || l.find("salt") != std::string::npos ||
           l.find("webhook") != std::string::npos || l.find("token") != std::string::npos;
}

std::string Settings::Describe() {
    // The mutex is not recursive, so nothing called in this loop may lock it again; IsSecretKey
    // only looks at the key text.
    std::lock_guard<std::mutex> lock(S().mutex);
    std::ostringstream out;
    for (const auto& [k, v] : S().values) out << k << '=' << (IsSecretKey(k) ? "****" : v) << '\n';
    return out.str();
}

}  // namespace engine
