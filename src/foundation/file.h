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
    /// Opened for appending, the bytes go to the end in one piece, also where other processes append to the file.
    bool Write(Bytes bytes) const;
    bool Flush() const;

private:
    Platform::FileHandle handle = Platform::kNoFile;
    std::u16string appendedPath; ///< Empty unless the file is open for appending.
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

/// A file's new content, written beside it, which takes the file's place only when asked to; otherwise it goes with
/// the object. So what depends on the new content being written can wait until it is. One thread at a time.
class CFileDraft
{
public:
    CFileDraft(const CHeapStringW& path, Bytes content);
    CFileDraft(const CFileDraft&) = delete;
    CFileDraft& operator=(const CFileDraft&) = delete;
    ~CFileDraft();

    bool IsWritten() const { return written; }

    /// @return False, with the file as it was, when the draft was not written or cannot take its place.
    bool Replace();

private:
    std::u16string target;
    std::u16string draft;
    bool written = false;
};

/// @return Whether the path names a file, not a folder, that is not empty and opens for reading.
bool IsReadableFile(const CHeapStringW& path);

/// These two write beside the file and then replace it, so a failure leaves the old one as it was.
bool WriteWholeFile(const CHeapStringW& path, Bytes content);
bool CopyWholeFile(const CHeapStringA& from, const CHeapStringA& to);

} // namespace ZRV
