#include "foundation/plain_logs.h"

#include "foundation/file.h"
#include "foundation/path.h"
#include "foundation/text_stream.h"

namespace ZRV
{
namespace
{

bool AppendLine(const char16_t* fileName, const char* text)
{
    constexpr uint64_t kUsualLineSize = 2048;
    const CFileHandleW file(GetAllUsersPath(u"ZRV\\Tirano\\Logs\\").Append(fileName), FileMode::Append);
    if (!file.IsOpen())
        return false;

    CTextStream line(kUsualLineSize);
    line.AppendStringW(FormatLogTime(TimeStamp::Now())).AppendSeparator().AppendTextA(text).AppendEndOfLine();

    // One write, so that lines never mix, and taking turns with the other threads and processes that log here.
    return file.Write(AsBytes(DecodeTextToWide(line, CodePage::Ansi).Text()));
}

} // namespace

bool AppendRS232Log(const char* text)
{
    return AppendLine(u"RS232.log", text);
}

bool AppendSDKLog(const char* text)
{
    return AppendLine(u"SDK.log", text);
}

CHeapStringW FormatLogTime(const TimeStamp& time)
{
    return CHeapStringA(FormatLocalTime("%Y-%m-%d %H:%M:%S", time)).ToWide();
}

} // namespace ZRV
