#include "host/print.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "host/files.h"

namespace host {
namespace {

/// The most that a sample's 16-bit fields for size and resolution can hold.
constexpr int kLargestNumber = 65535;

std::string_view asText(const common::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool startsWithSpace(std::string_view text) {
    return !text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0;
}

/// Takes a number in 1..kLargestNumber off the front of `text`, after any white space and # comments.
std::optional<int> takeNumber(std::string_view& text) {
    while (startsWithSpace(text) || text.starts_with('#')) {
        text.remove_prefix(text.front() == '#' ? std::min(text.find('\n'), text.size()) : 1);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(end - text.data());
    if (error != std::errc{} || number < 1 || number > kLargestNumber) return std::nullopt;
    return number;
}

int readDpi(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return Print{}.dpi;
    const common::Bytes bytes = readFile(file);
    std::string_view text = asText(bytes);
    const std::optional<int> dpi = takeNumber(text);
    if (!dpi) throwFileError(file, "does not hold a resolution");
    return *dpi;
}

}  // namespace

Print readPgm(const std::filesystem::path& file) {
    const common::Bytes bytes = readFile(file);
    std::string_view text = asText(bytes);
    if (!text.starts_with("P5")) throwFileError(file, "is not a binary PGM image");
    text.remove_prefix(2);

    const std::optional<int> width = takeNumber(text);
    const std::optional<int> height = takeNumber(text);
    const std::optional<int> white = takeNumber(text);
    if (!width || !height || !white || !startsWithSpace(text)) throwFileError(file, "has a bad PGM header");
    if (*white != 255) throwFileError(file, "does not have 256 grey levels");
    text.remove_prefix(1);

    const size_t pixelCount = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    if (text.size() < pixelCount) throwFileError(file, "ends before its last pixel");
    const common::ByteSpan pixels = common::ByteSpan{bytes}.last(text.size()).first(pixelCount);
    return {.name = file.stem().string(),
            .width = *width,
            .height = *height,
            .pixels = {pixels.begin(), pixels.end()}};
}

void writePgm(const std::filesystem::path& file, const Print& print) {
    const std::string header =
        "P5\n" + std::to_string(print.width) + " " + std::to_string(print.height) + "\n255\n";
    common::Bytes bytes = print.pixels;
    bytes.insert(bytes.begin(), header.begin(), header.end());
    writeFile(file, bytes);
}

std::vector<Print> readPrints(const std::filesystem::path& folder) {
    const auto files = listFiles(folder, ".pgm");
    const int dpi = readDpi(folder / "dpi");
    std::vector<Print> prints;
    for (const auto& file : files) prints.emplace_back(readPgm(file)).dpi = dpi;
    return prints;
}

}  // namespace host
