/*
 * Expands placeholders of the form {index,width:style} in a format string and turns each argument
 * into text. FormatComposite scans the string once and hands each argument with its style to a
 * formatter chosen by the argument's kind. A style that is one letter with optional digits is a
 * standard format; anything else is read as a custom digit pattern. Fixed-point output of real
 * numbers, standard or custom, is rounded by one shared digit routine, so both agree on halves.
 * Malformed input is reported by throwing std::runtime_error.
 */
#include "ZFramework/Core/CompositeFormat.h"

#include "Engine/Base/Strings.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ZFramework {
namespace {

[[noreturn]] void BadFormat() { throw std::runtime_error("Input string was not in a correct format."); }

std::string ShortestDouble(double v) {
    // NaN equals nothing, itself included, so the round-trip test in the loop could never accept
    // it; both special values are named before the loop.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

// Tested with strtof, not strtod: 0.1f is done at one digit, while the same value widened to
// double would need 0.10000000149011612.
std::string ShortestFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// |v| as decimal digits rounded half away from zero to `decimals` places, from 15 significant
// digits. Returns integer digits and fraction digits.
void FixedDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
    v = std::fabs(v);
    char buf[64];
    // Fifteen digits hide the binary error of typical decimals. 1.005 is stored slightly below
    // that value, but prints as 1.00500000000000, so two places give 1.01.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) mant += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    // digits: mant with the decimal point after position exp+1.
    int pointPos = exp + 1;
    std::string digits = mant;
    // Values below 1 get leading zeros so that the point always follows at least one digit. For
    // 0.05, pointPos is -1, two zeros go in front, and 0.0500... is left with the point after the
    // first.
    if (pointPos <= 0) {
        digits = std::string(static_cast<std::size_t>(-pointPos + 1), '0') + digits;
        pointPos = 1;
    }
    int keep = pointPos + decimals; // digits kept
    // The rounding digit at index keep must exist. 1e20 to two places has keep 23 but only 15
    // digits, so nine zeros are added.
    if (static_cast<int>(digits.size()) < keep + 1)
        digits.append(static_cast<std::size_t>(keep + 1 - static_cast<int>(digits.size())), '0');
    bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i)] = '0';
            else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // A carry out of the front adds a digit: 9.99 to one place keeps 99, which turns into 00
        // and then 100, with the point moved to give 10.0.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
    fracPart = digits.substr(static_cast<std::size_t>(pointPos));
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Used to drop the minus sign when rounding leaves nothing: -0.004 to two places prints 0.00.
// Empty strings count as zero.
bool IsZeroDigits(const std::string& a, const std::string& b) {
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

// Custom numeric pattern such as "00", "000", "0.0", "0.", "#,##0.00" (one section); literal
// characters before and after the digit places are copied.
std::string CustomNumber(double v, std::string_view pattern) {
    // Everything from the first place character to the last is the body; the text outside is
    // copied. A pattern without any place character is returned unchanged and the value is not
    // shown.
    std::size_t first = pattern.find_first_of("0#.,");
    std::size_t last = pattern.find_last_of("0#.,");
    if (first == std::string_view::npos) return std::string(pattern);
    std::string_view prefix = pattern.substr(0, first), suffix = pattern.substr(last + 1);
    std::string_view body = pattern.substr(first, last - first + 1);
    std::size_t dot = body.find('.');
    std::string_view ip = body.substr(0, dot),
                     fp = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false;
    grouping = ip.find(',') != std::string_view::npos;
    // Every digit place from the first '0' on is forced.
    for (std::size_t i = ip.find('0'); i != std::string_view::npos && i < ip.size(); ++i)
        if (ip[i] == '0' || ip[i] == '#') ++minInt;
    // A '0' forces all places up to it, a '#' only allows one. "0.0##" gives minFrac 1 and maxFrac
    // 3, so 1.5 is rounded to 1.500 and trimmed back to 1.5.
    for (char c : fp) {
        if (c == '0')
            minFrac = ++maxFrac;
        else if (c == '#')
            ++maxFrac;
    }
    std::string ipart, fpart;
    FixedDigits(v, maxFrac, ipart, fpart);
    bool negative = v < 0 && !IsZeroDigits(ipart, fpart);
    while (static_cast<int>(fpart.size()) > minFrac && fpart.back() == '0') fpart.pop_back();
    // Padding comes before grouping so that added zeros are grouped like other digits. Pattern
    // "000" turns 7 into 007.
    if (static_cast<int>(ipart.size()) < minInt) ipart.insert(0, static_cast<std::size_t>(minInt) - ipart.size(), '0');
    if (grouping) ipart = Engine::GroupDigits(ipart);
    std::string out(prefix);
    if (negative) out += '-';
    out += ipart;
    if (!fpart.empty()) out += '.' + fpart;
    out += suffix;
    return out;
}

constexpr int MaxPrecision = 99;

// Returning false sends the style to the custom pattern code. Precision -1 means none was given:
// "F" gives F and -1, "x8" gives X and 8, "0.00" gives false.
bool ParseStandard(std::string_view style, char& letter, int& precision) {
    if (style.empty() || !std::isalpha(static_cast<unsigned char>(style[0]))) return false;
    for (std::size_t i = 1; i < style.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(style[i]))) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(style[0])));
    precision = -1;
    if (style.size() > 1) {
        // Up to 99 places: a longer precision is a format error, not a giant string.
        precision = 0;
        for (std::size_t i = 1; i < style.size(); ++i) {
            precision = precision * 10 + (style[i] - '0');
            if (precision > MaxPrecision) BadFormat();
        }
    }
    return true;
}

