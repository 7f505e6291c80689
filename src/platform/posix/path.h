// The root of the file system appears above the platform as drive Z.
#pragma once

#include "platform/code_page.h"

#include <algorithm>

namespace ZRV::Platform
{

inline constexpr std::string_view kRootDrive = "Z:";

inline std::string ToSystemPath(std::u16string_view windowsPath)
{
    std::string path = Narrow(windowsPath);
    std::ranges::replace(path, '\\', '/');
    if (path.starts_with(kRootDrive))
        path.replace(0, kRootDrive.size(), "/");
    return path;
}

inline std::u16string ToWindowsPath(std::string systemPath)
{
    if (systemPath.starts_with('/'))
        systemPath.insert(0, kRootDrive);
    std::ranges::replace(systemPath, '/', '\\');
    return Widen(systemPath);
}

} // namespace ZRV::Platform
