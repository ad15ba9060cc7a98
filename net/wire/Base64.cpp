#include "net/wire/Base64.h"

#include <array>

namespace wire {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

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

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t usable = last ? 4 - pad : 4;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            int8_t d = 0;
            if (j < usable) {
                d = kReverse[static_cast<uint8_t>(text[i + j])];
                if (d < 0) return std::nullopt;
            }
            v = (v << 6) | uint32_t(d);
        }
        // The bits after the last whole byte must be zero, or two texts would decode the same.
        if (last && pad > 0 && (v & ((1u << (8 * pad)) - 1)) != 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (usable > 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (usable > 3) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

}  // namespace wire
