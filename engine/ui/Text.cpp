/*
 * Strips markup in one left-to-right scan that drops bracketed runs shaped like a tag and copies
 * everything else.
 */
#include "engine/ui/Text.h"

#include <cctype>

namespace engine {

namespace {
// "<b>", "</color>", "<size=20>", "<color=#ff0000ff>": a name of letters, optionally "=value".
bool LooksLikeTag(const std::string& s, size_t open, size_t close) {
    size_t i = open + 1;
    if (i < close && s[i] == '/') ++i;
    const size_t nameStart = i;
    while (i < close && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    // A tag needs at least one letter, so a bracketed number stays in the text.
    if (i == nameStart) return false;
    return i == close || s[i] == '=';
}
}  // namespace

std::string StripMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string::npos && LooksLikeTag(text, i, close)) {
                i = close + 1;
                continue;
            }
        }
        // A '<' that opens no tag is copied alone, so a real tag later on is still found.
        out += text[i++];
    }
    return out;
}

std::string TextBase::PlainText() const { return StripMarkup(text); }

}  // namespace engine
