#pragma once

#include <array>
#include <span>

#include "second_engine/extraction/stages/images.h"

/// Following the ridges of a skeleton. What lies outside the image reads as background, so no trace leaves
/// it.
namespace tevKNL {

/// The values of a skeleton's pixels. The last three are labels that MarkMinutia gives.
enum SkeletonLabel : uint8_t {
    kNoRidge = 0,
    kPlainRidge = 1,
    kEndingPoint = 2,
    kBifurcationPoint = 3,
    kComplexPoint = 4,
};

/// The headings 0..7 to the eight neighbours: down first, then on to the right and round.
constexpr int kHeadings = 8;
constexpr std::array<Point, kHeadings> kHeadingSteps{
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

inline uint8_t labelAt(ConstImage skeleton, Point point) {
    return skeleton.contains(point.y, point.x) ? skeleton[point.y][point.x] : uint8_t{kNoRidge};
}

/// The first heading in which a pixel has a neighbour on the skeleton; kHeadings when it has none.
int firstHeading(ConstImage skeleton, Point point);

/// Adjacent points of a skeleton.
class RidgePath {
public:
    static constexpr int kCapacity = 20;

    void append(Point point) { m_points[m_length++] = point; }

    [[nodiscard]] int length() const { return m_length; }
    [[nodiscard]] Point operator[](int index) const { return m_points[index]; }
    [[nodiscard]] Point last() const { return m_points[m_length - 1]; }
    [[nodiscard]] std::span<const Point> points() const {
        return {m_points.data(), static_cast<size_t>(m_length)};
    }

private:
    int m_length = 0;
    std::array<Point, kCapacity> m_points;
};

/// Appends `start`, which was reached with the heading `arrival`, and the ridge that goes on from it: at most
/// `maxLength` points (19 at the most), and none past a labelled one. Returns kNoRidge at a dead end,
/// kPlainRidge when the length ran out, or else the label that it reached.
uint8_t traceBranch(ConstImage skeleton, Point start, int arrival, int maxLength, RidgePath& path);

/// The ridges that leave a minutia. Each path is the minutia and up to `maxLength` more points; one that is
/// not there is empty.
using Branches = std::array<RidgePath, 3>;

/// Traces the first `wanted` (1..3) branches, in the order of their headings, into empty paths. Returns how
/// many there are.
int traceBranches(ConstImage skeleton, Point minutia, int wanted, int maxLength, Branches& branches);

}  // namespace tevKNL
