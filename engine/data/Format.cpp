/*
 * Fills placeholder patterns and date patterns with values and returns the text. A placeholder is
 * split into index, width and specifier, and its value, if numeric, becomes a Decimal whenever it
 * fits one. The specifier then picks fixed places, padded whole numbers or a custom pattern.
 * Rounding is done on the Decimal, and the later steps only edit strings of digits. Reals that
 * have no Decimal form, or that ask for the general form, take their own path, which may write an
 * exponent. Date patterns are handled separately, one run of equal letters at a time.
 */
#include "engine/data/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Puts commas between groups of three, counted from the right. It expects bare digits, so the sign
// and fraction must be split off first. "1234567" has a lead of 1 and becomes "1,234,567".
void Group(std::string& digits) {
    if (digits.size() <= 3) return;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        // The i >= lead test keeps the unsigned subtraction from wrapping. For "12345" the lead is
        // 2, and the first comma belongs at i = 2, not before.
        if (i != 0 && i >= lead && (i - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    digits = std::move(out);
}

// Splits |v| into its integer and fraction digits.
void Split(const Decimal& v, std::string& intPart, std::string& fracPart) {
    std::string s = v.ToString();
    // The sign is dropped here, and callers take it from the rounded value instead, so that a
    // value rounding to zero gets no minus.
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    const size_t dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
}

// Rounds first, then lays out the digits with exactly `places` decimals. For -12 with one place
// the parts are "12" and "", the fraction is padded to "0", and the result is "-12.0".
std::string Fixed(const Decimal& value, int places, bool group) {
    const Decimal r = value.RoundAwayFromZero(places);
    std::string ip, fp;
    Split(r, ip, fp);
    fp.resize(static_cast<size_t>(places), '0');
    if (group) Group(ip);
    // IsNegative is false for a zero magnitude, so -0.004 at two places prints "0.00".
    std::string out = r.IsNegative() ? "-" : "";
    out += ip;
    if (places > 0) out += '.' + fp;
    return out;
}

// Accepts a count only if the whole text is a number from 0 to 99. On failure n may already have
// been changed, so it must not be used then.
bool ParseCount(std::string_view s, int& n) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && n >= 0 && n <= 99;
}

// Custom patterns of 0 # , . % with literal text around them (one section).
std::string Custom(Decimal value, std::string_view pattern) {
    size_t first = pattern.find_first_of("0#");
    // Number has seen a 0 or # somewhere in the specifier, but it may stand after the first ';'.
    // The section passed in can then have none, and is returned as plain text.
    if (first == std::string_view::npos) return std::string(pattern);
    size_t last = pattern.find_last_of("0#");
    std::string prefix, suffix;
    bool percent = false;
    // Copies the text around the digits. Quoted text and a character after a backslash are taken
    // literally, an unclosed quote runs to the end of the part, commas outside quotes are dropped,
    // and a bare '%' is printed and also turns on scaling by 100.
    auto literal = [&](std::string_view part, std::string& out) {
        for (size_t i = 0; i < part.size(); ++i) {
            char c = part[i];
            if (c == '%') {
                percent = true;
                out += '%';
            } else if (c == '\'' || c == '"') {
                size_t end = part.find(c, i + 1);
                if (end == std::string_view::npos) end = part.size();
                out.append(part.substr(i + 1, end - i - 1));
                i = end;
            } else if (c == '\\' && i + 1 < part.size()) {
                out += part[++i];
            } else if (c != ',') {
                out += c;
            }
        }
    };
    literal(pattern.substr(0, first), prefix);
    literal(pattern.substr(last + 1), suffix);
    std::string_view body = pattern.substr(first, last - first + 1);
    const size_t dot = body.find('.');
    std::string_view ib = body.substr(0, dot);
    std::string_view fb = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool group = false;
    for (char c : ib) {
        if (c == '0') ++minInt;
        // One comma anywhere among the integer digits groups the whole number: "#,##0" prints
        // 1234567 as "1,234,567".
        if (c == ',') group = true;
        if (c == '%') percent = true;
    }
    // Zeros in the integer part count from the first 0 on ("#00" pads to two).
    size_t firstZero = ib.find('0');
    if (firstZero != std::string_view::npos) {
        minInt = 0;
        for (size_t i = firstZero; i < ib.size(); ++i)
            if (ib[i] == '0' || ib[i] == '#') ++minInt;
    }
    // The last 0 sets the least number of decimals, and 0 and # together set the most. "0.0##"
    // gives 1 and 3, while "0.#0" gives 2 and 2.
    for (char c : fb) {
        if (c == '0')
            minFrac = ++maxFrac;
        else if (c == '#')
            ++maxFrac;
        else if (c == '%')
            percent = true;
    }
    // Scaling waits until the whole pattern has been scanned for '%', and must come before
    // rounding: 0.125 with "0%" becomes 12.5 and then "13%".
    if (percent) value = value * Decimal(100);
    const Decimal r = value.RoundAwayFromZero(maxFrac);
    std::string ip, fp;
    Split(r, ip, fp);
    // A lone zero is cleared so that only the pattern's zeros bring it back: 0.5 prints ".5" with
    // "#.##" but "0.50" with "0.00".
    if (ip == "0") ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    // The fraction is cut to the most places allowed, loses its trailing zeros down to the least,
    // and is then padded up to the least. With "0.0##", 1.5 stays "1.5" and 2 becomes "2.0".
    fp.resize(std::min<size_t>(fp.size(), static_cast<size_t>(maxFrac)));
    while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
    while (static_cast<int>(fp.size()) < minFrac) fp += '0';
    // Grouping comes after padding, so the added zeros are grouped too: 5 with "0,000" prints
    // "0,005".
    if (group) Group(ip);
    std::string out = r.IsNegative() ? "-" : "";
    // The minus goes before the prefix, so -5 with "No. 0" prints "-No. 5".
    out += prefix + ip;
    if (!fp.empty()) out += '.' + fp;
    out += suffix;
    return out;
}

// Applies one specifier to a Decimal. When the specifier is unknown, *ok is set to false and the
// plain text is returned, leaving the caller to log it.
std::string Number(const Decimal& v, std::string_view spec, bool* ok) {
    *ok = true;
    if (spec.empty()) return v.ToString();
    const char kind = spec[0];
    // Stays -1 when the letter has no count: D then pads nothing, and N, F and P use two places.
    int n = -1;
    // A letter counts as a standard specifier only alone or with a valid count. Otherwise the text
    // is tried as a custom pattern.
    const bool standard = std::string_view("DdNnFfPpGg").find(kind) != std::string_view::npos &&
                          (spec.size() == 1 || ParseCount(spec.substr(1), n));
    if (standard) {
        switch (kind) {
            case 'D':
            case 'd': {
                std::string ip, fp;
                // Rounds to a whole number, then pads the digits alone, so the sign is not
                // counted: -5 with "D3" gives "-005".
                Split(v.RoundAwayFromZero(0), ip, fp);
                while (static_cast<int>(ip.size()) < n) ip.insert(ip.begin(), '0');
                return (v.RoundAwayFromZero(0).IsNegative() ? "-" : "") + ip;
            }
            case 'N':
            case 'n':
                return Fixed(v, n < 0 ? 2 : n, true);
            case 'F':
            case 'f':
                return Fixed(v, n < 0 ? 2 : n, false);
            case 'P':
            case 'p':
                return Fixed(v * Decimal(100), n < 0 ? 2 : n, true) + " %";
            default:
                return v.ToString();
        }
    }
    if (spec.find_first_of("0#") != std::string_view::npos) {
        const size_t semi = spec.find(';');
        // Only the section before the first ';' is used, for negative values as well.
        return Custom(v, spec.substr(0, semi));
    }
    *ok = false;
    return v.ToString();
}

// The general text of a binary real: its digits rounded to 15 (7 for float) significant ones, written
// plainly, or with an exponent when very large or small.
std::string GeneralReal(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    // Also catches negative zero, which prints without a sign.
    if (v == 0) return "0";
    char buf[64];
    // One digit stands before the point, so digits - 1 after it gives the wanted number of
    // significant digits. The exponent is read from this rounded text and so includes any carry,
    // as when 9.99999999 becomes 1.000000e+01 at seven digits.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    int exp = std::stoi(s.substr(e + 1));
    // Exponents from -4 to digits - 1 are written plainly. For a double, 0.0001 stays plain, while
    // 0.00001 gives "1E-05" and 1e15 gives "1E+15".
    if (exp > -5 && exp < digits) {
        auto d = Decimal::FromDouble(v);
        if (digits == 7) d = Decimal::FromFloat(static_cast<float>(v));
        if (d) return d->ToString();
    }
    std::string mant = s.substr(0, e);
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return mant + eb;
}

}  // namespace

