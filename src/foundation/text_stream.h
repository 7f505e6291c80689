// Building a line of text piece by piece.
#pragma once

#include "foundation/byte_buffer.h"

namespace ZRV
{

/// UTF-16 after a byte order mark, without a terminator. Numbers never follow the locale. One thread at a time.
class CTextStream : public CByteBuffer
{
public:
    explicit CTextStream(uint64_t initialCapacity = 1024) { Assign(u"\uFEFF", initialCapacity, sizeof(char16_t)); }

    CTextStream& AppendInt(int32_t value) { return AppendStringA(CHeapStringA::FormatInt("%d", value)); }
    CTextStream& AppendTextA(const char* text) { return AppendStringA(text); }
    CTextStream& AppendStringA(const CHeapStringA& text) { return AppendStringW(text.ToWide()); }
    CTextStream& AppendSeparator() { return AppendStringW(u" - "); }
    CTextStream& AppendEndOfLine() { return AppendStringW(u"\n"); }

    CTextStream& AppendStringW(const CHeapStringW& text)
    {
        Append(text.Get(), AsBytes(text.Text()).size());
        return *this;
    }
};

} // namespace ZRV
