#include "foundation/file.h"

#include "platform/thread.h"

namespace ZRV
{

CFileHandleW::CFileHandleW(const CHeapStringW& path, FileMode mode)
{
    if (!path.IsEmpty())
        handle = Platform::OpenHandle(path.Get(), mode);
}

void CFileHandleW::Close()
{
    if (IsOpen())
        Platform::CloseFile(std::exchange(handle, Platform::kNoFile));
}

bool CFileHandleW::ReadExactly(std::span<uint8_t> bytes) const
{
    while (IsOpen() && !bytes.empty())
    {
        const size_t count = Platform::ReadBytes(handle, bytes).value_or(0);
        if (count == 0)
            return false;
        bytes = bytes.subspan(count);
    }
    return IsOpen();
}

bool CFileHandleW::Write(Bytes bytes) const
{
    return IsOpen() && Platform::WriteBytes(handle, std::as_bytes(bytes));
}

bool CFileHandleW::Flush() const
{
    return IsOpen() && Platform::FlushFile(handle);
}

std::optional<CByteBuffer> ReadWholeFile(const CHeapStringW& path, uint64_t limit)
{
    const auto status = Platform::GetFileStatus(std::u16string(path.Text()));
    if (!status || status->isFolder || status->size > limit)
        return std::nullopt;

    CByteBuffer content;
    content.Alloc(status->size);
    if (content.size() != status->size || !CFileHandleW(path, FileMode::Read).ReadExactly(content))
        return std::nullopt;
    return content;
}

bool IsReadableFile(const CHeapStringW& path)
{
    const auto status = Platform::GetFileStatus(std::u16string(path.Text()));
    return status && !status->isFolder && CFileHandleW(path, FileMode::Read).IsOpen();
}

bool WriteWholeFile(const CHeapStringW& path, Bytes content)
{
    const std::u16string target(path.Text());
    const std::u16string draft = target + Platform::Widen(FormatText(".%d.tmp", Platform::ThisThreadId()));

    CFileHandleW file(draft.c_str(), FileMode::Replace);
    const bool written = file.Write(content) && file.Flush();
    file.Close();
    if (written && Platform::RenameFile(draft, target))
        return true;
    Platform::RemoveFile(draft);
    return false;
}

bool CopyWholeFile(const CHeapStringA& from, const CHeapStringA& to)
{
    const auto content = ReadWholeFile(from.ToWide());
    return content && WriteWholeFile(to.ToWide(), *content);
}

} // namespace ZRV
