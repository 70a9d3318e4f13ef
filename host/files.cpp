#include "host/files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace host {

namespace fs = std::filesystem;

void throwFileError(const fs::path& file, std::string_view problem) {
    throw std::runtime_error{file.generic_string() + ": " + std::string{problem}};
}

common::Bytes readFile(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    common::Bytes bytes(error ? 0 : size);
    std::ifstream in{file, std::ios::binary};
    in.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes));
    if (error || !in) throwFileError(file, "cannot be read");
    return bytes;
}

void writeFile(const fs::path& file, common::ByteSpan bytes) {
    std::ofstream out{file, std::ios::binary};
    out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    out.close();
    if (!out) throwFileError(file, "cannot be written");
}

std::vector<fs::path> listFiles(const fs::path& folder, std::string_view extension) {
    std::error_code error;
    const fs::directory_iterator entries{folder, error};
    if (error) throwFileError(folder, "is not a folder that can be read");

    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : entries) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    if (files.empty()) throwFileError(folder, "holds no " + std::string{extension} + " files");
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace host
