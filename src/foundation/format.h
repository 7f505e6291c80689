// Writing and reading text in the manner of printf and scanf, but checked by type and whatever the process's locale.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace ZRV
{

/// A null text reads as an empty one.
template <class Char>
std::basic_string_view<Char> TextOrEmpty(const Char* text)
{
    return text != nullptr ? text : std::basic_string_view<Char>();
}

/// Compares ASCII letters without regard to case.
bool EqualsIgnoringCase(std::string_view left, std::string_view right);

/// Writes line ends and tabs as \r, \n and \t, and the other control characters as \xHH, so that a value from
/// outside stays inside its line of a log. Other characters, backslashes among them, are kept.
std::string EscapeControls(std::string_view text);

struct FormatArgument
{
    template <class Integer>
    requires std::integral<Integer> || std::is_enum_v<Integer> FormatArgument(Integer integer)
        : value(static_cast<int64_t>(integer))
    {
    }
    FormatArgument(double real) : value(real) {}
    FormatArgument(const char* text) : value(TextOrEmpty(text)) {}
    FormatArgument(std::string_view text) : value(text) {}
    FormatArgument(const std::string& text) : value(std::string_view(text)) {}

    std::variant<int64_t, double, std::string_view> value;
};

using ScanTarget = std::variant<int32_t*, double*>;

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);
bool ScanList(std::string_view text, std::string_view format, std::span<const ScanTarget> targets);

/// Knows %d, %x, %X, %c, %p (of an address given as an integer), %g, %lg, %s and %%, with a width and the flag 0.
template <class... Arguments>
std::string FormatText(std::string_view format, const Arguments&... arguments)
{
    return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}

/// Knows %d, %*d and %lg. A number that is not finite, or does not fit, does not read.
/// @return Whether every value was read. Those before the first failure are stored.
template <class... Values>
bool ScanText(std::string_view text, std::string_view format, Values&... values)
{
    return ScanList(text, format, std::array<ScanTarget, sizeof...(Values)>{&values...});
}

} // namespace ZRV
