// The two logs that are always written when their folder exists, in UTF-16. Any thread may append.
#pragma once

#include "foundation/clock.h"
#include "foundation/heap_string.h"

namespace ZRV
{

/// The serial traffic. @return Whether the line was written.
bool AppendRS232Log(const char* text);

/// The set-ups of devices. @return Whether the line was written.
bool AppendSDKLog(const char* text);

CHeapStringW FormatLogTime(const TimeStamp& time);

} // namespace ZRV
