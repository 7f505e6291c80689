// The process that hosts the library: its environment, its modules and its debugger.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace ZRV::Platform
{

std::optional<std::u16string> GetEnvironmentText(const char* name);

/// A variable that names a folder, as a Windows path.
std::optional<std::u16string> GetEnvironmentFolder(const char* name);

/// The host's executable, not this library.
std::optional<std::u16string> GetExecutablePath();

/// Loads a library for good, by its full path or by the system's search for its name. @return Null on failure.
void* OpenLibrary(const std::u16string& nameOrPath);

using Symbol = void (*)();
Symbol FindSymbol(void* library, const char* name);

/// Fills a function pointer from a library. @return Whether the library has the function.
template <class Function>
bool BindSymbol(void* library, const char* name, Function*& function)
{
    function = reinterpret_cast<Function*>(FindSymbol(library, name));
    return function != nullptr;
}

/// Keeps this library loaded until the process ends.
void PinThisModule();

/// Copies a text of this library's string table, in the calling thread's language, cut to fit and terminated.
void LoadResourceText(uint32_t id, char* buffer, int32_t size);

std::optional<std::tm> ToLocalTime(std::time_t time);

void WriteToDebugger(const std::u16string& text);

/// The code that CallGuarded() reports for a C++ exception.
inline constexpr uint32_t kCppExceptionCode = 0xE06D7363;

/// Calls a function that is not ours and stops whatever it throws; on Windows also an access violation and the like.
/// @return The exception's code, or nothing when the function returned.
std::optional<uint32_t> CallGuarded(void (*function)(void*), void* argument);

} // namespace ZRV::Platform
