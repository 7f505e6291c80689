/*
 * Answers the tests' questions about the process through Win32 and runs their child processes. A
 * Process gets a merged environment and an output file when it is made, joins a job shared by all
 * children, and keeps its process handle as a number until the destructor closes it. The counts of
 * threads, handles and heap bytes are taken afresh at each call, so a test can compare two of
 * them.
 */
#include "support/system.h"

#include <cstring>
#include <iostream>
#include <system_error>

#include <winsock2.h>

#include <psapi.h>
#include <tlhelp32.h>

namespace Testing
{
namespace
{

/// Its handle closes when this process ends, however that happens, and takes the children along.
HANDLE ChildrenJob()
{
    // Made once and not closed here, so that the system closes it at the end of the process. Later
    // calls only set the same limit again.
    static const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

std::string ChangedEnvironment(const Environment& changes)
{
    // Entries follow each other, each with its own null, and the string's terminator adds the null
    // that ends the block. With A=1 and B=2 set, changes of A to nothing and C to 3 give B=2, C=3.
    std::string block;
    char* const current = GetEnvironmentStringsA();
    for (const char* entry = current; *entry != '\0'; entry += std::strlen(entry) + 1)
        if (const std::string text = entry; !changes.contains(text.substr(0, text.find('='))))
            block += text + '\0';
    FreeEnvironmentStringsA(current);
    for (const auto& [name, value] : changes)
        if (!value.empty())
            block += name + '=' + value + '\0';
    return block;
}

} // namespace

const bool kOnWindows = true;
const char* const kLibraryExtension = ".dll";

std::string WindowsPath(const Path& path)
{
    return std::filesystem::absolute(path).make_preferred().string();
}

Path ExecutablePath()
{
    std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
    // The call returns the length without the terminator, which cuts the buffer to the path.
    path.resize(GetModuleFileNameW(nullptr, path.data(), path.size()));
    return path;
}

void SetVariable(const std::string& name, const std::string& value)
{
    // This changes both the C library's copy and the system's.
    _putenv_s(name.c_str(), value.c_str());
}

void SetLanguage(Language language)
{
    SetThreadLocale(static_cast<LCID>(language));
    SetThreadUILanguage(static_cast<LANGID>(language));
}

bool StartSockets()
{
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

uint32_t ThisThreadId()
{
    return GetCurrentThreadId();
}

size_t CountThreads()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    // Thread32First fails unless dwSize is set.
    THREADENTRY32 thread{.dwSize = sizeof thread};
    size_t count = 0;
    // The snapshot holds the threads of the whole system, hence the comparison of owners.
    for (bool found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

bool SignalEveryEvent()
{
    constexpr uintptr_t kStep = 4;
    constexpr uintptr_t kFarBeyondTheTable = 0x10000;
    // Tries 4, 8 and so on up to 0xFFFC. SetEvent merely fails for a number that is no event's
    // handle.
    for (uintptr_t handle = kStep; handle < kFarBeyondTheTable; handle += kStep)
        SetEvent(reinterpret_cast<HANDLE>(handle)); // NOLINT(performance-no-int-to-ptr): handles are numbers.
    return true;
}

size_t CountHandles()
{
    // Wine's GetProcessHandleCount always answers 0. Handles are small multiples of four, so try them in turn.
    constexpr uintptr_t kStep = 4;
    constexpr size_t kGapThatEndsTheTable = 256;
    size_t count = 0;
    // The gap counts closed numbers in a row. With 4, 8 and 16 open, 12 raises it to 1, 16 sets it
    // back to 0, and the count is 3 after 256 more misses.
    for (uintptr_t handle = kStep, gap = 0; gap < kGapThatEndsTheTable; handle += kStep)
    {
        DWORD flags = 0;
        const bool open = GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags);
        count += open;
        gap = open ? 0 : gap + 1;
    }
    return count;
}

size_t ResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

std::optional<size_t> HeapBytes()
{
    // The first call only asks how many heaps there are, the second fills in their handles.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    GetProcessHeaps(heaps.size(), heaps.data());
    size_t bytes = 0;
    for (const HANDLE heap : heaps)
    {
        // Keeps other threads from changing the heap during the walk.
        HeapLock(heap);
        // A zeroed entry makes HeapWalk begin at the first block. Free blocks and the heap's own
        // regions lack the busy flag and add nothing.
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            bytes += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 ? entry.cbData : 0;
        HeapUnlock(heap);
    }
    return bytes;
}

void* LoadModule(const Path& file)
{
    return LoadLibraryW(file.c_str());
}

void UnloadModule(void* module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

bool IsModuleLoaded(const Path& file)
{
    // Takes no reference, so asking does not keep the module loaded.
    return GetModuleHandleW(file.c_str()) != nullptr;
}

AnyFunction FindFunction(void* module, const char* name)
{
    // Null when the module exports no such name. Cast the result back to the function's real type
    // before calling it.
    return reinterpret_cast<AnyFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

Process::Process(const Path& program, const std::vector<std::string>& arguments, const Environment& changes,
                 const Path& output)
{
    std::string command = '"' + WindowsPath(program) + '"';
    for (const std::string& argument : arguments)
        command += " \"" + argument + '"';

    // The child gets the file only because this handle is inheritable and CreateProcessA is told
    // to pass such handles on.
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    // Appending keeps what the file already holds, and sharing lets a test read it while the child
    // writes.
    const HANDLE file = CreateFileW(output.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                    OPEN_ALWAYS, 0, nullptr);
    STARTUPINFOA startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = file, .hStdError = file};
    PROCESS_INFORMATION process{};
    std::string environment = ChangedEnvironment(changes);
    const auto start = [&] {
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, environment.data(),
                              nullptr, &startup, &process);
    };
    bool started = start();
    // Read at once, since later calls may overwrite it.
    DWORD error = GetLastError();
    // Now and then, among many processes started at once, Wine refuses one with ERROR_INTERNAL_ERROR. That one is
    // started once more, and says so.
    if (!started && error == ERROR_INTERNAL_ERROR)
    {
        std::cerr << "CreateProcessA answered ERROR_INTERNAL_ERROR for " << command << "; starting it again"
                  << std::endl;
        started = start();
        error = GetLastError();
    }
    // The child has its own copy by now. Closing comes before the throw, so that a failed start
    // leaves no handle open.
    CloseHandle(file);
    if (!started)
        throw std::system_error(error, std::system_category(), command);

    AssignProcessToJobObject(ChildrenJob(), process.hProcess);
    CloseHandle(process.hThread);
    id = reinterpret_cast<intptr_t>(process.hProcess);
}

Process::~Process()
{
    const auto process = reinterpret_cast<HANDLE>(id);
    TerminateProcess(process, EXIT_FAILURE);
    // TerminateProcess returns before the process has ended. After this wait its files are closed
    // and can be removed.
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

std::optional<int> Process::GetExitCode()
{
    const auto process = reinterpret_cast<HANDLE>(id);
    DWORD code = 0;
    // A wait of 0 only asks whether the process has ended. The code alone could not tell, as 259
    // stands for a running process but may also be an exit code.
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code))
        exitCode = code;
    return exitCode;
}

} // namespace Testing
