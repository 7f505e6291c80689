// Converting between narrow text and UTF-16. What cannot be converted becomes a replacement character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ZRV::Platform
{

enum class CodePage : uint32_t
{
    Ansi = 0, ///< The system's own; UTF-8 on POSIX.
    Utf8 = 65001
};

std::u16string Widen(std::string_view text, CodePage codePage = CodePage::Ansi);
std::string Narrow(std::u16string_view text, CodePage codePage = CodePage::Ansi);

} // namespace ZRV::Platform
