// Files and folders. Paths are Windows paths on every system: POSIX reads Z:\a\b as /a/b.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ZRV::Platform
{

struct FileStatus
{
    bool isFolder;
    uint64_t size;
};

enum class FileMode
{
    Read,   ///< An existing file.
    Append, ///< Created when missing. Every write goes to the end, whole.
    Replace ///< Created or emptied.
};

using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

std::optional<FileStatus> GetFileStatus(const std::u16string& path);
bool MakeFolder(const std::u16string& path);
bool RemoveFile(const std::u16string& path);

/// Renames in one step, replacing a file of the new name.
bool RenameFile(const std::u16string& from, const std::u16string& to);

/// Others may go on reading and writing the file. @return kNoFile on failure.
FileHandle OpenHandle(const std::u16string& path, FileMode mode);
void CloseFile(FileHandle file);

/// @return How many bytes were read, 0 at the end of the file; nothing on failure.
std::optional<size_t> ReadBytes(FileHandle file, std::span<uint8_t> bytes);
bool WriteBytes(FileHandle file, std::span<const std::byte> bytes);

/// Writes the bytes at the end of a file opened for appending to `path`, in one piece. The threads and processes that
/// append to one path this way take turns, since a plain append can land on another under Wine.
bool AppendBytes(FileHandle file, const std::u16string& path, std::span<const std::byte> bytes);

/// Returns once what was written is on the disk.
bool FlushFile(FileHandle file);

} // namespace ZRV::Platform
