/*
 * Answers questions about the host process with Win32 calls. Texts of unknown length go through
 * one loop with a growing buffer, while pinning and the string table first need the handle of the
 * module that holds this code. Failed lookups come back as nothing, null or an empty text.
 */
#include "platform/process.h"

#include "platform/code_page.h"
#include "platform/windows/wide.h"

#include <windows.h>

namespace ZRV::Platform
{
namespace
{

HMODULE ThisModule(DWORD flags)
{
    // Its address lies in this library, which is how the lookup tells it from the host's
    // executable.
    static const wchar_t anchor = 0;
    HMODULE module = nullptr;
    // Callers add a flag that either pins the module or leaves its reference count alone; with
    // neither, each call would add a reference that nobody releases.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | flags, &anchor, &module);
    return module;
}

/// Calls `read(buffer, size)`, which answers the length or 0, with ever larger buffers until the text fits.
template <class Read>
std::optional<std::u16string> ReadText(Read read)
{
    constexpr size_t kStep = 256;
    for (std::u16string text(kStep, u'\0');; text.resize(text.size() + kStep))
    {
        const DWORD length = read(AsWideBuffer(text), static_cast<DWORD>(text.size()));
        // An empty variable thus looks the same as a missing one.
        if (length == 0)
            return std::nullopt;
        // A text that does not fit is answered with at least the buffer's size. For 300 characters
        // the round with 256 fails this test, and the one with 512 returns 300.
        if (length < text.size())
            return text.substr(0, length);
    }
}

} // namespace

std::optional<std::u16string> GetEnvironmentText(const char* name)
{
    const std::u16string wideName = Widen(name);
    return ReadText([&](wchar_t* text, DWORD size) { return GetEnvironmentVariableW(AsWide(wideName), text, size); });
}

std::optional<std::u16string> GetEnvironmentFolder(const char* name)
{
    return GetEnvironmentText(name);
}

std::optional<std::u16string> GetExecutablePath()
{
    return ReadText([](wchar_t* text, DWORD size) { return GetModuleFileNameW(nullptr, text, size); });
}

void* OpenLibrary(const std::u16string& nameOrPath)
{
    return LoadLibraryW(AsWide(nameOrPath));
}

Symbol FindSymbol(void* library, const char* name)
{
    return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PinThisModule()
{
    ThisModule(GET_MODULE_HANDLE_EX_FLAG_PIN);
}

void LoadResourceText(uint32_t id, char* buffer, int32_t size)
{
    // The buffer needs room for at least this terminator, which is all it holds when the id has no
    // text.
    buffer[0] = '\0';
    LoadStringA(ThisModule(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT), id, buffer, size);
}

std::optional<std::tm> ToLocalTime(std::time_t time)
{
    std::tm local{};
    if (localtime_s(&local, &time) != 0)
        return std::nullopt;
    return local;
}

void WriteToDebugger(const std::u16string& text)
{
    OutputDebugStringW(AsWide(text));
}

} // namespace ZRV::Platform
