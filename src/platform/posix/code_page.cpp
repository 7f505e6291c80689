/*
 * Converts between UTF-8 and UTF-16 with the standard codecvt facet, whichever code page is asked
 * for. Widen and Narrow share the loop in Convert and differ in the direction they pass to it.
 */
#include "platform/code_page.h"

#include <locale>

namespace ZRV::Platform
{
namespace
{

using Converter = std::codecvt<char16_t, char8_t, std::mbstate_t>;

/// Runs one direction of the converter over a whole text, replacing each unit at which it gets stuck.
template <class To, class From, class Step>
std::basic_string<To> Convert(std::basic_string_view<From> text, std::basic_string_view<To> replacement, Step step)
{
    const auto& converter = std::use_facet<Converter>(std::locale::classic());
    constexpr size_t kMostUnitsPerUnit = 3;
    // Three is the worst case: the single UTF-16 unit of the euro sign becomes 3 bytes, as does
    // the replacement. The output therefore cannot run full, and a stop short of the end means bad
    // input.
    std::basic_string<To> result(text.size() * kMostUnitsPerUnit, To{});
    const From* from = text.data();
    const From* const end = from + text.size();
    To* to = result.data();
    while (from != end)
    {
        std::mbstate_t state{};
        (converter.*step)(state, from, end, from, to, result.data() + result.size(), to);
        if (from != end)
        {
            to += replacement.copy(to, replacement.size());
            // Skipping one unit guarantees progress: the bytes FF 41 become U+FFFD and "A".
            ++from;
        }
    }
    result.resize(to - result.data());
    return result;
}

} // namespace

std::u16string Widen(std::string_view text, CodePage)
{
    return Convert<char16_t, char8_t>(std::u8string(text.begin(), text.end()), u"\uFFFD", &Converter::in);
}

std::string Narrow(std::u16string_view text, CodePage)
{
    const std::u8string narrow = Convert<char8_t, char16_t>(text, u8"\uFFFD", &Converter::out);
    return {narrow.begin(), narrow.end()};
}

} // namespace ZRV::Platform
