// What tests need of the operating system. posix/ and windows/ are behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Testing
{

using Path = std::filesystem::path;

/// An empty value stands for a variable that is not set.
using Environment = std::map<std::string, std::string>;

/// For the few expectations that differ.
extern const bool kOnWindows;

/// ".dll" or ".so".
extern const char* const kLibraryExtension;

/// An absolute path as the library takes and gives it: Z:\a\b for /a/b.
std::string WindowsPath(const Path& path);
Path ExecutablePath();

/// Not while another thread may read the environment. An empty value removes the variable.
void SetVariable(const std::string& name, const std::string& value);
std::string GetVariable(const std::string& name);

enum class Language
{
    EnglishUs = 1033,
    EnglishUk = 2057,
    French = 1036
};

/// The language in which the calling thread gets texts from a string table.
void SetLanguage(Language language);

/// Starts Windows Sockets, as an application must. Tests call StartNetwork().
bool StartSockets();

size_t CountThreads();

/// The system's number for the calling thread, which the library puts in the names of the drafts that it writes
/// beside a file.
uint32_t ThisThreadId();

/// Open handles, or file descriptors.
size_t CountHandles();

/// Sets every event of the process, as a neighbour's stray signals to handles that it has closed, and whose numbers
/// the system has given again, may in time. @return False where objects of the system have no such numbers.
bool SignalEveryEvent();

/// What the count may grow by without a leak: MinGW's run-time gives a lock an event when it is first contended.
inline constexpr size_t kHandleSlack = 8;

size_t ResidentBytes();

/// What is allocated and not yet freed, by the whole process. Empty under the thread sanitizer, whose total now and
/// then moves by a whole large block for good, while what was allocated and freed, counted block by block, did not.
std::optional<size_t> HeapBytes();

/// @return Null on failure.
void* LoadModule(const Path& file);
void UnloadModule(void* module);
bool IsModuleLoaded(const Path& file);

using AnyFunction = void (*)();
AnyFunction FindFunction(void* module, const char* name);

/// What ChildProcess is made of. The process writes all its output to a file, and does not outlive this one.
class Process
{
public:
    Process(const Path& program, const std::vector<std::string>& arguments, const Environment& changes,
            const Path& output);
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// Kills it if it still runs.
    ~Process();

    /// @return Nothing while it runs.
    std::optional<int> GetExitCode();

private:
    intptr_t id = 0;
    std::optional<int> exitCode;
};

} // namespace Testing
