// Draws what the primary engine's main extractor finds in a synthetic finger: the print, its block
// orientations, and the skeleton with its minutiae and singular points. It makes the picture of the
// architecture document, and shows a wrong sign or a shifted axis at a glance. It is a tool, not part of
// the product.
//
// usage: picture OUT.png [FINGER [IMPRESSION]]

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/synthetic_finger.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/main_extractor.h"

namespace {

using Colour = std::array<uint8_t, 3>;

constexpr Colour kEnding{220, 30, 30};
constexpr Colour kBifurcation{30, 90, 230};
constexpr Colour kSingular{0, 160, 60};
constexpr Colour kFlow{240, 150, 0};

/// A colour picture of panels side by side, each the size of the print.
class Canvas {
public:
    // The initialisers run in the order of the member declarations, so m_width and m_height must
    // stay declared ahead of m_rgb, whose size uses them. The fill value 255 makes untouched
    // pixels white.
    Canvas(int panelWidth, int panelHeight, int panels)
        : m_width{panelWidth * panels}, m_height{panelHeight}, m_rgb(size_t(m_width) * m_height * 3, 255) {}

    void set(int x, int y, Colour colour) {
        // Dropping points outside lets strokes and squares near a border be drawn without checks
        // by the caller. The limit is the whole canvas, not a panel, so a stroke can run into the
        // neighbouring panel.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        std::copy(colour.begin(), colour.end(), &m_rgb[(size_t(y) * m_width + x) * 3]);
    }

    void line(double x0, double y0, double x1, double y1, Colour colour) {
        // The longer axis sets the step count, so neighbouring points are less than a pixel apart
        // and the line has no gaps. The added 1 keeps the divisor below from being zero when both
        // ends coincide. From (0, 0) to (12, 5) there are 13 steps and 14 points.
        const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            set(static_cast<int>(std::lround(x0 + t * (x1 - x0))),
                static_cast<int>(std::lround(y0 + t * (y1 - y0))), colour);
        }
    }

    // Draws only the outline, with sides of 2 * half + 1 pixels: half = 3 gives 7.
    void square(int x, int y, int half, Colour colour) {
        for (int d = -half; d <= half; ++d) {
            set(x + d, y - half, colour);
            set(x + d, y + half, colour);
            set(x - half, y + d, colour);
            set(x + half, y + d, colour);
        }
    }

    void writePng(const std::string& file) const;

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_rgb;
};

// The reflected CRC-32 that PNG uses, one bit at a time. Inverting on entry and on exit lets a
// caller pass an earlier result as `crc` to continue over more bytes.
uint32_t crc32(const uint8_t* bytes, size_t length, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320U : crc >> 1;
    }
    return ~crc;
}

// Most significant byte first, the order of PNG's integers and of the zlib checksum.
void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data but not the length;
// hence the offset of 4 below. `type` must have at least four characters.
void putChunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    putU32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putU32(chunk, crc32(chunk.data() + 4, chunk.size() - 4));
    file.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

/// A PNG file whose image data is stored uncompressed: no library needed, and a few hundred kilobytes.
void Canvas::writePng(const std::string& file) const {
    std::vector<uint8_t> raw;
    for (int y = 0; y < m_height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), &m_rgb[size_t(y) * m_width * 3], &m_rgb[size_t(y + 1) * m_width * 3]);
    }
    std::vector<uint8_t> zlib{0x78, 0x01};
    // Adler-32 over the raw bytes, filter bytes included, not over the stored blocks. Reducing at
    // each step keeps both sums below 65521, so they fit in 16 bits each when joined.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length field has 16 bits, so longer data is split: 100000 bytes become
    // blocks of 65535 and 34465.
    for (size_t start = 0; start < raw.size(); start += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - start);
        // The lowest bit marks the last block; the zero bits above it say that the block is
        // stored.
        zlib.push_back(start + length == raw.size() ? 1 : 0);
        // The length and then its complement, low byte first, unlike the big-endian numbers around
        // them.
        for (uint16_t half : {uint16_t(length), uint16_t(~length)}) {
            zlib.push_back(static_cast<uint8_t>(half));
            zlib.push_back(static_cast<uint8_t>(half >> 8));
        }
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(start),
                    raw.begin() + static_cast<std::ptrdiff_t>(start + length));
    }
    putU32(zlib, b << 16 | a);

    std::vector<uint8_t> header;
    putU32(header, static_cast<uint32_t>(m_width));
    putU32(header, static_cast<uint32_t>(m_height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
    std::ofstream out{file, std::ios::binary};
    out.write("\x89PNG\r\n\x1a\n", 8);
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlib);
    putChunk(out, "IEND", {});
    // The stream keeps its failure state, so a failed open or an earlier failed write still shows
    // here.
    if (!out) throw std::runtime_error{"cannot write " + file};
}

