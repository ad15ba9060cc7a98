#include "net/wire/Envelope.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "net/wire/Base64.h"

namespace wire {
namespace {

// The length of the whole valid UTF-8 sequence at s (n bytes left), or 0 when none starts there.
size_t SequenceAt(const uint8_t* s, size_t n) {
    const uint8_t c = s[0];
    if (c < 0x80) return 1;
    size_t len = 0;
    uint32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    if (len == 0 || len > n) return 0;
    for (size_t j = 1; j < len; ++j) {
        if ((s[j] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[j] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// The length of the longest prefix made of valid UTF-8 sequences.
size_t ValidPrefix(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Runs of ASCII (nearly all of a body) are passed over eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i == n) break;
        const size_t len = SequenceAt(s + i, n - i);
        if (len == 0) break;
        i += len;
    }
    return i;
}

// Invalid UTF-8 sequences become U+FFFD, as a UTF-8 decoder with replacement would give.
std::string ToValidUtf8(const uint8_t* s, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const size_t valid = ValidPrefix(s + i, n - i);
        out.append(reinterpret_cast<const char*>(s + i), valid);
        i += valid;
        if (i < n) {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string EncryptString(std::string_view text, const XTea& cipher) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return Base64Encode(cipher.EncryptBinary(bytes, 0, text.size()));
}

std::optional<std::string> DecryptString(std::string_view base64, const XTea& cipher, DecryptError* error) {
    auto set = [&](DecryptError e) {
        if (error) *error = e;
    };
    std::string raw;
    if (!Base64DecodeInto(base64, raw)) {
        set(DecryptError::BadBase64);
        return std::nullopt;
    }
    // The decoded buffer is ours: deciphered where it lies and, when the clear text is valid UTF-8 (nearly
    // always), handed back as the text itself, so a body is never copied whole.
    auto* bytes = reinterpret_cast<uint8_t*>(raw.data());
    auto clear = cipher.DecryptBinaryInPlace(bytes, raw.size());
    if (!clear) {
        set(DecryptError::BadBuffer);
        return std::nullopt;
    }
    set(DecryptError::None);
    if (ValidPrefix(clear->data(), clear->size()) != clear->size()) return ToValidUtf8(clear->data(), clear->size());
    const size_t length = clear->size();
    raw.erase(0, static_cast<size_t>(clear->data() - bytes));
    raw.resize(length);
    return raw;
}

std::optional<XTea> KeyFromHex(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    uint32_t words[4] = {};
    for (size_t i = 0; i < 32; ++i) {
        const char c = hex[i];
        uint32_t d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        words[i / 8] = (words[i / 8] << 4) | d;
    }
    return XTea(words[0], words[1], words[2], words[3]);
}

std::string KeyToHex(const XTea& cipher) {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", cipher.k[0], cipher.k[1], cipher.k[2], cipher.k[3]);
    return buf;
}

}  // namespace wire
