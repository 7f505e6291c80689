/*
 * Converts between UTF-16 and a code page with the Windows conversion calls, each run once to
 * measure and once to fill.
 */
#include "platform/code_page.h"

#include "platform/windows/wide.h"

#include <windows.h>

namespace ZRV::Platform
{

std::u16string Widen(std::string_view text, CodePage codePage)
{
    const auto convert = [&](wchar_t* buffer, size_t size) {
        return MultiByteToWideChar(static_cast<UINT>(codePage), 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size));
    };
    // With size 0 the call only returns the length needed. The input's length is passed
    // explicitly, so no terminator is counted; empty input measures 0 and gives an empty string.
    std::u16string wide(convert(nullptr, 0), u'\0');
    convert(AsWideBuffer(wide), wide.size());
    return wide;
}

std::string Narrow(std::u16string_view text, CodePage codePage)
{
    const auto convert = [&](char* buffer, size_t size) {
        return WideCharToMultiByte(static_cast<UINT>(codePage), 0, reinterpret_cast<const wchar_t*>(text.data()),
                                   static_cast<int>(text.size()), buffer, static_cast<int>(size), nullptr, nullptr);
    };
    std::string narrow(convert(nullptr, 0), '\0');
    convert(narrow.data(), narrow.size());
    return narrow;
}

} // namespace ZRV::Platform
