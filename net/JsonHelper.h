#pragma once
// Reads and writes a bare JSON array of records through a one-field wrapper record {"array": [...]}, for
// the field reader and writer, which take only records. Nothing in the game calls it.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

class JsonHelper {
  public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;
    };

    // The records of a JSON array; none (with the reason in `error`) when the text is not an array of them.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(const std::string& json, std::string* error = nullptr) {
        Wrapper<T> wrapper;
        if (!engine::json::Read("{\"array\":" + json + "}", wrapper, error)) return std::nullopt;
        return std::move(wrapper.array);
    }
    // The wrapper's text: {"array":[...]}.
    template <class T>
    static std::string arrayToJson(const std::vector<T>& array) {
        return engine::json::WriteFields(Wrapper<T>{array});
    }
};

template <class T>
void EngineJsonWrite(engine::json::Writer& w, const JsonHelper::Wrapper<T>& v) {
    w.BeginObject();
    w.Key("array");
    engine::json::WriteValue(w, v.array);
    w.EndObject();
}
template <class T>
bool EngineJsonRead(const nlohmann::json& j, JsonHelper::Wrapper<T>& v, engine::json::ReadContext& ctx) {
    return engine::json::ReadMember(j, "array", v.array, ctx);
}