std::string Signed(bool negative, const std::string& digits) {
    std::string out;
    if (negative) out += '-';
    out += digits;
    return out;
}

std::string FormatInteger(bool negative, std::uint64_t magnitude, std::string_view style, bool lowerHex) {
    char letter = 0;
    int precision = -1;
    std::string digits = std::to_string(magnitude);
    if (ParseStandard(style, letter, precision)) {
        switch (letter) {
        case 'D':
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return Signed(negative, digits);
        case 'X': {
            char buf[32];
            std::snprintf(buf, sizeof buf, lowerHex ? "%llx" : "%llX", static_cast<unsigned long long>(magnitude));
            std::string hex = buf;
            if (precision > static_cast<int>(hex.size()))
                hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
            return hex;
        }
        // Shares the code of F once grouped. An integer has no fraction, so the decimals are plain
        // zeros, two by default: 5 under "F1" gives 5.0.
        case 'N': digits = Engine::GroupDigits(digits); [[fallthrough]];
        case 'F': {
            int decimals = precision < 0 ? 2 : precision;
            std::string out = Signed(negative, digits);
            if (decimals > 0) out += '.' + std::string(static_cast<std::size_t>(decimals), '0');
            return out;
        }
        default: return Signed(negative, digits);
        }
    }
    double v = static_cast<double>(magnitude) * (negative ? -1.0 : 1.0);
    return CustomNumber(v, style);
}

std::string FormatReal(double v, bool isFloat, std::string_view style) {
    char letter = 0;
    int precision = -1;
    if (std::isnan(v) || std::isinf(v)) return isFloat ? ShortestFloat(static_cast<float>(v)) : ShortestDouble(v);
    if (ParseStandard(style, letter, precision)) {
        if (letter == 'F' || letter == 'N') {
            std::string ip, fp;
            int decimals = precision < 0 ? 2 : precision;
            FixedDigits(v, decimals, ip, fp);
            bool negative = v < 0 && !IsZeroDigits(ip, fp);
            // FixedDigits returns no integer digits below 1, so 0.5 under "F1" needs this zero to
            // give 0.5.
            if (ip.empty()) ip.push_back('0');
            if (letter == 'N') ip = Engine::GroupDigits(ip);
            std::string out;
            if (negative) out += '-';
            out += ip;
            if (!fp.empty()) out.append(1, '.').append(fp);
            return out;
        }
        return isFloat ? ShortestFloat(static_cast<float>(v)) : ShortestDouble(v);
    }
    return CustomNumber(v, style);
}

std::string FormatOne(const FormatArg& arg, std::string_view style) {
    if (style.empty()) return ToText(arg);
    // Read here because ParseStandard turns the letter to upper case and loses the distinction.
    bool lowerHex = style[0] == 'x';
    switch (arg.kind()) {
    case FormatArg::Kind::Int: {
        std::int64_t i = arg.AsInt();
        // Negating i directly would overflow for the smallest value. Adding 1 first gives
        // 9223372036854775807 after negation, and the final 1 is added in unsigned arithmetic.
        return FormatInteger(i < 0, i < 0 ? static_cast<std::uint64_t>(-(i + 1)) + 1 : static_cast<std::uint64_t>(i),
                             style, lowerHex);
    }
    case FormatArg::Kind::UInt: return FormatInteger(false, arg.AsUInt(), style, lowerHex);
    case FormatArg::Kind::Float: return FormatReal(arg.AsReal(), true, style);
    case FormatArg::Kind::Double: return FormatReal(arg.AsReal(), false, style);
    default: return ToText(arg);
    }
}

} // namespace

std::string ToText(const FormatArg& arg) {
    switch (arg.kind()) {
    case FormatArg::Kind::Null: return std::string();
    case FormatArg::Kind::Bool: return arg.AsBool() ? "True" : "False";
    case FormatArg::Kind::Int: return std::to_string(arg.AsInt());
    case FormatArg::Kind::UInt: return std::to_string(arg.AsUInt());
    case FormatArg::Kind::Float: return ShortestFloat(static_cast<float>(arg.AsReal()));
    case FormatArg::Kind::Double: return ShortestDouble(arg.AsReal());
    case FormatArg::Kind::Text: return arg.AsText();
    }
    return std::string();
}

// Doubled braces stand for one literal brace, and a lone closing brace is an error. "{0,6:F1}"
// with 2.5 gives three spaces and then 2.5. Arguments may be used repeatedly, in any order, or not
// at all.
std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i; // past '{'
        if (i >= n || !std::isdigit(static_cast<unsigned char>(format[i]))) BadFormat();
        std::size_t index = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // The cap stops the loop before a long run of digits can overflow the number; width
            // has the same limit.
            if (index > 1000000) BadFormat();
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || !std::isdigit(static_cast<unsigned char>(format[i]))) BadFormat();
            while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
                width = width * 10 + (format[i] - '0');
                if (width > 1000000) BadFormat();
                ++i;
            }
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view style;
        if (i < n && format[i] == ':') {
            std::size_t start = ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') BadFormat();
                ++i;
            }
            style = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') BadFormat();
        ++i;
        // Checked after the syntax, so a malformed placeholder is reported as a format error even
        // when its index is also too large.
        if (index >= args.size())
            throw std::runtime_error("Index (zero based) must be greater than or equal to zero and less than the size "
                                     "of the argument list.");
        std::string text = FormatOne(args[index], style);
        // Width is a minimum: longer text is never cut. A minus sign pads on the right, so {0,-4}
        // with 7 gives 7 and three spaces.
        if (static_cast<int>(text.size()) < width) {
            std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

} // namespace ZFramework
