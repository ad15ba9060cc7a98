#include "engine/data/JsonScan.h"

#include <algorithm>
#include <cstring>

namespace engine::json {

namespace {

// Writes the UTF-8 bytes of one code point at `o`; the end of them.
char* PutUtf8(char* o, uint32_t cp) {
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

// Bytes that end a run of a string's plain bytes: the quote, the escape and the control characters.
constexpr std::array<bool, 256> kStop = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

}  // namespace

void AppendUtf8(std::string& out, uint32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<size_t>(PutUtf8(bytes, cp) - bytes));
}

bool Scanner::Hex4(uint32_t& v) {
    if (i_ + 4 > s_.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = s_[i_++];
        v <<= 4;
        if (c >= '0' && c <= '9')
            v |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            v |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v |= static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

bool Scanner::ReadString(std::string& out) {
    if (!Eat('"')) return false;
    const char* const text = s_.data();
    const size_t n = s_.size();
    // The raw length up to the closing quote bounds the decoded length (no escape decodes longer than it is
    // written), so room is made once and the bytes are written straight into it: a save file's values are
    // JSON texts themselves, an escape every few bytes.
    size_t end = i_;
    while (end < n && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    const size_t base = out.size();
    out.resize(base + (std::min(end, n) - i_));
    char* const first = out.data();
    char* o = first + base;
    const auto finish = [&](bool ok) {
        out.resize(static_cast<size_t>(o - first));
        return ok;
    };
    for (;;) {
        const size_t start = i_;
        while (i_ < n && !kStop[static_cast<unsigned char>(text[i_])]) ++i_;
        std::memcpy(o, text + start, i_ - start);
        o += i_ - start;
        if (i_ >= n) return finish(false);
        const char c = text[i_++];
        if (c == '"') return finish(true);
        if (c != '\\') return finish(false);  // a raw control character
        if (i_ >= n) return finish(false);
        const char e = text[i_++];
        switch (e) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '/': *o++ = '/'; break;
            case 'b': *o++ = '\b'; break;
            case 'f': *o++ = '\f'; break;
            case 'n': *o++ = '\n'; break;
            case 'r': *o++ = '\r'; break;
            case 't': *o++ = '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                if (!Hex4(cp)) return finish(false);
                // A high surrogate takes the low one after it; alone it is kept as its own code point.
                if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < n && text[i_] == '\\' && text[i_ + 1] == 'u') {
                    const size_t save = i_;
                    i_ += 2;
                    uint32_t lo = 0;
                    if (Hex4(lo) && lo >= 0xDC00 && lo < 0xE000)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    else
                        i_ = save;
                }
                o = PutUtf8(o, cp);
                break;
            }
            default:
                return finish(false);
        }
    }
}

}  // namespace engine::json