// Chooses the path by the stored type. Texts and booleans ignore the specifier.
std::string FormatValue(const FormatArg& arg, std::string_view spec) {
    bool ok = true;
    std::string out;
    if (const auto* s = std::get_if<std::string>(&arg.value)) return *s;
    if (const auto* b = std::get_if<bool>(&arg.value)) return *b ? "True" : "False";
    if (const auto* i = std::get_if<int64_t>(&arg.value))
        out = Number(Decimal(*i), spec, &ok);
    else if (const auto* u = std::get_if<uint64_t>(&arg.value))
        out = Number(Decimal::FromParts(*u, 0, false), spec, &ok);
    else if (const auto* d = std::get_if<Decimal>(&arg.value))
        out = Number(*d, spec, &ok);
    else {
        const bool isFloat = std::holds_alternative<float>(arg.value);
        const double v =
            isFloat ? static_cast<double>(std::get<float>(arg.value)) : std::get<double>(arg.value);
        const int digits = isFloat ? 7 : 15;
        // A float is rounded to 7 digits here, so 0.1f is formatted as 0.1 and not with the extra
        // digits of its double value.
        auto dec = isFloat ? Decimal::FromFloat(static_cast<float>(v)) : Decimal::FromDouble(v);
        const bool general = spec.empty() || spec == "G" || spec == "g";
        // NaN, infinities and values too large for a Decimal ignore the specifier: 1e300 with "F2"
        // prints "1E+300".
        if (general || !dec) return GeneralReal(v, digits);
        out = Number(*dec, spec, &ok);
    }
    if (!ok) Log::Warn("Format: unknown specifier \"" + std::string(spec) + "\"");
    return out;
}

