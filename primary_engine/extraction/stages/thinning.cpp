#include "primary_engine/extraction/stages/thinning.h"

#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <vector>

#include "primary_engine/extraction/stages/pixel_codes.h"

namespace primary {
namespace {

/// 64 pixels of a row, the leftmost in the lowest bit. A bit is set for ridge.
using Bits = uint64_t;
constexpr int kWordBits = 64;

/// Which of 64 pixels may go, given their eight neighbours clockwise from the one above.
[[gnu::always_inline]] inline Bits deletable(const std::array<Bits, 8>& ring) {
    Bits oneArc = 0;
    Bits severalArcs = 0;
    Bits longArc = 0;
#pragma GCC unroll 8
    for (size_t i = 0; i < ring.size(); ++i) {
        const Bits arcStarts = ~ring[i] & ring[(i + 1) % 8];
        severalArcs |= oneArc & arcStarts;
        oneArc |= arcStarts;
        longArc |= arcStarts & ring[(i + 2) % 8] & ring[(i + 3) % 8];
    }
    const auto [n, ne, e, se, s, sw, w, nw] = ring;

    // One arc of three or more neighbours stays joined without the pixel, and is no end of a ridge. The
    // lower right side of a ridge is left to the same rule turned half round.
    const Bits onOutline = longArc & ~severalArcs & ~(n & w & (e | s));

    // The corner of a staircase, whose two neighbours touch diagonally.
    const Bits onStair = w & ~e & ((n & ~nw & ~s & ~se & (ne | sw)) | (s & ~sw & ~n & ~ne & (se | nw)));
    return onOutline | onStair;
}

/// Bit i is set when pixel i of the `count` (at most 8) at `pixels` is ridge.
Bits packPixels(const uint8_t* pixels, size_t count) {
    uint64_t bytes = ~uint64_t{0};
    std::memcpy(&bytes, pixels, count);
    // The product gathers the lowest bit of each byte in the top byte.
    return (~bytes & 0x0101'0101'0101'0101) * 0x0102'0408'1020'4080 >> 56;
}

/// Thins a copy of the image that has one bit to the pixel, and repeats each deletion in the image.
class Thinner {
public:
    explicit Thinner(RowImage& image)
        : m_image{image},
          m_words{(image.width() + kWordBits - 1) / kWordBits},
          m_ridges(static_cast<size_t>(image.height()) * (m_words + 1) + 1),
          m_doomed(m_ridges.size()),
          m_innerColumns(m_words) {
        const int width = image.width();
        for (int x = 1; x < width - 1; ++x) m_innerColumns[x / kWordBits] |= Bits{1} << x % kWordBits;
        for (int y = 0; y < image.height(); ++y) {
            Bits* row = &m_ridges[rowStart(y)];
            for (int x = 0; x < width; x += 8) {
                const Bits eight =
                    x + 8 <= width ? packPixels(image[y] + x, 8) : packPixels(image[y] + x, width - x);
                row[x / kWordBits] |= eight << x % kWordBits;
            }
        }
    }

    /// Takes one layer from one side of the ridges in `rows`, and drops from `rows` those that lost nothing.
    template <bool kTurned>
    void peel(std::vector<int>& rows) {
        for (const int y : rows) markRow<kTurned>(y);
        std::erase_if(rows, [&](int y) { return !deleteMarked(y); });
    }

private:
    /// Rows lie one empty word apart, so that every word has one on either side.
    [[nodiscard]] size_t rowStart(int y) const { return static_cast<size_t>(y) * (m_words + 1) + 1; }

    template <bool kTurned>
    void markRow(int y) {
        const auto west = [](const Bits* word) { return word[0] << 1 | word[-1] >> (kWordBits - 1); };
        const auto east = [](const Bits* word) { return word[0] >> 1 | word[1] << (kWordBits - 1); };
        for (int i = 0; i < m_words; ++i) {
            const Bits* above = &m_ridges[rowStart(y - 1) + i];
            const Bits* level = &m_ridges[rowStart(y) + i];
            const Bits* below = &m_ridges[rowStart(y + 1) + i];
            const Bits mayGo = kTurned ? deletable({*below, west(below), west(level), west(above), *above,
                                                    east(above), east(level), east(below)})
                                       : deletable({*above, east(above), east(level), east(below), *below,
                                                    west(below), west(level), west(above)});
            m_doomed[rowStart(y) + i] = *level & mayGo & m_innerColumns[i];
        }
    }

    /// Returns whether there was anything to delete.
    bool deleteMarked(int y) {
        Bits any = 0;
        for (int i = 0; i < m_words; ++i) {
            Bits doomed = m_doomed[rowStart(y) + i];
            any |= doomed;
            m_ridges[rowStart(y) + i] &= ~doomed;
            uint8_t* pixels = m_image[y] + i * kWordBits;
            for (; doomed != 0; doomed &= doomed - 1) pixels[std::countr_zero(doomed)] = kValley;
        }
        return any != 0;
    }

    RowImage& m_image;
    int m_words;
    std::vector<Bits> m_ridges;
    std::vector<Bits> m_doomed;
    std::vector<Bits> m_innerColumns;
};

}  // namespace

void thinSkeleton(RowImage& binary, int passes) {
    if (!binary.contains({1, 1}, 1)) return;
    Thinner thinner{binary};

    // Each side gives a row up for good the first time that it finds nothing to delete there.
    std::vector<int> rowsOfOneSide(binary.height() - 2);
    std::iota(rowsOfOneSide.begin(), rowsOfOneSide.end(), 1);
    std::vector<int> rowsOfOtherSide = rowsOfOneSide;
    for (int pass = 0; pass < passes && !(rowsOfOneSide.empty() && rowsOfOtherSide.empty()); ++pass) {
        thinner.peel<false>(rowsOfOneSide);
        thinner.peel<true>(rowsOfOtherSide);
    }
}

}  // namespace primary
