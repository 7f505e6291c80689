#include "foundation/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ZRV
{
namespace
{

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

/// What follows a percent sign.
struct Conversion
{
    bool skipped = false;
    char padding = ' ';
    size_t width = 0;
    char letter = '%';
};

char ToUpper(char character)
{
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

bool Consume(std::string_view& text, char character)
{
    const bool found = text.starts_with(character);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

void SkipWhiteSpace(std::string_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

template <class Number>
bool ConsumeNumber(std::string_view& text, Number& number)
{
    Number read{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || !std::isfinite(static_cast<double>(read)))
        return false;
    text.remove_prefix(end - text.data());
    number = read;
    return true;
}

Conversion ConsumeConversion(std::string_view& format)
{
    Conversion conversion;
    conversion.skipped = Consume(format, '*');
    conversion.padding = Consume(format, '0') ? '0' : ' ';
    ConsumeNumber(format, conversion.width);
    Consume(format, 'l');
    if (!format.empty())
    {
        conversion.letter = format.front();
        format.remove_prefix(1);
    }
    if (conversion.letter == 'p')
        return {.padding = '0', .width = 2 * sizeof(void*), .letter = 'p'};
    return conversion;
}

template <class... Arguments>
std::string ToChars(Arguments... arguments)
{
    std::array<char, 32> digits{};
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), arguments...).ptr};
}

std::string Convert(int64_t value, char letter)
{
    if (letter == 'c')
        return {static_cast<char>(value)};
    if (letter == 'd')
        return ToChars(value);

    std::string digits = ToChars(letter == 'p' ? static_cast<uint64_t>(value) : static_cast<uint32_t>(value), 16);
    if (letter != 'x')
        std::ranges::transform(digits, digits.begin(), ToUpper);
    return digits;
}

std::string Convert(double value, char /*letter*/)
{
    constexpr int kSignificantDigits = 6;
    return ToChars(value, std::chars_format::general, kSignificantDigits);
}

std::string Convert(std::string_view value, char /*letter*/)
{
    return std::string(value);
}

std::string Pad(std::string field, const Conversion& conversion)
{
    const size_t position = conversion.padding == '0' && field.starts_with('-') ? 1 : 0;
    field.insert(position, conversion.width - std::min(conversion.width, field.size()), conversion.padding);
    return field;
}

bool ScanField(std::string_view& text, ScanTarget target)
{
    SkipWhiteSpace(text);
    if (Consume(text, '+') && text.starts_with('-'))
        return false;
    return std::visit([&](auto* value) { return ConsumeNumber(text, *value); }, target);
}

} // namespace

bool EqualsIgnoringCase(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, {}, ToUpper, ToUpper);
}

std::string EscapeControls(std::string_view text)
{
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr int kBitsPerHexDigit = 4;
    constexpr unsigned char kLowDigit = 0xF;
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text)
    {
        const auto code = static_cast<unsigned char>(character);
        if (code >= kFirstPrintable && code != kDelete)
            escaped += character;
        else if (character == '\r')
            escaped += "\\r";
        else if (character == '\n')
            escaped += "\\n";
        else if (character == '\t')
            escaped += "\\t";
        else
            escaped.append("\\x")
                .append(1, kHexDigits[code >> kBitsPerHexDigit])
                .append(1, kHexDigits[code & kLowDigit]);
    }
    return escaped;
}

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments)
{
    std::string result;
    while (!format.empty())
    {
        if (!Consume(format, '%'))
        {
            result += format.front();
            format.remove_prefix(1);
            continue;
        }
        const Conversion conversion = ConsumeConversion(format);
        if (conversion.letter == '%' || arguments.empty())
        {
            result += '%';
            continue;
        }
        const std::string field =
            std::visit([&](auto value) { return Convert(value, conversion.letter); }, arguments.front().value);
        arguments = arguments.subspan(1);
        result += Pad(field, conversion);
    }
    return result;
}

bool ScanList(std::string_view text, std::string_view format, std::span<const ScanTarget> targets)
{
    while (!targets.empty() && !format.empty())
    {
        const char expected = format.front();
        format.remove_prefix(1);
        if (expected == '%')
        {
            int32_t unused = 0;
            const bool skipped = ConsumeConversion(format).skipped;
            if (!ScanField(text, skipped ? &unused : targets.front()))
                return false;
            targets = targets.subspan(skipped ? 0 : 1);
        }
        else if (kWhiteSpace.find(expected) != std::string_view::npos)
            SkipWhiteSpace(text);
        else if (!Consume(text, expected))
            return false;
    }
    return targets.empty();
}

} // namespace ZRV
