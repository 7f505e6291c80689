/*
 * Supplies the POSIX side of what the tests need from the system: environment variables, resource
 * counts, loadable modules and child processes. The counts come from /proc and the allocator, for
 * comparison before and after an action. Process forks and executes a program with its output sent
 * to a file, and remembers the exit code once it has been collected.
 */
#include "support/system.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The sanitizers ask the program for their settings. The library copes with a failed allocation, so they must let one
// fail.
extern "C" const char* __asan_default_options()
{
    // The leak check crashes on its own guess at the thread-local storage of a library that was loaded at run time.
    return "allocator_may_return_null=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
}

extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:halt_on_error=1:second_deadlock_stack=1:atexit_sleep_ms=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

namespace Testing
{
namespace
{

/// As a shell reports them.
constexpr int kCannotRun = 127;
// Added to the signal's number: a child ended by SIGKILL, 9, reports 137.
constexpr int kFirstSignalCode = 128;

size_t CountEntries(const Path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

std::vector<std::string> ChangedEnvironment(const Environment& changes)
{
    std::vector<std::string> entries;
    // Keeps the inherited variables that the changes do not name. A change with an empty value
    // therefore removes its variable, since it is not added back below.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (const std::string text = *entry; !changes.contains(text.substr(0, text.find('='))))
            entries.push_back(text);
    for (const auto& [name, value] : changes)
        if (!value.empty())
            entries.push_back(name + '=' + value);
    return entries;
}

// The pointers lead into the given strings, which must outlive the list and stay unchanged. execve
// needs the null pointer at the end.
std::vector<char*> AsArgumentList(std::vector<std::string>& texts)
{
    std::vector<char*> list;
    for (std::string& text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

} // namespace

const bool kOnWindows = false;
const char* const kLibraryExtension = ".so";

std::string WindowsPath(const Path& path)
{
    // "/tmp/a" becomes "Z:\tmp\a".
    std::string text = "Z:" + std::filesystem::absolute(path).string();
    std::ranges::replace(text, '/', '\\');
    return text;
}

Path ExecutablePath()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

void SetVariable(const std::string& name, const std::string& value)
{
    value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
}

void SetLanguage(Language language)
{
    SetVariable("LC_ALL", language == Language::French ? "fr_FR" : language == Language::EnglishUk ? "en_GB" : "en_US");
}

bool StartSockets()
{
    return true;
}

size_t CountThreads()
{
    return CountEntries("/proc/self/task");
}

uint32_t ThisThreadId()
{
    return static_cast<uint32_t>(gettid());
}

bool SignalEveryEvent()
{
    return false;
}

size_t CountHandles()
{
    // Includes the descriptor that the listing itself holds open. It is there at each call, so
    // differences between two counts are still right.
    return CountEntries("/proc/self/fd");
}

size_t ResidentBytes()
{
    size_t totalPages = 0;
    size_t residentPages = 0;
    // The first two fields are the total and resident sizes, both in pages.
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * getpagesize();
}

std::optional<size_t> HeapBytes()
{
    if (FindFunction(RTLD_DEFAULT, "__tsan_init") != nullptr)
        return std::nullopt;
    // The address sanitizer brings an allocator of its own.
    if (const AnyFunction count = FindFunction(RTLD_DEFAULT, "__sanitizer_get_current_allocated_bytes"))
        return reinterpret_cast<size_t (*)()>(count)();
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps directly are counted apart from the rest, so both figures are
    // needed.
    return heap.uordblks + heap.hblkhd;
}

void* LoadModule(const Path& file)
{
    return dlopen(file.c_str(), RTLD_NOW);
}

void UnloadModule(void* module)
{
    dlclose(module);
}

bool IsModuleLoaded(const Path& file)
{
    // With RTLD_NOLOAD a handle comes back only if the module is already loaded. That handle adds
    // a reference, which dlclose gives back.
    void* const module = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return module != nullptr && dlclose(module) == 0;
}

AnyFunction FindFunction(void* module, const char* name)
{
    return reinterpret_cast<AnyFunction>(dlsym(module, name));
}

Process::Process(const Path& program, const std::vector<std::string>& arguments, const Environment& changes,
                 const Path& output)
{
    // Nothing may be allocated between fork and exec.
    std::vector<std::string> command = arguments;
    // By convention the first argument is the program itself.
    command.insert(command.begin(), program);
    std::vector<std::string> environment = ChangedEnvironment(changes);
    const std::vector<char*> commandList = AsArgumentList(command);
    const std::vector<char*> environmentList = AsArgumentList(environment);

    // From here two processes run this code: the parent gets the child's id and returns, the child
    // gets 0 and goes on to exec.
    id = fork();
    if (id < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (id > 0)
        return;

    // Kills the child if the thread that forked it ends first, so none is left behind by a crashed
    // test run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // The duplicates do not inherit close-on-exec, so standard output and error survive the exec
    // while the original descriptor closes.
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    execve(program.c_str(), commandList.data(), environmentList.data());
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which must not run twice.
    _exit(kCannotRun);
}

Process::~Process()
{
    // Once the exit code has been collected the system may give the id to another process, which a
    // kill would then hit.
    if (exitCode)
        return;
    kill(id, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(id, nullptr, 0);
}

std::optional<int> Process::GetExitCode()
{
    int status = 0;
    // A child can be waited for only once, so its code is kept for later calls. WNOHANG returns at
    // once, with 0, while it is still running.
    if (!exitCode && waitpid(id, &status, WNOHANG) == id)
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : kFirstSignalCode + WTERMSIG(status);
    return exitCode;
}

} // namespace Testing
