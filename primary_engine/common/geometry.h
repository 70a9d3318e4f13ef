#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

/// Integer geometry of the extractor and the pair-table matcher.
///
/// A direction is 0..239 in steps of 1.5 degrees from +x (right) towards +y (down the image). An orientation
/// is a direction without a sense: 0..119.
namespace primary {

constexpr int kQuarterTurn = 60;
constexpr int kHalfTurn = 120;
constexpr int kFullTurn = 240;

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

constexpr int squaredDistance(Point a, Point b) {
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

/// The angle between two directions, 0..120.
constexpr int dirDiff(int a, int b) {
    const int d = a < b ? b - a : a - b;
    return d <= kHalfTurn ? d : kFullTurn - d;
}

/// The angle between two orientations, 0..60. The undefined orientation, 127, gives down to -7.
constexpr int ortDiff(int a, int b) {
    const int d = a < b ? b - a : a - b;
    return d <= kQuarterTurn ? d : kHalfTurn - d;
}

constexpr int oppositeDir(int dir) { return dir < kHalfTurn ? dir + kHalfTurn : dir - kHalfTurn; }

/// `dir` turned by `turn`; all three are 0..239.
constexpr int turned(int dir, int turn) {
    return dir + turn < kFullTurn ? dir + turn : dir + turn - kFullTurn;
}

/// The turn, 0..239, that takes one direction to another.
constexpr int turnBetween(int from, int to) { return to >= from ? to - from : to - from + kFullTurn; }

/// Sines and cosines of directions are rounded multiples of 1 / kTrigUnit.
constexpr int kTrigUnit = 10'000;
extern const std::array<int16_t, kFullTurn> sinTable10k;
inline int sin10k(int dir) { return sinTable10k[dir]; }
inline int cos10k(int dir) { return sinTable10k[turned(dir, kQuarterTurn)]; }

/// Brings a sum or a difference of two directions back into 0..239.
constexpr int wrapDir(int dir) {
    if (dir < 0) return dir + kFullTurn;
    return dir < kFullTurn ? dir : dir - kFullTurn;
}

/// The orientation 0..119 of a direction 0..239.
constexpr int ortOfDir(int dir) { return dir < kHalfTurn ? dir : dir - kHalfTurn; }

constexpr int kAtanTableSide = 50;
using AtanTable = std::array<std::array<uint8_t, kAtanTableSide>, kAtanTableSide>;

/// The direction 0..60 of (dx, dy), at [dy][dx].
extern const AtanTable atanTable50;

/// The direction from one point to another; 180 when they coincide.
inline int lineDir(Point from, Point to) {
    const Point d = to - from;
    int across = std::abs(d.x);
    int down = std::abs(d.y);
    while (across >= kAtanTableSide || down >= kAtanTableSide) {
        across >>= 1;
        down >>= 1;
    }
    const int angle = atanTable50[down][across];
    if (d.x <= 0) return d.y > 0 ? kHalfTurn - angle : kHalfTurn + angle;
    return d.y >= 0 || angle == 0 ? angle : kFullTurn - angle;
}

/// What tableHypot2 and tableHypot3 give for a length of 8192 or more.
constexpr int kHypotOutOfRange = 8193;

/// The length of (a, b, c) rounded down, with its lowest bit set: callers' thresholds count on it being odd.
inline int tableHypot3(int a, int b, int c) {
    constexpr double kLongest = kHypotOutOfRange - 1;
    const auto squared = [](double side) { return side * side; };
    const double sum = squared(a) + squared(b) + squared(c);
    return sum < squared(kLongest) ? static_cast<int>(std::sqrt(sum)) | 1 : kHypotOutOfRange;
}

/// The length of (a, b), rounded like tableHypot3.
inline int tableHypot2(int a, int b) { return tableHypot3(a, b, 0); }

/// The range that lineWalk returns; it is its own iterator.
class LineWalk {
public:
    constexpr LineWalk(Point from, Point to) : m_at{from} {
        const Point d = to - from;
        const Point sense{d.x < 0 ? -1 : 1, d.y < 0 ? -1 : 1};
        const bool steep = d.x * sense.x <= d.y * sense.y;
        m_majorStep = steep ? Point{0, sense.y} : Point{sense.x, 0};
        m_minorStep = steep ? Point{1, 0} : Point{0, 1};
        m_stepsLeft = steep ? d.y * sense.y : d.x * sense.x;
        if (m_stepsLeft > 0) m_slope = (steep ? d.x : d.y) * kPixel / m_stepsLeft;
    }

    [[nodiscard]] constexpr LineWalk begin() const { return *this; }
    [[nodiscard]] static constexpr std::default_sentinel_t end() { return {}; }

    constexpr bool operator==(std::default_sentinel_t) const { return m_stepsLeft == 0; }
    constexpr Point operator*() const { return m_at; }

    constexpr LineWalk& operator++() {
        m_drift += m_slope;
        // Exactly half a pixel goes to the lower coordinate, whichever way the line leans.
        if (m_drift > kPixel / 2) {
            m_at = m_at + m_minorStep;
            m_drift -= kPixel;
        } else if (m_drift <= -kPixel / 2) {
            m_at = m_at - m_minorStep;
            m_drift += kPixel;
        }
        m_at = m_at + m_majorStep;
        --m_stepsLeft;
        return *this;
    }

private:
    static constexpr int kPixel = 100;  ///< Slope and drift are in hundredths of a pixel.

    Point m_at;
    Point m_majorStep;
    Point m_minorStep;
    int m_stepsLeft = 0;
    int m_slope = 0;
    int m_drift = 0;
};

/// The pixels of the digital line that starts at `from` and stops just before `to`, for a range-based loop.
constexpr LineWalk lineWalk(Point from, Point to) { return {from, to}; }

}  // namespace primary
