/*
 * Writes, reads and lists files for the tests, in binary mode so that no line end is translated.
 */
#include "support/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Testing
{

std::string WriteFile(const Path& file, std::string_view content)
{
    // Made absolute first, because a bare name such as "secret.txt" has an empty parent path,
    // which cannot be created.
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    std::ofstream stream(file, std::ios::binary);
    // Flushing here brings a failed write to light now; the stream's destructor would swallow it.
    if (!(stream << content << std::flush))
        throw std::runtime_error("Cannot write " + file.string());
    return WindowsPath(file);
}

std::string WriteFile(const Path& file, std::span<const uint8_t> content)
{
    return WriteFile(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string ReadFile(const Path& file)
{
    std::ostringstream content;
    // A missing file puts nothing into the stream, so the result is an empty string.
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

std::vector<std::string> ListFolder(const Path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder gives false without an error, which sets it apart from one that cannot be
    // examined.
    if (!std::filesystem::exists(folder, error) && !error)
        return names;
    // Any other failure would pass for an empty folder, and a test would blame what it tests.
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        names.push_back(entry->path().filename().string());
    if (error)
        throw std::runtime_error("Cannot list " + folder.string() + ": " + error.message());
    std::ranges::sort(names);
    return names;
}

std::string Utf16Bytes(std::u16string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

} // namespace Testing
