#include "foundation/path.h"

#include "foundation/heap_list.h"
#include "platform/file.h"
#include "platform/process.h"

namespace ZRV
{
namespace
{

std::optional<Platform::FileStatus> GetStatus(const CHeapStringW& path)
{
    return path.IsEmpty() ? std::nullopt : Platform::GetFileStatus(path.Get());
}

CHeapStringW OrNull(const std::optional<std::u16string>& text)
{
    return text ? text->c_str() : nullptr;
}

/// Whether the path names nothing that could be made: a drive, a share, or the first name of a relative path.
bool IsRoot(std::string_view path)
{
    constexpr int kSeparatorsBelowShare = 4;
    const auto separators = std::ranges::count(path, '\\');
    return separators == 0 || (path.starts_with("\\\\") && separators < kSeparatorsBelowShare);
}

} // namespace

bool PathExistsW(const CHeapStringW& path)
{
    return GetStatus(path.TrimRight(u'/').TrimRight(u'\\')).has_value();
}

bool PathExistsA(const CHeapStringA& path)
{
    return PathExistsW(path.ToWide());
}

bool CreateDirectoryTree(const char* path)
{
    CHeapStringA current = CHeapStringA(path).TrimRight('\\');
    if (const auto status = GetStatus(current.TrimRight('/').ToWide()))
        return status->isFolder;

    CHeapList<CHeapStringA> missing;
    do
    {
        missing.PushFront(current);
        current = current.Left(static_cast<int32_t>(current.Text().rfind('\\')));
    } while (!IsRoot(current.Text()) && !PathExistsA(current));

    return std::all_of(missing.begin(), missing.end(),
                       [](const CHeapStringA& folder) { return Platform::MakeFolder(Platform::Widen(folder.Text())); });
}

CHeapStringW GetExecutablePathW()
{
    return OrNull(Platform::GetExecutablePath());
}

CHeapStringW GetExecutableFolderW()
{
    return GetExecutablePathW().DirName();
}

std::string JoinPath(const std::string& folder, const char* name)
{
    std::string_view tail = TextOrEmpty(name);
    if ((tail.size() >= 2 && tail[1] == ':') || tail.starts_with("\\\\"))
        return std::string(tail);
    tail.remove_prefix(tail.starts_with('\\') ? 1 : 0);
    return FormatText(folder.ends_with('\\') ? "%s%s" : "%s\\%s", folder, tail);
}

CHeapStringW GetPathUnder(const char* variable, const char16_t* relative)
{
    return CHeapStringW::CombinePath(OrNull(Platform::GetEnvironmentFolder(variable)), relative);
}

CHeapStringW GetAllUsersPath(const char16_t* relative)
{
    return GetPathUnder("ALLUSERSPROFILE", relative);
}

CHeapStringW GetSDKFolder()
{
    return GetAllUsersPath(u"ZRV\\Tirano\\SDK\\");
}

} // namespace ZRV
