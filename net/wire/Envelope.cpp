#include "net/wire/Envelope.h"

#include <cstdio>

#include "net/wire/Base64.h"

namespace wire {
namespace {

// Invalid UTF-8 sequences become U+FFFD, as a UTF-8 decoder with replacement would give.
std::string ToValidUtf8(const uint8_t* s, size_t n) {
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        bool ok = len != 0 && i + len <= n;
        for (size_t j = 1; ok && j < len; ++j) {
            if ((s[i + j] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(reinterpret_cast<const char*>(s + i), len);
            i += len;
        } else {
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
    auto raw = Base64Decode(base64);
    if (!raw) {
        set(DecryptError::BadBase64);
        return std::nullopt;
    }
    auto clear = cipher.DecryptBinary(*raw);
    if (!clear) {
        set(DecryptError::BadBuffer);
        return std::nullopt;
    }
    set(DecryptError::None);
    return ToValidUtf8(clear->data(), clear->size());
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
