// Windows paths, and the folders in which the library keeps its files.
#pragma once

#include "foundation/heap_string.h"

namespace ZRV
{

/// Trailing separators do not count.
bool PathExistsW(const CHeapStringW& path);
bool PathExistsA(const CHeapStringA& path);

/// Makes a folder and its missing parents, but never a drive, a share or the first name of a relative path.
bool CreateDirectoryTree(const char* path);

/// Of the host, not of this library. Null on failure.
CHeapStringW GetExecutablePathW();
CHeapStringW GetExecutableFolderW();

/// Unlike CombinePath(), it leaves exactly one backslash between the two. A drive or network name stands alone.
std::string JoinPath(const std::string& folder, const char* name);

/// A path under the folder that an environment variable names; the path alone when that is not set.
CHeapStringW GetPathUnder(const char* variable, const char16_t* relative);
CHeapStringW GetAllUsersPath(const char16_t* relative);

/// Where the configuration files are. Ends with a backslash.
CHeapStringW GetSDKFolder();

} // namespace ZRV
