#include "foundation/file.h"

#include "platform/thread.h"

namespace ZRV
{

CFileHandleW::CFileHandleW(const CHeapStringW& path, FileMode mode)
{
    if (!path.IsEmpty())
        handle = Platform::OpenHandle(path.Get(), mode);
    if (IsOpen() && mode == FileMode::Append)
        appendedPath = path.Get();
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
    if (!appendedPath.empty())
        return IsOpen() && Platform::AppendBytes(handle, appendedPath, std::as_bytes(bytes));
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

CFileDraft::CFileDraft(const CHeapStringW& path, Bytes content)
    : target(path.Text()), draft(target + Platform::Widen(FormatText(".%d.tmp", Platform::ThisThreadId())))
{
    const CFileHandleW file(draft.c_str(), FileMode::Replace);
    written = file.Write(content) && file.Flush();
}

CFileDraft::~CFileDraft()
{
    if (!draft.empty())
        Platform::RemoveFile(draft);
}

bool CFileDraft::Replace()
{
    if (!written || !Platform::RenameFile(draft, target))
        return false;
    draft.clear();
    return true;
}

bool IsReadableFile(const CHeapStringW& path)
{
    const auto status = Platform::GetFileStatus(std::u16string(path.Text()));
    return status && !status->isFolder && status->size > 0 && CFileHandleW(path, FileMode::Read).IsOpen();
}

bool WriteWholeFile(const CHeapStringW& path, Bytes content)
{
    return CFileDraft(path, content).Replace();
}

bool CopyWholeFile(const CHeapStringA& from, const CHeapStringA& to)
{
    const auto content = ReadWholeFile(from.ToWide());
    return content && WriteWholeFile(to.ToWide(), *content);
}

} // namespace ZRV
