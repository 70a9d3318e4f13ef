#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/bytes.h"

/// Each of these throws std::runtime_error with one line that names the file and what is wrong.
namespace host {

common::Bytes readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, common::ByteSpan bytes);

/// The files of a folder that end in `extension` (".pgm"), in name order. There is at least one.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder, std::string_view extension);

[[noreturn]] void throwFileError(const std::filesystem::path& file, std::string_view problem);

}  // namespace host
