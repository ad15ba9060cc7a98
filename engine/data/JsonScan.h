#pragma once
// A cursor over JSON text for the fast readers of one known shape; they hand anything else to the full parser.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json {

class Scanner {
  public:
    explicit Scanner(std::string_view text) : s_(text) {}
    explicit Scanner(const char* text) : s_(text) {}  // a literal would fit both other forms
    // A std::string ends in '\0', which stops the plain-string scan without a bounds test on every byte.
    explicit Scanner(const std::string& text) : s_(text), terminated_(true) {}

    void Ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Only whitespace is left.
    bool End() {
        Ws();
        return i_ == s_.size();
    }

    // A string with its escapes decoded (\u escapes, surrogate pairs too, become UTF-8). Other bytes pass
    // through as they are, so any text that was written reads back the same. False on a raw control
    // character, a bad escape or the end of the text.
    bool ReadString(std::string& out);

    // A string of printable ASCII without escapes, as a view into the text. False on anything else.
    // Kept inline: the weapon stat check runs it for every cell of a part table.
    [[gnu::always_inline]] bool ReadPlainString(std::string_view& out) {
        if (!Eat('"')) return false;
        const char* const text = s_.data();
        const size_t n = s_.size();
        size_t k = i_;
        if (terminated_) {
            while (kPlainChar[static_cast<unsigned char>(text[k])]) ++k;
        } else {
            while (k < n && kPlainChar[static_cast<unsigned char>(text[k])]) ++k;
            if (k == n) return false;
        }
        if (text[k] != '"') return false;  // an escape, a control or non-ASCII byte, or the end
        out = s_.substr(i_, k - i_);
        i_ = k + 1;
        return true;
    }

  private:
    static constexpr std::array<bool, 256> kPlainChar = [] {
        std::array<bool, 256> t{};
        for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
        return t;
    }();

    bool Hex4(uint32_t& v);

    std::string_view s_;
    size_t i_ = 0;
    bool terminated_ = false;
};

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace engine::json
