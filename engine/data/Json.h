#pragma once
// JSON mapping of records: compact text with the fields in declaration order, and reading back by name.
//
//   struct REQ_Login { std::string id; int kind = 0; std::optional<std::string> nick; };
//   ENGINE_JSON_FIELDS(REQ_Login, id, kind, nick)      // at namespace scope, after the type
//
//   engine::json::Write(rec)        -> {"id":"a","kind":2,"nick":null}   general writer: absent text is null
//   engine::json::WriteFields(rec)  -> {"id":"a","kind":2,"nick":""}     field writer: absent text is ""
//   engine::json::Read(text, rec, &error)                                 unknown fields are ignored
//
// Supported members: bool, integers, enumerations (as numbers), float, double (shortest text that reads back,
// with ".0" on whole numbers), std::string, std::optional<T> (absent is null, or "" for texts in the field
// writer), engine::Decimal (a number with its scale, "3.0" for whole values), std::vector<T>, std::map with
// text or integer keys (an object), glm::vec2/vec3/vec4 ({"x","y","z","w"}), nlohmann::json / ordered_json,
// and records declared with ENGINE_JSON_FIELDS. Reading a member whose JSON type does not fit is an error
// naming the member; a missing member keeps its default.
#include <cmath>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/Decimal.h"

namespace engine::json {

enum class AbsentText { Null, Empty };

// Appends compact JSON text.
class Writer {
  public:
    explicit Writer(AbsentText absentText = AbsentText::Null) : absentText_(absentText) {}
    AbsentText Absent() const { return absentText_; }
    std::string& Out() { return out_; }
    std::string Take() { return std::move(out_); }

    void Null() {
        Sep();
        out_ += "null";
    }
    void Bool(bool v) {
        Sep();
        out_ += v ? "true" : "false";
    }
    void Int(int64_t v);
    void UInt(uint64_t v);
    void Double(double v);
    void Float(float v);
    void String(std::string_view v);
    void Decimal(const engine::Decimal& v);
    void Raw(std::string_view jsonText) {
        Sep();
        out_ += jsonText;
    }
    void BeginObject() {
        Sep();
        out_ += '{';
        comma_ = false;
    }
    void EndObject() {
        out_ += '}';
        comma_ = true;
    }
    void BeginArray() {
        Sep();
        out_ += '[';
        comma_ = false;
    }
    void EndArray() {
        out_ += ']';
        comma_ = true;
    }
    // The name of the next member of the open object.
    void Key(std::string_view name);

    static void AppendEscaped(std::string& out, std::string_view text);

  private:
    void Sep() {
        if (comma_) out_ += ',';
        comma_ = true;
    }
    std::string out_;
    AbsentText absentText_;
    bool comma_ = false;
};

// Reading errors carry the path of the member ("items[2].name: expected a text").
struct ReadContext {
    std::string error;
    std::vector<std::string> path;
    bool Fail(const std::string& what);
    bool ok() const { return error.empty(); }
};

// ----- writing values -----
inline void WriteValue(Writer& w, bool v) { w.Bool(v); }
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void WriteValue(Writer& w, T v) {
    if constexpr (std::is_signed_v<T>)
        w.Int(static_cast<int64_t>(v));
    else
        w.UInt(static_cast<uint64_t>(v));
}
template <class T>
requires std::is_enum_v<T>
void WriteValue(Writer& w, T v) { w.Int(static_cast<int64_t>(v)); }
inline void WriteValue(Writer& w, double v) { w.Double(v); }
inline void WriteValue(Writer& w, float v) { w.Float(v); }
inline void WriteValue(Writer& w, const std::string& v) { w.String(v); }
inline void WriteValue(Writer& w, const char* v) { w.String(v ? v : ""); }
inline void WriteValue(Writer& w, const engine::Decimal& v) { w.Decimal(v); }
inline void WriteValue(Writer& w, const nlohmann::json& v) { w.Raw(v.dump()); }
inline void WriteValue(Writer& w, const nlohmann::ordered_json& v) { w.Raw(v.dump()); }
void WriteValue(Writer& w, const glm::vec2& v);
void WriteValue(Writer& w, const glm::vec3& v);
void WriteValue(Writer& w, const glm::vec4& v);
template <class T>
void WriteValue(Writer& w, const std::optional<T>& v);
template <class T>
void WriteValue(Writer& w, const std::vector<T>& v);
template <class K, class V, class C>
void WriteValue(Writer& w, const std::map<K, V, C>& v);

// Records: ENGINE_JSON_FIELDS defines EngineJsonWrite / EngineJsonRead found by argument-dependent lookup.
template <class T>
requires requires(Writer& w, const T& t) { EngineJsonWrite(w, t); }
void WriteValue(Writer& w, const T& v) { EngineJsonWrite(w, v); }

template <class T>
void WriteValue(Writer& w, const std::optional<T>& v) {
    if (v)
        WriteValue(w, *v);
    else if constexpr (std::is_same_v<T, std::string>) {
        if (w.Absent() == AbsentText::Empty)
            w.String("");
        else
            w.Null();
    } else
        w.Null();
}
template <class T>
void WriteValue(Writer& w, const std::vector<T>& v) {
    w.BeginArray();
    for (const auto& e : v) WriteValue(w, e);
    w.EndArray();
}
template <class K, class V, class C>
void WriteValue(Writer& w, const std::map<K, V, C>& v) {
    w.BeginObject();
    for (const auto& [k, e] : v) {
        if constexpr (std::is_integral_v<K>)
            w.Key(std::to_string(k));
        else
            w.Key(k);
        WriteValue(w, e);
    }
    w.EndObject();
}

// ----- reading values (false and ctx.error set on a mismatch) -----
bool ReadValue(const nlohmann::json& j, bool& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, int64_t& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, uint64_t& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, double& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, std::string& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, engine::Decimal& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, nlohmann::json& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, nlohmann::ordered_json& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, glm::vec2& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, glm::vec3& v, ReadContext& ctx);
bool ReadValue(const nlohmann::json& j, glm::vec4& v, ReadContext& ctx);

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int64_t> &&
         !std::is_same_v<T, uint64_t>) bool ReadValue(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if constexpr (std::is_signed_v<T>) {
        int64_t x = 0;
        if (!ReadValue(j, x, ctx)) return false;
        if (x < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            x > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return ctx.Fail("number out of range");
        v = static_cast<T>(x);
    } else {
        uint64_t x = 0;
        if (!ReadValue(j, x, ctx)) return false;
        if (x > static_cast<uint64_t>(std::numeric_limits<T>::max())) return ctx.Fail("number out of range");
        v = static_cast<T>(x);
    }
    return true;
}
template <class T>
requires std::is_enum_v<T>
bool ReadValue(const nlohmann::json& j, T& v, ReadContext& ctx) {
    std::underlying_type_t<T> x{};
    if (!ReadValue(j, x, ctx)) return false;
    v = static_cast<T>(x);
    return true;
}
inline bool ReadValue(const nlohmann::json& j, float& v, ReadContext& ctx) {
    double d = 0;
    if (!ReadValue(j, d, ctx)) return false;
    v = static_cast<float>(d);
    return true;
}
template <class T>
requires requires(const nlohmann::json& j, T& t, ReadContext& c) { EngineJsonRead(j, t, c); }
bool ReadValue(const nlohmann::json& j, T& v, ReadContext& ctx) { return EngineJsonRead(j, v, ctx); }
template <class T>
bool ReadValue(const nlohmann::json& j, std::optional<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    T x{};
    if (!ReadValue(j, x, ctx)) return false;
    v = std::move(x);
    return true;
}
template <class T>
bool ReadValue(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_array()) return ctx.Fail("expected an array");
    v.clear();
    v.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.path.push_back("[" + std::to_string(i) + "]");
        T x{};
        if (!ReadValue(j[i], x, ctx)) return false;
        ctx.path.pop_back();
        v.push_back(std::move(x));
    }
    return true;
}
template <class K, class V, class C>
bool ReadValue(const nlohmann::json& j, std::map<K, V, C>& v, ReadContext& ctx) {
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_object()) return ctx.Fail("expected an object");
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.path.push_back("." + it.key());
        K key{};
        if constexpr (std::is_integral_v<K>) {
            nlohmann::json kj = nlohmann::json::parse(it.key(), nullptr, false);
            if (!ReadValue(kj, key, ctx)) return false;
        } else {
            key = it.key();
        }
        V x{};
        if (!ReadValue(it.value(), x, ctx)) return false;
        ctx.path.pop_back();
        v.emplace(std::move(key), std::move(x));
    }
    return true;
}