// Makes a single pass over the pattern. Inserted values are not scanned again, so braces inside an
// argument print as they are.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first '}' ends the placeholder, so a specifier cannot contain one.
        const size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            Log::Warn("Format: unclosed placeholder in \"" + std::string(pattern) + "\"");
            out.append(pattern.substr(i));
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        // The colon is split off before the comma is looked for, so in "{0:#,##0}" the comma
        // belongs to the specifier and not to a width.
        const size_t colon = item.find(':');
        std::string_view head = item.substr(0, colon);
        std::string_view spec = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        const size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        int width = 0;
        int index = -1;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        bool good = r.ec == std::errc() && r.ptr == indexText.data() + indexText.size() && index >= 0 &&
                    static_cast<size_t>(index) < args.size();
        // An optional width follows the index. With 42, "{0,5}" pads on the left and "{0,-5}" on
        // the right. The width counts bytes, and longer values are not cut.
        if (good && comma != std::string_view::npos) {
            std::string_view wt = head.substr(comma + 1);
            auto wr = std::from_chars(wt.data(), wt.data() + wt.size(), width);
            good = wr.ec == std::errc() && wr.ptr == wt.data() + wt.size();
        }
        if (!good) {
            Log::Warn("Format: bad placeholder {" + std::string(item) + "} in \"" + std::string(pattern) +
                      "\"");
            out.append(pattern.substr(i, close - i + 1));
        } else {
            std::string v = FormatValue(args[static_cast<size_t>(index)], spec);
            const size_t w = static_cast<size_t>(std::abs(width));
            if (v.size() < w && width > 0) out.append(w - v.size(), ' ');
            out += v;
            if (v.size() < w && width < 0) out.append(w - v.size(), ' ');
        }
        i = close;
    }
    return out;
}

std::string FormatDate(std::string_view pattern, int year, int month, int day, int hour, int minute,
                       int second, int millisecond) {
    std::string out;
    // Pads with zeros to at least `width` digits and never shortens a longer number.
    auto num = [&out](int v, int width) {
        std::string s = std::to_string(std::abs(v));
        while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
        out += s;
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The length of the run of equal characters selects the form, so "MM" is one item of two
        // digits.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                if (n <= 2)
                    num(year % 100, n);
                else
                    num(year, n);
                break;
            case 'M':
                num(month, std::min(n, 2));
                break;
            case 'd':
                num(day, std::min(n, 2));
                break;
            case 'H':
                num(hour, std::min(n, 2));
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                num(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2));
                break;
            case 'm':
                num(minute, std::min(n, 2));
                break;
            case 's':
                num(second, std::min(n, 2));
                break;
            case 'f': {
                // Adding 1000 and dropping the first digit keeps leading zeros: 7 becomes "1007",
                // then "007". Shorter runs cut rather than round, so 987 with "ff" gives "98".
                std::string ms = std::to_string(1000 + millisecond % 1000).substr(1);
                ms.resize(std::min<size_t>(run, 3), '0');
                out += ms;
                break;
            }
            case 't':
                out +=
                    std::string_view(hour < 12 ? "AM" : "PM").substr(0, static_cast<size_t>(std::min(n, 2)));
                break;
            case '\'': {
                const size_t end = pattern.find('\'', i + 1);
                // Without a closing quote the rest of the pattern is literal. The index is set
                // just past the quoted text, so the shared step by `run` is skipped.
                const size_t stop = end == std::string_view::npos ? pattern.size() : end;
                out.append(pattern.substr(i + 1, stop - i - 1));
                i = stop + 1;
                continue;
            }
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

}  // namespace engine
