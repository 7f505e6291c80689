/*
 * Stores each variable as text and turns numbers into text and back, several of them parted by
 * spaces.
 */
#include "link/variables.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Simulator
{

std::string_view Variables::GetText(std::string_view name) const
{
    const auto found = texts.find(name);
    // The view points into the map, so it must not be kept beyond the next write to that variable.
    return found != texts.end() ? std::string_view(found->second) : "0";
}

void Variables::SetText(std::string_view name, std::string_view text)
{
    texts[std::string(name)] = text;
}

double Variables::Get(std::string_view name) const
{
    const std::string_view text = GetText(name);
    double value = 0;
    // On text without a leading number, `value` stays 0. "inf" and "nan" do parse, hence the check
    // below.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

void Variables::Set(std::string_view name, std::initializer_list<double> values)
{
    // Fixed notation gets long: the largest double has 309 digits.
    constexpr size_t kLongestNumber = 400;
    std::array<char, kLongestNumber> digits{};
    std::string text;
    for (const double value : values)
    {
        // Adding 0 turns -0 into 0.
        const auto end = std::to_chars(digits.begin(), digits.end(), value + 0.0, std::chars_format::fixed);
        text.append(text.empty() ? "" : " ").append(digits.data(), end.ptr);
    }
    SetText(name, text);
}

} // namespace Simulator
