#include "platform/file.h"

#include "platform/windows/wide.h"

#include <algorithm>

#include <windows.h>

namespace ZRV::Platform
{
namespace
{

constexpr size_t kMaxTransfer = size_t{1} << 30;

/// Far longer than a line takes to write. A writer that holds its turn longer is taken to hang, as in a debugger,
/// and the others write all the same rather than wait for it.
constexpr DWORD kAppendTurnMilliseconds = 1000;

HANDLE ToHandle(FileHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

/// The name of the mutex that the appenders to a path share: a hash of the path, whose letters' case does not count.
std::wstring AppendTurnName(const std::u16string& path)
{
    constexpr uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr uint64_t kPrime = 1099511628211ULL;
    uint64_t hash = kOffsetBasis;
    for (const char16_t character : path)
    {
        hash ^= character >= u'a' && character <= u'z' ? character - u'a' + u'A' : character;
        hash *= kPrime;
    }
    constexpr int kBitsPerDigit = 4;
    constexpr uint64_t kDigitMask = 0xF;
    std::wstring name = L"Local\\QuorvanSDK.append.";
    for (int shift = 64 - kBitsPerDigit; shift >= 0; shift -= kBitsPerDigit)
        name += L"0123456789abcdef"[(hash >> shift) & kDigitMask];
    return name;
}

} // namespace

std::optional<FileStatus> GetFileStatus(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(AsWide(path), GetFileExInfoStandard, &data))
        return std::nullopt;
    return FileStatus{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                      uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow};
}

bool MakeFolder(const std::u16string& path)
{
    return CreateDirectoryW(AsWide(path), nullptr);
}

bool RemoveFile(const std::u16string& path)
{
    return DeleteFileW(AsWide(path));
}

bool RenameFile(const std::u16string& from, const std::u16string& to)
{
    return MoveFileExW(AsWide(from), AsWide(to), MOVEFILE_REPLACE_EXISTING);
}

FileHandle OpenHandle(const std::u16string& path, FileMode mode)
{
    const auto open = [&](DWORD access, DWORD disposition) {
        return reinterpret_cast<FileHandle>(
            CreateFileW(AsWide(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, 0, nullptr));
    };
    if (mode == FileMode::Read)
        return open(GENERIC_READ, OPEN_EXISTING);
    return mode == FileMode::Append ? open(FILE_APPEND_DATA, OPEN_ALWAYS) : open(GENERIC_WRITE, CREATE_ALWAYS);
}

void CloseFile(FileHandle file)
{
    CloseHandle(ToHandle(file));
}

std::optional<size_t> ReadBytes(FileHandle file, std::span<uint8_t> bytes)
{
    DWORD count = 0;
    const auto wanted = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
    if (!ReadFile(ToHandle(file), bytes.data(), wanted, &count, nullptr))
        return std::nullopt;
    return count;
}

bool WriteBytes(FileHandle file, std::span<const std::byte> bytes)
{
    while (!bytes.empty())
    {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
        if (!WriteFile(ToHandle(file), bytes.data(), wanted, &count, nullptr) || count == 0)
            return false;
        bytes = bytes.subspan(count);
    }
    return true;
}

bool AppendBytes(FileHandle file, const std::u16string& path, std::span<const std::byte> bytes)
{
    const HANDLE turn = CreateMutexW(nullptr, FALSE, AppendTurnName(path).c_str());
    // A writer that ended while it held the turn has left the file as it was: the turn is ours all the same.
    const DWORD waited = turn != nullptr ? WaitForSingleObject(turn, kAppendTurnMilliseconds) : WAIT_FAILED;
    const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    const bool written = WriteBytes(file, bytes);
    if (held)
        ReleaseMutex(turn);
    if (turn != nullptr)
        CloseHandle(turn);
    return written;
}

bool FlushFile(FileHandle file)
{
    return FlushFileBuffers(ToHandle(file));
}

} // namespace ZRV::Platform
