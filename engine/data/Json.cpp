/*
 * Appends JSON text to one string and reads parsed JSON back into C++ values with type and range
 * checks. While writing, one comma flag shared by keys, values and brackets decides where
 * separators go, so a member's key must come directly before its value. While reading, the
 * overloads for the widest number types do the checking, and the header's templates for narrower
 * types build on them. A mismatch ends in ReadContext::Fail, and its false result is passed up
 * through the callers.
 */
#include "engine/data/Json.h"

#include <charconv>

namespace engine::json {

// Writes its own comma and then clears the flag, so the value that follows puts none after the
// colon. The value sets the flag again, which gives {"a":1,"b":2}.
void Writer::Key(std::string_view name) {
    if (comma_) out_ += ',';
    AppendEscaped(out_, name);
    out_ += ':';
    comma_ = false;
}

void Writer::Int(int64_t v) {
    Sep();
    // The longest 64-bit values, signed or unsigned, take 20 characters, so the conversion cannot
    // run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::UInt(uint64_t v) {
    Sep();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

namespace {
// Shortest text that reads back, with ".0" on whole numbers so readers see a real number.
template <class F>
void AppendReal(std::string& out, F v) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    out += s;
    // The shortest form may have an exponent, which already marks a real: 3 becomes "3.0", while
    // "1e+22" stays as it is.
    if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
}
}  // namespace

void Writer::Double(double v) {
    Sep();
    AppendReal(out_, v);
}

// Kept apart from Double because the shortest text depends on the type: 0.1f is written 0.1, but
// widened to double first it would need many more digits.
void Writer::Float(float v) {
    Sep();
    AppendReal(out_, v);
}

void Writer::String(std::string_view v) {
    Sep();
    AppendEscaped(out_, v);
}

// Keeps the value's scale, so 2.50 is written "2.50", and a value with no decimal places gets
// ".0".
void Writer::Decimal(const engine::Decimal& v) {
    Sep();
    std::string s = v.ToString();
    out_ += s;
    if (s.find('.') == std::string::npos) out_ += ".0";
}

// Copies stretches of ordinary bytes in one piece and stops only at a quote, a backslash or a
// control byte. Text without any of these is appended whole by the last append.
void Writer::AppendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t run = 0;  // start of the pending run of bytes that need no escape
    for (size_t i = 0; i < text.size(); ++i) {
        // The unsigned type matters: as signed values, bytes from 0x80 up would be negative and
        // pass for control characters. This way UTF-8 text goes through unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// Joins the path steps into the message and drops the leading dot, so ".items", "[2]" and ".name"
// give "items[2].name". Readers pop their step only on success, so the path still points at the
// failing member here. It returns false so that callers can return the call directly.
bool ReadContext::Fail(const std::string& what) {
    std::string p;
    for (const auto& s : path) p += s;
    if (!p.empty() && p[0] == '.') p.erase(0, 1);
    error = p.empty() ? what : p + ": " + what;
    return false;
}

namespace {
// Vectors are written as {"x":..,"y":..[,"z":..[,"w":..]]}.
template <glm::length_t N>
void WriteVector(Writer& w, const glm::vec<N, float>& v) {
    static constexpr const char* kNames[] = {"x", "y", "z", "w"};
    w.BeginObject();
    for (glm::length_t i = 0; i < N; ++i) {
        w.Key(kNames[i]);
        w.Float(v[i]);
    }
    w.EndObject();
}
}  // namespace

void WriteValue(Writer& w, const glm::vec2& v) { WriteVector(w, v); }
void WriteValue(Writer& w, const glm::vec3& v) { WriteVector(w, v); }
void WriteValue(Writer& w, const glm::vec4& v) { WriteVector(w, v); }

bool ReadValue(const nlohmann::json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    v = j.get<bool>();
    return true;
}

bool ReadValue(const nlohmann::json& j, int64_t& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // The library counts unsigned values as integers too, so one above INT64_MAX must be
        // refused before the conversion, which would change its value.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return ctx.Fail("number out of range");
        v = j.get<int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole reals are accepted, so 3.0 reads as 3 and 3.5 fails. The limit lies just below
        // 2^63, which keeps the cast within range.
        if (d != std::trunc(d) || d < -9.2e18 || d > 9.2e18) return ctx.Fail("expected a whole number");
        v = static_cast<int64_t>(d);
        return true;
    }
    return ctx.Fail("expected a number");
}

bool ReadValue(const nlohmann::json& j, uint64_t& v, ReadContext& ctx) {
    // Taken directly so that values above INT64_MAX survive. Everything else goes through the
    // signed reader, which also handles 5.0, and negatives are then refused.
    if (j.is_number_unsigned()) {
        v = j.get<uint64_t>();
        return true;
    }
    int64_t x = 0;
    if (!ReadValue(j, x, ctx)) return false;
    if (x < 0) return ctx.Fail("expected a number of at least 0");
    v = static_cast<uint64_t>(x);
    return true;
}

bool ReadValue(const nlohmann::json& j, double& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    v = j.get<double>();
    return true;
}

bool ReadValue(const nlohmann::json& j, std::string& v, ReadContext& ctx) {
    // A null reads as empty text, not as a mismatch.
    if (j.is_null()) {
        v.clear();
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected a text");
    v = j.get_ref<const std::string&>();
    return true;
}

bool ReadValue(const nlohmann::json& j, engine::Decimal& v, ReadContext& ctx) {
    std::optional<engine::Decimal> d;
    if (j.is_string())
        d = engine::Decimal::Parse(j.get_ref<const std::string&>());
    else if (j.is_number_integer() && !j.is_number_unsigned())
        d = engine::Decimal(j.get<int64_t>());
    else if (j.is_number_unsigned())
        d = engine::Decimal::Parse(std::to_string(j.get<uint64_t>()));
    else if (j.is_number_float()) {
        char buf[40];
        // Fixed notation is needed because Decimal::Parse takes no exponent. The digits are the
        // shortest that give back the same double, so 0.1 is read as exactly 0.1. A number too
        // long for the buffer, such as 1e300, leaves d empty and is reported below.
        auto r = std::to_chars(buf, buf + sizeof buf, j.get<double>(), std::chars_format::fixed);
        if (r.ec == std::errc()) d = engine::Decimal::Parse(std::string_view(buf, r.ptr));
    }
    if (!d) return ctx.Fail("expected a decimal number");
    v = *d;
    return true;
}

bool ReadValue(const nlohmann::json& j, nlohmann::json& v, ReadContext&) {
    v = j;
    return true;
}

bool ReadValue(const nlohmann::json& j, nlohmann::ordered_json& v, ReadContext&) {
    // Converts by way of text. The source keeps its keys sorted, so the members arrive in sorted
    // order and not in the order of the original text.
    v = nlohmann::ordered_json::parse(j.dump());
    return true;
}

namespace {
// Reads the components by name into consecutive floats. A missing one keeps its old value, and a
// failure leaves the earlier ones already stored.
bool ReadVec(const nlohmann::json& j, float* out, const char* const* names, int n, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object with x, y, z");
    for (int i = 0; i < n; ++i) {
        if (!ReadMember(j, names[i], out[i], ctx)) return false;
    }
    return true;
}
const char* const kNames[] = {"x", "y", "z", "w"};
}  // namespace

bool ReadValue(const nlohmann::json& j, glm::vec2& v, ReadContext& ctx) {
    // Passing &v.x relies on glm storing the components next to each other in the order of kNames.
    return ReadVec(j, &v.x, kNames, 2, ctx);
}
bool ReadValue(const nlohmann::json& j, glm::vec3& v, ReadContext& ctx) {
    return ReadVec(j, &v.x, kNames, 3, ctx);
}
bool ReadValue(const nlohmann::json& j, glm::vec4& v, ReadContext& ctx) {
    return ReadVec(j, &v.x, kNames, 4, ctx);
}

}  // namespace engine::json
