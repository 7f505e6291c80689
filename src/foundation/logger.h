// The levelled log of the whole process, which environment variables switch on.
#pragma once

#include "foundation/heap_string.h"
#include "foundation/locks.h"

namespace ZRV
{

enum class LogLevel : int32_t
{
    Failure = 1,
    Warning = 2,
    Result = 3,
    Detail = 4,
    Traffic = 5,
    Dump = 6
};

namespace Log
{

template <class Char>
class CLogger;

/// Any thread may log. The settings are made before there are other threads. Nothing is buffered, so every line
/// survives a crash of the host.
template <>
class CLogger<char>
{
public:
    CLogger() { SetFileName(nullptr); }

    static CLogger& Instance();

    /// Takes a name, and the settings that the environment has for that name.
    void Configure(const char* loggerName);

    /// A relative name goes into the folder that ZRVLOG names; without a name the host's is used.
    void SetFileName(const char* newName);

    const CHeapStringA& GetName() const { return name; }
    const CHeapStringA& GetFileName() const { return fileName; }
    bool IsEnabled() const { return enabled; }
    bool Wants(LogLevel level) const { return enabled && static_cast<int32_t>(level) <= verbosity; }

    /// Writes a line whatever the settings.
    void Write(const CHeapStringA& text);

    /// The format is that of FormatText().
    template <class... Arguments>
    void Log(LogLevel level, const char* format, const Arguments&... arguments)
    {
        if (Wants(level))
            Write(CHeapStringA(FormatText(TextOrEmpty(format), arguments...)));
    }

    void LogInt(LogLevel level, const char* format, int32_t value) { Log(level, format, value); }
    void LogStr(LogLevel level, const char* format, const char* value) { Log(level, format, value); }
    void LogU16(LogLevel level, const char* format, uint16_t value) { Log(level, format, value); }
    void LogDouble3(const char* format, double a, double b, double c) { Log(LogLevel::Detail, format, a, b, c); }

private:
    CHeapStringA name;
    CHeapStringA fileName; ///< Never written itself: the files carry a time stamp.
    uint64_t maxSize = uint64_t{1} << 30;
    bool enabled = true;
    int32_t verbosity = -1;

    Threading::CCriticalSection lock; ///< Guards the current file.
    CHeapStringA currentFile;
};

} // namespace Log

inline Log::CLogger<char>& Logger()
{
    return Log::CLogger<char>::Instance();
}

/// Reads the settings of a logger from the environment, and turns its name into that of its file.
void ReadLogSettings(CHeapStringA& name, uint64_t& sizeMiB, int32_t& verbosity);

/// Inserts the local time of now before the extension.
CHeapStringA MakeTimestampedFileName(const CHeapStringA& path);

/// Messages for a developer with a breakpoint. They are written nowhere.
template <class... Arguments>
void Trace(const char* /*format*/, const Arguments&... /*arguments*/)
{
}

} // namespace ZRV