/// Directions count 1.5 degrees from +x towards +y, which points down the image.
double radians(int code) { return code * std::numbers::pi / 120.0; }

}  // namespace

// The function's try block also covers std::stoi, so a finger that is not a number ends in the
// handler with exit code 1, while a wrong argument count returns 2.
int main(int argc, char** argv) try {
    if (argc < 2 || argc > 4) {
        std::fputs("usage: picture OUT.png [FINGER [IMPRESSION]]\n", stderr);
        return 2;
    }
    const int finger = argc > 2 ? std::stoi(argv[2]) : 3;
    const int impression = argc > 3 ? std::stoi(argv[3]) : 1;
    const host::Print print = host::syntheticPrint(finger, impression);
    const int width = print.width, height = print.height;

    // The extractor changes this copy: afterwards its zero pixels are the skeleton. The first two
    // panels still need the untouched print.pixels.
    primary::RowImage image = primary::RowImage::copyOf(print.pixels.data(), width, height);
    auto features = std::make_unique<primary::FtrSet>();
    const primary::AlgContextPtr context{primary::createAlgContext()};
    primary::extractFtrSet(image, *features, context->extract);

    Canvas canvas{width, height, 3};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t grey = print.pixels[size_t(y) * width + x];
            // Squeezes 0..255 into 160..255, so that the strokes stand out: 0 becomes 160, 128
            // becomes 207 and 255 stays 255.
            const auto faint = static_cast<uint8_t>(160 + grey * 95 / 255);
            canvas.set(x, y, {grey, grey, grey});
            canvas.set(width + x, y, {faint, faint, faint});
            if (image[y][x] == 0) canvas.set(2 * width + x, y, {0, 0, 0});
        }
    }

    // Each block's ridge orientation, as a stroke through its centre.
    constexpr int kBlock = primary::FtrOrtMap::kBlockSize;
    for (int row = 0; row < features->blkRows; ++row) {
        for (int column = 0; column < features->blkCols; ++column) {
            const int orientation = features->blkOrt[row][column];
            // An orientation has no sense of direction, so codes 0 to 119 cover the half turn in
            // steps of 1.5 degrees. Larger codes give no angle to draw.
            if (orientation >= 120) continue;
            const double cx = width + column * kBlock + kBlock / 2.0, cy = row * kBlock + kBlock / 2.0;
            const double dx = 6 * std::cos(radians(orientation)), dy = 6 * std::sin(radians(orientation));
            canvas.line(cx - dx, cy - dy, cx + dx, cy + dy, kFlow);
        }
    }

    // Each minutia as a square with a stroke in its direction: red ridge endings, blue bifurcations.
    for (int i = 0; i < features->minuCount; ++i) {
        const primary::FtrMinutia minutia = features->minutia(i);
        const Colour colour = minutia.type == primary::FtrMinutiae::kBifurcation ? kBifurcation : kEnding;
        const int x = 2 * width + minutia.x;
        canvas.square(x, minutia.y, 3, colour);
        // The stroke starts at the minutia and runs one way, since this is a direction. Code 60 is
        // 90 degrees, so it ends 12 pixels further down.
        canvas.line(x, minutia.y, x + 12 * std::cos(radians(minutia.dir)),
                    minutia.y + 12 * std::sin(radians(minutia.dir)), colour);
    }
    for (int i = 0; i < features->sgCount; ++i) {
        // Marked on both the orientation and the skeleton panel, larger than a minutia's square so
        // that both stay visible at one spot.
        for (int panel : {1, 2})
            canvas.square(panel * width + features->sgX[i], features->sgY[i], 6, kSingular);
    }

    canvas.writePng(argv[1]);
    std::printf("finger %d, impression %d: %d minutiae, %d singular points\n", finger, impression,
                features->minuCount, features->sgCount);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "picture: %s\n", error.what());
    return 1;
}
