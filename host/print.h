#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace host {

/// One touch of a finger, as a sensor sees it.
struct Print {
    std::string name;  ///< FINGER_IMPRESSION
    int width = 0;
    int height = 0;
    int dpi = 500;
    common::Bytes pixels;  ///< Row after row; 0 is black, and ridges are dark.
};

/// A pointer to each row of the print.
inline std::vector<const uint8_t*> rowPointers(const Print& print) {
    std::vector<const uint8_t*> rows(print.height);
    for (int y = 0; y < print.height; ++y) rows[y] = &print.pixels[y * print.width];
    return rows;
}

/// The FINGER of a name FINGER_IMPRESSION.
inline std::string_view fingerOf(std::string_view name) { return name.substr(0, name.rfind('_')); }

/// Reads a binary 8-bit PGM file. Throws std::runtime_error saying what is wrong with any other.
Print readPgm(const std::filesystem::path& file);

void writePgm(const std::filesystem::path& file, const Print& print);

/// Every PGM file of a folder in name order, at the resolution that its file `dpi` gives (else 500).
std::vector<Print> readPrints(const std::filesystem::path& folder);

}  // namespace host