// Reads one member of an object if present.
template <class T>
bool ReadMember(const nlohmann::json& obj, const char* name, T& v, ReadContext& ctx) {
    auto it = obj.find(name);
    if (it == obj.end()) return true;
    ctx.path.push_back(std::string(".") + name);
    if (!ReadValue(*it, v, ctx)) return false;
    ctx.path.pop_back();
    return true;
}

// ----- entry points -----
// General writer: an absent text is written null.
template <class T>
std::string Write(const T& v) {
    Writer w(AbsentText::Null);
    WriteValue(w, v);
    return w.Take();
}
// Field writer: an absent text is written "".
template <class T>
std::string WriteFields(const T& v) {
    Writer w(AbsentText::Empty);
    WriteValue(w, v);
    return w.Take();
}
// Parses `text` into `out`; false with a message naming the member on a fault (out may be partly filled).
template <class T>
bool Read(std::string_view text, T& out, std::string* error = nullptr) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return false;
    }
    ReadContext ctx;
    if (!ReadValue(j, out, ctx)) {
        if (error) *error = ctx.error;
        return false;
    }
    return true;
}
template <class T>
bool FromJson(const nlohmann::json& j, T& out, std::string* error = nullptr) {
    ReadContext ctx;
    if (!ReadValue(j, out, ctx)) {
        if (error) *error = ctx.error;
        return false;
    }
    return true;
}
// The record as a JSON value (fields in declaration order).
template <class T>
nlohmann::ordered_json ToJson(const T& v) {
    return nlohmann::ordered_json::parse(Write(v));
}

}  // namespace engine::json

#define ENGINE_JSON_DETAIL_WRITE_FIELD(field) \
    w.Key(#field);                            \
    ::engine::json::WriteValue(w, v.field);
#define ENGINE_JSON_DETAIL_READ_FIELD(field) \
    if (!::engine::json::ReadMember(j, #field, v.field, ctx)) return false;

// Declares the JSON mapping of a record; the listed order is the order of the fields in the text.
#define ENGINE_JSON_FIELDS(Type, ...)                                                          \
    [[maybe_unused]] inline void EngineJsonWrite(::engine::json::Writer& w, const Type& v) {   \
        w.BeginObject();                                                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_WRITE_FIELD, __VA_ARGS__)) \
        w.EndObject();                                                                         \
    }                                                                                          \
    [[maybe_unused]] inline bool EngineJsonRead(const nlohmann::json& j, Type& v,              \
                                                ::engine::json::ReadContext& ctx) {            \
        if (j.is_null()) return true;                                                          \
        if (!j.is_object()) return ctx.Fail("expected an object");                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_DETAIL_READ_FIELD, __VA_ARGS__))  \
        return true;                                                                           \
    }
