// Open files, and reading or replacing a file in one go.
#pragma once

#include "foundation/byte_buffer.h"
#include "platform/file.h"

namespace ZRV
{

using Platform::FileMode;

/// A file that is open for as long as the object lives. One thread at a time.
class CFileHandleW
{
public:
    CFileHandleW(const CHeapStringW& path, FileMode mode);
    CFileHandleW(const CFileHandleW&) = delete;
    CFileHandleW& operator=(const CFileHandleW&) = delete;
    ~CFileHandleW() { Close(); }

    bool IsOpen() const { return handle != Platform::kNoFile; }
    void Close();

    /// Each of these fails on a file that is not open.
    bool ReadExactly(std::span<uint8_t> bytes) const;
    bool Write(Bytes bytes) const;
    bool Flush() const;

private:
    Platform::FileHandle handle = Platform::kNoFile;
};

class CFileHandleA : public CFileHandleW
{
public:
    CFileHandleA(const CHeapStringA& path, FileMode mode) : CFileHandleW(path.ToWide(), mode) {}
};

/// Far more than any file that the library reads needs.
inline constexpr uint64_t kMaxFileSize = uint64_t{16} << 20;

/// @return Nothing when the file cannot be read whole or is larger than the limit.
std::optional<CByteBuffer> ReadWholeFile(const CHeapStringW& path, uint64_t limit = kMaxFileSize);

/// @return Whether the path names a file, not a folder, that opens for reading.
bool IsReadableFile(const CHeapStringW& path);

/// These two write beside the file and then replace it, so a failure leaves the old one as it was.
bool WriteWholeFile(const CHeapStringW& path, Bytes content);
bool CopyWholeFile(const CHeapStringA& from, const CHeapStringA& to);

} // namespace ZRV
