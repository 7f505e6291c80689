/*
 * Implements the file functions with POSIX calls, translating each path with ToSystemPath first.
 * Handles are plain descriptors, so the -1 of a failed open is already kNoFile. Failures show only
 * in the return values; the reason stays in errno.
 */
#include "platform/file.h"

#include "platform/posix/path.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZRV::Platform
{

std::optional<FileStatus> GetFileStatus(const std::u16string& path)
{
    struct stat status = {};
    if (stat(ToSystemPath(path).c_str(), &status) != 0)
        return std::nullopt;
    return FileStatus{S_ISDIR(status.st_mode), static_cast<uint64_t>(status.st_size)};
}

bool MakeFolder(const std::u16string& path)
{
    return mkdir(ToSystemPath(path).c_str(), ACCESSPERMS) == 0;
}

bool RemoveFile(const std::u16string& path)
{
    return unlink(ToSystemPath(path).c_str()) == 0;
}

bool RenameFile(const std::u16string& from, const std::u16string& to)
{
    return std::rename(ToSystemPath(from).c_str(), ToSystemPath(to).c_str()) == 0;
}

FileHandle OpenHandle(const std::u16string& path, FileMode mode)
{
    // These flags are used for the two writing modes only; reading neither creates nor empties a
    // file.
    const int writing = O_WRONLY | O_CREAT | (mode == FileMode::Append ? O_APPEND : O_TRUNC);
    // O_CLOEXEC keeps the descriptor from leaking into programs that this process starts. The
    // umask still narrows the permissions of a new file.
    return open(ToSystemPath(path).c_str(), O_CLOEXEC | (mode == FileMode::Read ? O_RDONLY : writing), DEFFILEMODE);
}

void CloseFile(FileHandle file)
{
    close(static_cast<int>(file));
}

std::optional<size_t> ReadBytes(FileHandle file, std::span<uint8_t> bytes)
{
    // A signal can interrupt the call before it has read anything, which is no failure, so it is
    // repeated.
    const ssize_t count = TEMP_FAILURE_RETRY(read(static_cast<int>(file), bytes.data(), bytes.size()));
    if (count < 0)
        return std::nullopt;
    return count;
}

bool WriteBytes(FileHandle file, std::span<const std::byte> bytes)
{
    while (!bytes.empty())
    {
        const ssize_t count = TEMP_FAILURE_RETRY(write(static_cast<int>(file), bytes.data(), bytes.size()));
        if (count <= 0)
            return false;
        // write() may accept only a part: if it takes 4 of 10 bytes, the next round offers the
        // other 6.
        bytes = bytes.subspan(count);
    }
    return true;
}

bool AppendBytes(FileHandle file, const std::u16string& /*path*/, std::span<const std::byte> bytes)
{
    // Each open of the path has a lock of its own, so writers of other processes wait as well.
    const int descriptor = static_cast<int>(file);
    // WriteBytes may need several writes, and the lock keeps other appenders from getting in
    // between. Where locking fails, the bytes are written all the same.
    const bool locked = TEMP_FAILURE_RETRY(flock(descriptor, LOCK_EX)) == 0;
    const bool written = WriteBytes(file, bytes);
    if (locked)
        flock(descriptor, LOCK_UN);
    return written;
}

bool FlushFile(FileHandle file)
{
    return fsync(static_cast<int>(file)) == 0;
}

} // namespace ZRV::Platform
