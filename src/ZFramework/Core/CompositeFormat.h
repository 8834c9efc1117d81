#pragma once
// Composite formatting as the framework's texts are written: "{0}", "{1,-6}", "{0:00}", "{1:0.0}",
// "{0:D3}", "{0:F2}", "{0:N0}", "{0:X}"; "{{" and "}}" stand for single braces. A text that is not a
// valid composite format for its arguments (unmatched brace, index with no argument, a precision
// above 99) throws std::runtime_error and produces nothing.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZFramework {

class FormatArg {
public:
    enum class Kind { Null, Bool, Int, UInt, Float, Double, Text };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : _kind(Kind::Bool), _bool(v) {}
    FormatArg(float v) : _kind(Kind::Float), _real(v) {}
    FormatArg(double v) : _kind(Kind::Double), _real(v) {}
    FormatArg(long double v) : _kind(Kind::Double), _real(static_cast<double>(v)) {}
    FormatArg(const char* v) : _kind(Kind::Text), _text(v ? v : "") {}
    FormatArg(std::string v) : _kind(Kind::Text), _text(std::move(v)) {}
    FormatArg(std::string_view v) : _kind(Kind::Text), _text(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0> FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Int;
            _int = static_cast<std::int64_t>(v);
        } else {
            _kind = Kind::UInt;
            _uint = static_cast<std::uint64_t>(v);
        }
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    // Anything else with a stream output operator is formatted through it.
    template <
        class T,
        std::enable_if_t<
            !std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::is_convertible_v<T, std::string_view> &&
                !std::is_same_v<std::decay_t<T>, FormatArg> &&
                std::is_same_v<decltype(std::declval<std::ostream&>() << std::declval<const T&>()), std::ostream&>,
            int> = 0>
    FormatArg(const T& v) : _kind(Kind::Text) {
        std::ostringstream out;
        out << v;
        _text = out.str();
    }

    Kind kind() const { return _kind; }
    bool AsBool() const { return _bool; }
    std::int64_t AsInt() const { return _int; }
    std::uint64_t AsUInt() const { return _uint; }
    double AsReal() const { return _real; }
    const std::string& AsText() const { return _text; }

private:
    Kind _kind = Kind::Null;
    bool _bool = false;
    std::int64_t _int = 0;
    std::uint64_t _uint = 0;
    double _real = 0.0;
    std::string _text;
};

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

template <class... A> std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, std::vector<FormatArg>{FormatArg(args)...});
}

// The default text of a value ("True", shortest round-trip floats, decimal integers).
std::string ToText(const FormatArg& arg);

} // namespace ZFramework
