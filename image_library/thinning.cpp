#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

/// The neighbours of a pixel as bits of its neighbourhood code.
enum Neighbour : unsigned { kE = 1, kNE = 2, kN = 4, kNW = 8, kW = 16, kSW = 32, kS = 64, kSE = 128 };

/// How far each neighbour lies from its pixel in memory, in the order of the bits.
using NeighbourOffsets = std::array<ptrdiff_t, 8>;

constexpr NeighbourOffsets neighbourOffsets(ptrdiff_t cols) {
    return {1, 1 - cols, -cols, -1 - cols, -1, cols - 1, cols, cols + 1};
}

/// The neighbours that are not 0.
unsigned neighbourhood(const uint8_t* pixel, const NeighbourOffsets& offsets) {
    unsigned code = 0;
    for (int bit = 7; bit >= 0; --bit) code = 2 * code + (pixel[offsets[bit]] != 0 ? 1 : 0);
    return code;
}

/// Visits the area's pixels of one value in reading order, and passes quickly over the others.
template <typename Visit>
void forEachPixelOf(uint8_t value, Image image, RoiRect area, Visit visit) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* const end = image[y] + area.right;
        for (uint8_t* pixel = image[y] + area.left; pixel < end; ++pixel) {
            if (*pixel != value) pixel = static_cast<uint8_t*>(std::memchr(pixel, value, end - pixel));
            if (pixel == nullptr) break;
            visit(pixel);
        }
    }
}

void clearOutline(Image image, RoiRect area) {
    if (area.empty()) return;
    fillRect(image, {area.left, area.top, area.right, area.top + 1}, 0);
    fillRect(image, {area.left, area.bottom - 1, area.right, area.bottom}, 0);
    for (int y = area.top; y < area.bottom; ++y) image[y][area.left] = image[y][area.right - 1] = 0;
}

// ---- Hilditch ----

/// What a pixel holds during the passes. A kept pixel is not looked at again until a neighbour goes, and a
/// doomed one still counts as ridge until its pass ends. Greater values are ridge that is never thinned.
enum Mark : uint8_t { kBackground = 0, kOpen = 1, kKept = 2, kDoomed = 3 };

/// The number of separate 8-connected ridges that meet at the pixel; 0 inside a ridge.
constexpr int connectivity(unsigned code) {
    const auto ring = static_cast<uint8_t>(code);
    const unsigned runStarts = ~code & (std::rotr(ring, 1) | std::rotr(ring, 2));
    return std::popcount(runStarts & (kE | kN | kW | kS));
}

constexpr auto kHoldsNothingTogether = [] {
    std::array<bool, 256> table{};
    for (unsigned code = 0; code < table.size(); ++code) table[code] = connectivity(code) == 1;
    return table;
}();

Mark judge(const uint8_t* pixel, const NeighbourOffsets& offsets) {
    const unsigned code = neighbourhood(pixel, offsets);
    if (!kHoldsNothingTogether[code]) return kKept;
    const bool endsLine = std::has_single_bit(code) && pixel[offsets[std::countr_zero(code)]] <= kDoomed;
    if (endsLine) return kKept;

    // Two neighbours that are each dispensable may not be so together: the later waits for the next pass.
    for (const Neighbour earlier : {kN, kW}) {
        const bool doomed = pixel[offsets[std::countr_zero(unsigned{earlier})]] == kDoomed;
        if (doomed && !kHoldsNothingTogether[code & ~earlier]) return kOpen;
    }
    return kDoomed;
}

void thinByHilditch(Image image, RoiRect area) {
    const NeighbourOffsets offsets = neighbourOffsets(image.cols());
    std::vector<uint8_t*> doomed;
    do {
        doomed.clear();
        forEachPixelOf(kOpen, image, area, [&](uint8_t* pixel) {
            *pixel = judge(pixel, offsets);
            if (*pixel == kDoomed) doomed.push_back(pixel);
        });
        for (uint8_t* pixel : doomed) {
            *pixel = kBackground;
            for (const ptrdiff_t offset : offsets) {
                if (pixel[offset] == kKept) pixel[offset] = kOpen;
            }
        }
    } while (!doomed.empty());
}

// ---- Thinning by table ----

constexpr uint8_t kRidge = 1;
constexpr uint8_t kDeleted = 2;

/// What becomes of a ridge pixel, by its neighbourhood.
using ThinTable = std::array<uint8_t, 256>;

constexpr ThinTable deleting(std::initializer_list<uint8_t> codes) {
    ThinTable table{};
    table.fill(kRidge);
    for (const uint8_t code : codes) table[code] = kDeleted;
    return table;
}

constexpr ThinTable thinLut1 =
    deleting({0,   3,   6,   7,   12,  13,  14,  15,  24,  28,  30,  48,  56,  60,  62,
              67,  96,  97,  99,  112, 120, 124, 126, 129, 131, 133, 135, 141, 143, 192,
              193, 195, 224, 225, 227, 240, 241, 243, 248, 249, 251, 252, 254});
constexpr ThinTable thinLut2 =
    deleting({0,   3,   6,   7,   12,  14,  15,  22,  24,  28,  30,  31,  48,  52,  54,
              56,  60,  62,  63,  88,  96,  112, 120, 129, 131, 135, 143, 159, 191, 192,
              193, 195, 199, 207, 208, 216, 224, 225, 227, 231, 239, 240, 248});

/// Returns the number of pixels deleted.
int thinOneSide(Image image, RoiRect area, const ThinTable& table) {
    const NeighbourOffsets offsets = neighbourOffsets(image.cols());
    forEachPixelOf(kRidge, image, area,
                   [&](uint8_t* pixel) { *pixel = table[neighbourhood(pixel, offsets)]; });
    int deleted = 0;
    forEachPixelOf(kDeleted, image, area, [&](uint8_t* pixel) {
        *pixel = 0;
        ++deleted;
    });
    return deleted;
}

}  // namespace

void CImgProc::Hilditch(Image image, Image work) const {
    requireImages(image, work);
    clearOutline(image, m_roi.inset(1));
    const RoiRect area = m_roi.inset(2);
    if (area.empty()) return work.copyFrom(image);

    const auto clearMarks = [](uint8_t pixel) -> uint8_t {
        return pixel > kDoomed ? pixel : pixel == kOpen || pixel == kKept;
    };
    mapPixels(image, area, clearMarks);
    thinByHilditch(image, area);
    work.copyFrom(image);
    mapPixels(work, area, clearMarks);
    mapPixels(image, area, [](uint8_t pixel) -> uint8_t { return pixel == kKept; });
}

void CImgProc::ThinByLUT(Image image) const {
    requireImages(image);
    clearOutline(image, m_roi);
    const RoiRect area = m_roi.inset(1);
    if (area.empty()) return;
    for (int deleted = 1; deleted != 0;) {
        deleted = thinOneSide(image, area, thinLut1);
        deleted += thinOneSide(image, area, thinLut2);
    }
}

}  // namespace imgStd
