#include "foundation/logger.h"

#include "foundation/clock.h"
#include "foundation/file.h"
#include "foundation/path.h"
#include "foundation/process_wide.h"
#include "platform/process.h"

#include <cstdlib>

namespace ZRV
{
namespace
{

std::string GetSetting(const char* variableFormat, const CHeapStringA& name)
{
    const CHeapStringA variable = CHeapStringA::FormatStr(variableFormat, name.Get());
    return Platform::Narrow(Platform::GetEnvironmentText(variable.Get()).value_or(u""));
}

} // namespace

namespace Log
{

CLogger<char>& CLogger<char>::Instance()
{
    static ProcessWide<CLogger> logger;
    return *logger;
}

void CLogger<char>::Configure(const char* loggerName)
{
    constexpr int kBitsPerMiB = 20;
    name = loggerName;
    CHeapStringA file = name;
    uint64_t sizeMiB = 0;
    ReadLogSettings(file, sizeMiB, verbosity);
    enabled = sizeMiB != 0;
    SetFileName(file.Get());
    maxSize = std::min(sizeMiB, ~uint64_t{0} >> kBitsPerMiB) << kBitsPerMiB;
}

void CLogger<char>::SetFileName(const char* newName)
{
    CHeapStringW file = CHeapStringA(newName).ToWide();
    if (file.IsEmpty())
        file = GetExecutablePathW().FileTitle().Append(u".LOG");
    fileName = GetPathUnder("ZRVLOG", file.Get()).ToNarrow();
    currentFile = nullptr;
}

void CLogger<char>::Write(const CHeapStringA& text)
{
    const std::string line = FormatLocalTime("\n%Y-%m-%d %H:%M:%S > ").append(text.Text());

    const CLockGuard guard(lock, "ZRV::Log::CLogger<char>::Write");
    const auto status = Platform::GetFileStatus(Platform::Widen(currentFile.Text()));
    if (currentFile.IsEmpty() || !status || status->size + line.size() > maxSize)
        currentFile = MakeTimestampedFileName(fileName);
    CFileHandleA(currentFile, FileMode::Append).Write(AsBytes(line));
}

} // namespace Log

void ReadLogSettings(CHeapStringA& name, uint64_t& sizeMiB, int32_t& verbosity)
{
    // strtoull would take a negative size for a huge one.
    sizeMiB = std::max(std::strtoll(GetSetting("ZRVLOG_%s", name).c_str(), nullptr, 10), 0LL);

    const std::string level = GetSetting("ZRVLOG_VERBOSITY_%s", name);
    verbosity = level.empty() ? -1 : 0;
    ScanText(level, "%d", verbosity);

    name.Append(".LOG");
}

CHeapStringA MakeTimestampedFileName(const CHeapStringA& path)
{
    return path.InsertBeforeExtension(FormatLocalTime("_%Y%m%d_%H%M%S").c_str());
}

} // namespace ZRV
