/*
 * Answers questions about the process in Windows terms on a POSIX system: environment, paths,
 * libraries, resource texts and local time. Text comes in as UTF-8 and goes out as UTF-16, and
 * paths gain or lose the drive Z: on the way. The string table is compiled in; LoadResourceText
 * searches it, and PinThisModule uses its address to find the module it belongs to.
 */
#include "platform/process.h"

#include "platform/posix/path.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>

namespace ZRV::Platform
{
namespace
{

struct ResourceText
{
    uint32_t language;
    uint32_t id;
    const char* text;
};

constexpr std::array kStringTable{
#include "string_table.inc"
};

/// The Windows identifier of the language that the environment asks for, among those of the string table.
uint32_t GetLanguage()
{
    constexpr uint32_t kEnglishUs = 1033;
    constexpr uint32_t kEnglishUk = 2057;
    constexpr uint32_t kFrench = 1036;
    // The first variable that is not empty decides. With only LANG set, "fr_CA" gives 1036,
    // "en_GB.UTF-8" gives 2057 and "de_DE" falls back to 1033.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const std::u16string locale = GetEnvironmentText(variable).value_or(u"");
        if (locale.starts_with(u"fr"))
            return kFrench;
        if (!locale.empty())
            return locale.starts_with(u"en_GB") ? kEnglishUk : kEnglishUs;
    }
    return kEnglishUs;
}

std::filesystem::path GetExecutable()
{
    std::error_code ignored;
    // With an error code the call does not throw; a failure yields an empty path, which
    // GetExecutablePath turns into no value.
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

} // namespace

std::optional<std::u16string> GetEnvironmentText(const char* name)
{
    // Windows has no empty variables.
    const char* const value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return Widen(value);
}

std::optional<std::u16string> GetEnvironmentFolder(const char* name)
{
    const auto value = GetEnvironmentText(name);
    if (!value)
        return std::nullopt;
    // The variable holds a system path: "/tmp/logs" becomes "Z:\tmp\logs".
    return ToWindowsPath(Narrow(*value));
}

std::optional<std::u16string> GetExecutablePath()
{
    const std::filesystem::path path = GetExecutable();
    if (path.empty())
        return std::nullopt;
    return ToWindowsPath(path);
}

void* OpenLibrary(const std::u16string& nameOrPath)
{
    // A Windows name finds its counterpart: "codec.dll" becomes "codec.so". If the result is
    // absolute, joining it to the executable's folder leaves it as it is.
    const auto file = std::filesystem::path(ToSystemPath(nameOrPath)).replace_extension(".so");
    // Like Windows, look beside the executable first.
    if (void* const library = dlopen((GetExecutable().parent_path() / file).c_str(), RTLD_NOW))
        return library;
    return dlopen(file.c_str(), RTLD_NOW);
}

Symbol FindSymbol(void* library, const char* name)
{
    return reinterpret_cast<Symbol>(dlsym(library, name));
}

void PinThisModule()
{
    Dl_info module{};
    // RTLD_NOLOAD only finds the module that is already loaded, and RTLD_NODELETE then keeps it in
    // memory even after its last dlclose.
    if (dladdr(&kStringTable, &module) != 0)
        dlopen(module.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void LoadResourceText(uint32_t id, char* buffer, int32_t size)
{
    const uint32_t language = GetLanguage();
    const auto* const row = std::ranges::find_if(
        kStringTable, [&](const ResourceText& entry) { return entry.language == language && entry.id == id; });
    // A text that is too long is cut to size - 1 characters and still terminated; an unknown
    // identifier gives an empty text.
    std::snprintf(buffer, size, "%s", row != kStringTable.end() ? row->text : "");
}

std::optional<std::tm> ToLocalTime(std::time_t time)
{
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return std::nullopt;
    return local;
}

void WriteToDebugger(const std::u16string& text)
{
    std::fputs(Narrow(text).c_str(), stderr);
}

std::optional<uint32_t> CallGuarded(void (*function)(void*), void* argument)
try
{
    function(argument);
    return std::nullopt;
}
catch (...)
{
    // Whatever type was thrown, the caller gets this one code. A signal such as SIGSEGV does not
    // pass through here.
    return kCppExceptionCode;
}

} // namespace ZRV::Platform
