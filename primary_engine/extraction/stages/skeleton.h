#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/stages/pixel_codes.h"
#include "primary_engine/extraction/stages/pixel_math.h"

/// Looking at a skeleton and following its ridges. A trace erases the pixels that it has passed, so that it
/// cannot turn back, and the tracer draws them again afterwards. A pixel whose neighbours are looked at must
/// have all eight.
namespace primary {

constexpr int kEndingCrossings = 1;
constexpr int kJunctionCrossings = 3;

/// Bit i is set when neighbour i of `at`, counted clockwise from the one above, is ridge.
inline unsigned ridgeNeighbours(const RowImage& skeleton, Point at) {
    const uint8_t* above = skeleton[at.y - 1] + at.x;
    const uint8_t* level = above + skeleton.width();
    const uint8_t* below = level + skeleton.width();
    // A pixel is all zeros or all ones, so each can lend its own bit.
    return 0xFFU ^ ((above[0] & 0x01U) | (above[1] & 0x02U) | (level[1] & 0x04U) | (below[1] & 0x08U) |
                    (below[0] & 0x10U) | (below[-1] & 0x20U) | (level[-1] & 0x40U) | (above[-1] & 0x80U));
}

/// The number of separate ridges among the neighbours of `at`, whatever that pixel is.
inline int crossingCount(const RowImage& skeleton, Point at) {
    const auto ring = static_cast<uint8_t>(ridgeNeighbours(skeleton, at));
    return std::popcount(static_cast<uint8_t>(ring & ~std::rotl(ring, 1)));
}

/// The crossingCount of a ridge pixel: 1 at an ending, 2 along a ridge, 3 at a junction. Otherwise -1.
inline int crossingNumber(const RowImage& skeleton, Point at) {
    return skeleton[at] == kRidge ? crossingCount(skeleton, at) : -1;
}

/// Calls `visit(point)`, row by row, for the ridge pixels in the foreground of `field` that lie at least
/// `margin` from the edges. `visit` may change the skeleton; each pixel is taken as it is when its turn
/// comes.
template <typename Visit>
void forEachForegroundRidge(const RowImage& skeleton, const RowImage& field, int margin, Visit visit) {
    const int end = skeleton.width() - margin;
    for (int y = margin; y < skeleton.height() - margin; ++y) {
        const uint8_t* row = skeleton[y];
        for (int x = findPixel(row, margin, end, kRidge); x < end; x = findPixel(row, x + 1, end, kRidge)) {
            if (!isBackground(field[y][x])) visit(Point{x, y});
        }
    }
}

/// Erases `at` and returns its first ridge neighbour, straight ones before diagonal; `at` when it has none.
Point eraseAndStep(RowImage& skeleton, Point at);

/// The pixels of one trace, in order.
class Trail {
public:
    static constexpr int kCapacity = 30;

    void add(Point p) { m_points[m_size++] = p; }

    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] Point last() const { return m_points[m_size - 1]; }
    [[nodiscard]] std::span<const Point> points() const { return std::span{m_points}.first(m_size); }

private:
    std::array<Point, kCapacity> m_points;
    int m_size = 0;
};

void paintPixels(RowImage& skeleton, std::span<const Point> points, uint8_t value);

/// Follows the ridge from `ending` for at most `maxSteps`, as long as it neither forks, ends nor reaches the
/// edge. Returns the pixel at which it stopped; those before it are left erased, and are added to `trail`.
Point traceEnding(RowImage& skeleton, Point ending, int maxSteps, Trail& trail);

/// A trace that leaves a junction straight up, down or sideways would step diagonally onto another branch
/// next. This hides the junction's two neighbours across that first step, until `reveal` or the end of its
/// scope.
class HiddenFlanks {
public:
    explicit HiddenFlanks(RowImage& skeleton) : m_skeleton{skeleton} {}
    HiddenFlanks(const HiddenFlanks&) = delete;
    HiddenFlanks& operator=(const HiddenFlanks&) = delete;
    ~HiddenFlanks() { reveal(); }

    /// Hides nothing when the step to `next` is diagonal.
    void hide(Point junction, Point next);
    void reveal();

private:
    RowImage& m_skeleton;
    std::array<Point, 2> m_hidden;
    size_t m_count = 0;
};

/// Whether a ridge pixel lies on the straight line between two points, or they coincide.
bool lineBlocked(const RowImage& skeleton, Point from, Point to);

/// Draws a straight ridge with both its ends; nothing when they coincide.
void drawLine(RowImage& skeleton, Point from, Point to);

}  // namespace primary
