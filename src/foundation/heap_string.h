// Strings that are one pointer into the process heap, so that an outside library can take them over.
#pragma once

#include "foundation/format.h"
#include "platform/code_page.h"
#include "platform/heap.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace ZRV
{

using Platform::CodePage;

template <class Char>
class CHeapString;
using CHeapStringA = CHeapString<char>;
using CHeapStringW = CHeapString<char16_t>;

/// A terminated text, or null, which is not the same as empty. A failed allocation leaves null.
/// Arguments may point into the string that they change. One thread at a time.
template <class Char>
class CHeapString
{
public:
    using View = std::basic_string_view<Char>;
    static constexpr Char kSeparator = '\\';

    CHeapString() = default;
    CHeapString(const Char* source) { AssignOrNull(source); }
    explicit CHeapString(View source) : CHeapString(source, View()) {}
    CHeapString(const CHeapString& other) : CHeapString(other.text) {}
    CHeapString(CHeapString&& other) noexcept : text(other.Detach()) {}
    ~CHeapString() { Platform::Deallocate(text); }

    /// At most `length` characters of the source; null for a negative length.
    CHeapString(const Char* source, int32_t length)
    {
        int32_t count = 0;
        while (source != nullptr && count < length && source[count] != Char{})
            ++count;
        if (length >= 0)
            *this = CHeapString(View(source, count));
    }

    CHeapString& operator=(CHeapString other) noexcept { return MoveAssign(other); }

    const Char* Get() const { return text; }
    View Text() const { return TextOrEmpty(text); }
    bool IsNull() const { return text == nullptr; }
    bool IsEmpty() const { return Text().empty(); }

    /// Hands the buffer to the caller, who frees it to the process heap.
    [[nodiscard]] Char* Detach() { return std::exchange(text, nullptr); }

    /// A null source gives the empty string.
    const Char* Assign(const Char* source) { return (*this = CHeapString(TextOrEmpty(source))).text; }
    CHeapString& AssignOrNull(const Char* source) { return *this = source ? CHeapString(View(source)) : CHeapString(); }

    CHeapString& MoveAssign(CHeapString& other) noexcept
    {
        Platform::Deallocate(std::exchange(text, other.Detach()));
        return *this;
    }

    CHeapString& Append(const Char* tail)
    {
        return TextOrEmpty(tail).empty() ? *this : *this = CHeapString(Text(), View(tail));
    }

    CHeapString Left(int32_t count) const { return Mid(0, count); }

    CHeapString Mid(int32_t start, int32_t count) const
    {
        if (count < 1)
            return {};
        return CHeapString(Text().substr(std::min<size_t>(std::max(start, 0), Text().size()), count));
    }

    /// These two give null when nothing is left.
    CHeapString TrimRight(Char character) const { return Before(Text().find_last_not_of(character) + 1); }

    CHeapString TrimRightAny(const Char* set) const
    {
        return TextOrEmpty(set).empty() ? *this : Before(Text().find_last_not_of(set) + 1);
    }

    bool IsAbsolutePath() const
    {
        const View path = Text();
        return (path.size() >= 2 && path[0] == kSeparator && path[1] == kSeparator) ||
               (path.size() >= 3 && path[1] == ':' && path[2] == kSeparator);
    }

    static CHeapString CombinePath(const CHeapString& base, const CHeapString& relative)
    {
        if (relative.IsAbsolutePath())
            return relative;
        CHeapString path = base;
        if (!base.IsEmpty() && base.Text().back() != kSeparator)
            path = CHeapString(base.Text(), View(&kSeparator, 1));
        path.Append(relative.text);
        return path;
    }

    /// What follows the last backslash.
    CHeapString FileName() const
    {
        return IsNull() ? CHeapString() : CHeapString(Text().substr(Text().rfind(kSeparator) + 1));
    }

    /// What precedes the last backslash or slash; null when that is nothing.
    CHeapString DirName() const
    {
        constexpr Char kSeparators[] = {kSeparator, '/', 0};
        return Before(Text().find_last_of(kSeparators));
    }

    /// The file name without its extension; null when it lacks either.
    CHeapString FileTitle() const
    {
        const CHeapString name = FileName();
        return name.Before(name.Text().rfind('.'));
    }

    /// The end of the file name from its last dot on; empty without one.
    View Extension() const
    {
        constexpr Char kMarks[] = {'.', kSeparator, '/', 0};
        const size_t mark = Text().find_last_of(kMarks);
        return mark != View::npos && Text()[mark] == '.' ? Text().substr(mark) : View();
    }

    CHeapString InsertBeforeExtension(const Char* suffix) const
    {
        const View extension = Extension();
        const CHeapString stem(Text().substr(0, Text().size() - extension.size()), TextOrEmpty(suffix));
        return CHeapString(stem.Text(), extension);
    }

    static CHeapString FormatInt(const char* format, int32_t value)
    {
        return CHeapString(FormatText(TextOrEmpty(format), value));
    }

    static CHeapString FormatStr(const char* format, const char* value)
    {
        return CHeapString(FormatText(TextOrEmpty(format), value));
    }

    /// Each of these is for the form that it converts from. Null stays null.
    CHeapStringW ToWide(CodePage codePage = CodePage::Ansi) const;
    CHeapStringA ToNarrow(CodePage codePage = CodePage::Ansi) const;

private:
    CHeapString(View head, View tail)
        : text(static_cast<Char*>(Platform::AllocateZeroed((head.size() + tail.size() + 1) * sizeof(Char))))
    {
        if (text != nullptr)
            std::ranges::copy(tail, std::ranges::copy(head, text).out);
    }

    CHeapString Before(size_t end) const
    {
        return end == 0 || end == View::npos ? CHeapString() : CHeapString(Text().substr(0, end));
    }

    Char* text = nullptr;
};

template <>
inline CHeapStringW CHeapStringA::ToWide(CodePage codePage) const
{
    return IsNull() ? CHeapStringW() : CHeapStringW(Platform::Widen(Text(), codePage));
}

template <>
inline CHeapStringA CHeapStringW::ToNarrow(CodePage codePage) const
{
    return IsNull() ? CHeapStringA() : CHeapStringA(Platform::Narrow(Text(), codePage));
}

static_assert(sizeof(CHeapStringA) == sizeof(char*));

/// Copies as much as fits into `size` characters, and always terminates.
template <class Char>
void CopyString(Char* destination, const Char* source, int32_t size)
{
    if (destination != nullptr && size >= 1)
        destination[TextOrEmpty(source).copy(destination, size - 1)] = Char{};
}

inline constexpr auto& CopyStringA = CopyString<char>;
inline constexpr auto& CopyStringW = CopyString<char16_t>;

} // namespace ZRV
