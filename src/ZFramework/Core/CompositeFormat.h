#pragma once
// Composite formatting as the framework's texts are written: "{0}", "{1,-6}", "{0:00}", "{1:0.0}",
// "{0:D3}", "{0:F2}", "{0:N0}", "{0:X}"; "{{" and "}}" stand for single braces. A text that is not a
// valid composite format for its arguments (unmatched brace, index with no argument) throws
// std::runtime_error and produces nothing.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ZFramework {

class FormatArg {
public:
    struct Null {};
    using Value = std::variant<Null, bool, std::int64_t, std::uint64_t, float, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : _value(v) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(long double v) : _value(static_cast<double>(v)) {}
    FormatArg(const char* v) : _value(v ? std::string(v) : std::string()) {}
    FormatArg(std::string v) : _value(std::move(v)) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) _value = static_cast<std::int64_t>(v);
        else _value = static_cast<std::uint64_t>(v);
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
    // Anything else with a stream output operator is formatted through it.
    template <class T,
              std::enable_if_t<!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                                   !std::is_convertible_v<T, std::string_view> &&
                                   !std::is_same_v<std::decay_t<T>, FormatArg> &&
                                   std::is_same_v<decltype(std::declval<std::ostream&>() << std::declval<const T&>()),
                                                  std::ostream&>,
                               int> = 0>
    FormatArg(const T& v) {
        std::ostringstream out;
        out << v;
        _value = out.str();
    }

    const Value& Get() const { return _value; }

private:
    Value _value;
};

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, std::vector<FormatArg>{FormatArg(args)...});
}

// The default text of a value ("True", shortest round-trip floats, decimal integers).
std::string ToText(const FormatArg& arg);

} // namespace ZFramework
