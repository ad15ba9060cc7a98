/*
 * Converts bytes to padded Base64 text and back, accepting on the way back only text the encoder
 * itself would produce. Both directions work on groups of four digits and three bytes, held in one
 * 24-bit value. The two public decoders share the Decode template, which sizes the output first,
 * runs through the leading groups and treats the last one apart, since padding may occur only
 * there.
 */
#include "net/wire/Base64.h"

#include <array>

namespace wire {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Derived from kAlphabet at compile time, so the two tables cannot disagree; -1 marks a character
// outside the alphabet, "=" included.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kReverse = MakeReverse();
}  // namespace

std::string Base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((size + 2) / 3 * 4);
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    // One byte left over: 0x4D becomes 0x4D0000, whose top two digits, 19 and 16, give "TQ==".
    if (size - i == 1) {
        const uint32_t v = uint32_t(data[i]) << 16;
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = '=';
        *o++ = '=';
    } else if (size - i == 2) {
        const uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = '=';
    }
    return out;
}

namespace {

// Decodes into `out` resized to the decoded length; false for text that is not canonical.
template <class Buffer>
bool Decode(std::string_view text, Buffer& out) {
    if (text.size() % 4 != 0) return false;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    out.resize(text.size() / 4 * 3 - pad);
    // Must come before `last`, as size() - 4 would wrap round for empty text.
    if (text.empty()) return true;
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    const size_t last = text.size() - 4;
    // Every group but the last: four digits, three bytes; a foreign character reads as -1 and shows in the OR.
    for (size_t i = 0; i < last; i += 4) {
        const int32_t a = kReverse[static_cast<uint8_t>(text[i])], b = kReverse[static_cast<uint8_t>(text[i + 1])],
                      c = kReverse[static_cast<uint8_t>(text[i + 2])], d = kReverse[static_cast<uint8_t>(text[i + 3])];
        if ((a | b | c | d) < 0) return false;
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        *o++ = static_cast<uint8_t>(v >> 16);
        *o++ = static_cast<uint8_t>(v >> 8);
        *o++ = static_cast<uint8_t>(v);
    }
    // The places before the padding must all be digits, so a "=" further forward, as in "A===", is
    // refused like a foreign character.
    const size_t usable = 4 - pad;
    uint32_t v = 0;
    for (size_t j = 0; j < 4; ++j) {
        int8_t d = 0;
        if (j < usable) {
            d = kReverse[static_cast<uint8_t>(text[last + j])];
            if (d < 0) return false;
        }
        // Padding places shift in zeros to keep the digits in position: "TQ==" gives 0x4D0000 and
        // the byte 0x4D, while "TR==" gives 0x4D1000 and is refused for its leftover bits.
        v = (v << 6) | uint32_t(d);
    }
    // The bits after the last whole byte must be zero, or two texts would decode the same.
    if (pad > 0 && (v & ((1u << (8 * pad)) - 1)) != 0) return false;
    *o++ = static_cast<uint8_t>(v >> 16);
    if (usable > 2) *o++ = static_cast<uint8_t>(v >> 8);
    if (usable > 3) *o++ = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    if (!Decode(text, out)) return std::nullopt;
    return out;
}

bool Base64DecodeInto(std::string_view text, std::string& out) { return Decode(text, out); }

}  // namespace wire
