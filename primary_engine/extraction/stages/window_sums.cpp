/*
 * Slides a square window down the image by keeping, per column, a total that already runs along
 * the row, so that any window's sum is one subtraction. The ring holds the rows that the window
 * still needs: next() fills it one row ahead, and moveDown() adds the entering row and subtracts
 * the leaving one. Sums3x3 does the same job for radius 1 by adding three buffered rows directly.
 */
#include "primary_engine/extraction/stages/window_sums.h"

#include <smmintrin.h>

namespace primary {
namespace {

constexpr int kLanes = 8;

/// The windows' buffers are laid out so that every group of lanes is aligned.
__m128i load(const void* from) { return _mm_load_si128(static_cast<const __m128i*>(from)); }
void addTo(void* to, __m128i lanes) {
    _mm_store_si128(static_cast<__m128i*>(to), _mm_add_epi32(load(to), lanes));
}
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(__m128i));

// Rounds up to a multiple of kLanes: 8 stays 8, 9 becomes 16.
constexpr int wholeGroups(int count) { return (count + kLanes - 1) / kLanes * kLanes; }

/// totals[x] += the sum of entering[i] - leaving[i] over i = 0..x. `count` is a multiple of kLanes.
void addRunningDifference(const int16_t* entering, const int16_t* leaving, uint32_t* totals,
                          ptrdiff_t count) {
    __m128i carried = _mm_setzero_si128();
#pragma GCC unroll 4
    for (ptrdiff_t x = 0; x < count; x += kLanes) {
        // Each half of the vector sums its own four lanes; widening joins them.
        __m128i running = _mm_sub_epi16(load(entering + x), load(leaving + x));
        // The lanes a, b, c, d become a, a+b, b+c, c+d here and full prefix sums after the next
        // shift. With values of 0..4095 four differences stay within 16380 either way, so 16 bits
        // suffice.
        running = _mm_add_epi16(running, _mm_slli_epi64(running, 16));
        running = _mm_add_epi16(running, _mm_slli_epi64(running, 32));
        const __m128i low = _mm_add_epi32(_mm_cvtepi16_epi32(running), carried);
        // Unpacking a lane with itself and shifting right by 16 widens it with its sign. The last
        // total of the lower half then continues into the upper.
        const __m128i high = _mm_add_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(running, running), 16),
                                           _mm_shuffle_epi32(low, 0xFF));
        carried = _mm_shuffle_epi32(high, 0xFF);
        addTo(totals + x, low);
        addTo(totals + x + kLanes / 2, high);
    }
}

/// How many of the positions 0..size-1 lie within `radius` of `centre`.
int clippedSide(int centre, int radius, int size) {
    // With centre 1, radius 3 and size 10 this is 4 - 0 + 1 = 5.
    return std::min(centre + radius, size - 1) - std::max(centre - radius, 0) + 1;
}

}  // namespace

// The zeros before the totals are rounded up to whole groups to keep the totals aligned. Width 10
// and radius 2 give 8 + 16 + 2 entries.
WindowSums::WindowSums(const RowImage& sizeOf, int radius)
    : m_width{sizeOf.width()},
      m_height{sizeOf.height()},
      m_radius{std::clamp(radius, 0, std::max(m_width, m_height))},
      m_stride{wholeGroups(m_width)},
      m_ringRows{std::min(2 * m_radius + 3, m_height)},
      m_ring(static_cast<size_t>(m_ringRows + 1) * m_stride),
      m_totals(wholeGroups(m_radius + 1) + m_stride + m_radius),
      m_widths(m_width) {
    for (int x = 0; x < m_width; ++x) m_widths[x] = clippedSide(x, m_radius, m_width);
}

WindowRow WindowSums::next(const RowImage& image) {
    return next([&](int y, Value* values) { std::copy_n(image[y], m_width, values); });
}

WindowSums::Value* WindowSums::valuesOf(int y) {
    // The extra slot after the ring is never filled, so rows outside the image count as zeros.
    const size_t slot = y < 0 || y >= m_height ? m_ringRows : y % m_ringRows;
    return m_ring.data() + slot * m_stride;
}

WindowRow WindowSums::moveDown() {
    uint32_t* const totals = m_totals.data() + wholeGroups(m_radius + 1);
    // The first call brings in rows 0..radius, later calls one row each.
    for (int entering = m_y == 0 ? 0 : m_y + m_radius; entering <= m_y + m_radius; ++entering) {
        addRunningDifference(valuesOf(entering), valuesOf(entering - 2 * m_radius - 1), totals, m_stride);
    }
    std::fill_n(totals + m_stride, m_radius, uint32_t{totals[m_stride - 1]});
    // The window at x covers x - radius..x + radius, hence the two offsets.
    return {.totalBefore = totals - m_radius - 1,
            .totalThrough = totals + m_radius,
            .widths = m_widths.data(),
            .height = clippedSide(m_y++, m_radius, m_height)};
}

Sums3x3::Sums3x3(const RowImage& image)
    : m_image{image}, m_above(image.width()), m_level(m_above), m_below(m_above), m_sums(m_above) {
    sumAcross(0, m_below);
}

void Sums3x3::sumAcross(int y, std::vector<uint16_t>& sums) const {
    const int last = m_image.width() - 1;
    if (y >= m_image.height() || last < 0) {
        std::ranges::fill(sums, 0);
        return;
    }
    const uint8_t* row = m_image[y];
    sums[0] = row[0];
    if (last == 0) return;
    sums[0] += row[1];
    for (int x = 1; x < last; ++x) sums[x] = static_cast<uint16_t>(row[x - 1] + row[x] + row[x + 1]);
    sums[last] = static_cast<uint16_t>(row[last - 1] + row[last]);
}

const uint16_t* Sums3x3::next() {
    // The swaps rotate the buffers, leaving the oldest row in m_below to be overwritten.
    m_above.swap(m_level);
    m_level.swap(m_below);
    sumAcross(++m_y, m_below);
    for (size_t x = 0; x < m_sums.size(); ++x) {
        // Nine pixels give at most 2295.
        m_sums[x] = static_cast<uint16_t>(m_above[x] + m_level[x] + m_below[x]);
    }
    return m_sums.data();
}

}  // namespace primary
