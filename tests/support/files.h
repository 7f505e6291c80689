// Whole files, byte for byte. WindowsPath() turns a path into the text that the library takes.
#pragma once

#include "support/system.h"

#include <span>
#include <string_view>

namespace Testing
{

/// Makes the folders that are missing, and throws on failure. @return The path to hand to the library.
std::string WriteFile(const Path& file, std::string_view content);
std::string WriteFile(const Path& file, std::span<const uint8_t> content);

/// Empty for a file that is missing.
std::string ReadFile(const Path& file);

/// The names in a folder, sorted. None for a folder that is missing; a folder that cannot be listed throws.
std::vector<std::string> ListFolder(const Path& folder);

/// A text as little-endian UTF-16 bytes.
std::string Utf16Bytes(std::u16string_view text);

} // namespace Testing
