// Our UTF-16 text as Windows spells it, and back.
#pragma once

#include <string>

namespace ZRV::Platform
{

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* AsWide(const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline wchar_t* AsWideBuffer(std::u16string& text)
{
    return reinterpret_cast<wchar_t*>(text.data());
}

inline std::u16string FromWide(const wchar_t* text)
{
    const std::wstring_view view = text != nullptr ? text : L"";
    return {view.begin(), view.end()};
}

} // namespace ZRV::Platform
