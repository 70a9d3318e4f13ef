/*
 * Builds, at compile time, a table with one smoothing kernel for each orientation. For each pixel
 * near the centre, weightOf clips the pixel's square to the bar with four calls of clip, and
 * areaOf measures what is left. kernelOf collects the weights above zero as taps, but only for one
 * half of the square, since each tap also stands for its reflection. The orientation at 45 degrees
 * takes fixed weights instead.
 */
#include "primary_engine/extraction/small_image/line_kernels.h"

#include <utility>

#include "common/const_math.h"

namespace primary::small_image {
namespace {

namespace math = common::const_math;

constexpr int kBarLength = 11;
constexpr int kReach = 5;

struct Vector {
    double x = 0;
    double y = 0;
};

struct Polygon {
    int count = 0;
    // A square has four corners, and each of the four clips can add one at most.
    std::array<Vector, 8> corners{};
};

/// The part of a convex polygon that lies at most `limit` along `normal`.
constexpr Polygon clip(const Polygon& polygon, Vector normal, double limit) {
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Vector a = polygon.corners[i];
        const Vector b = polygon.corners[(i + 1) % polygon.count];
        const double beyondA = a.x * normal.x + a.y * normal.y - limit;
        const double beyondB = b.x * normal.x + b.y * normal.y - limit;
        if (beyondA <= 0) kept.corners[kept.count++] = a;
        // The strict test leaves out an edge that only touches the limit, whose corner is already
        // kept. With `a` 0.25 beyond and `b` 0.75 inside, the new corner lies a quarter of the way
        // from `a` to `b`.
        if (beyondA * beyondB < 0) {
            const double share = beyondA / (beyondA - beyondB);
            kept.corners[kept.count++] = {a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share};
        }
    }
    return kept;
}

constexpr double areaOf(const Polygon& polygon) {
    double doubled = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const Vector a = polygon.corners[i];
        const Vector b = polygon.corners[(i + 1) % polygon.count];
        doubled += a.x * b.y - a.y * b.x;
    }
    // The absolute value makes the direction of the corners irrelevant. Fewer than three corners
    // give 0.
    return math::abs(doubled) / 2;
}

/// The share of the bar along the unit vector `along` that covers the pixel (x, y), in 16384ths.
constexpr int weightOf(int x, int y, Vector along) {
    // The bar reaches 0.5 from its axis and a pixel's corner 0.71 from its centre, so a pixel
    // farther than 1.25 cannot touch the bar.
    if (math::abs(y * along.x - x * along.y) > 1.25) return 0;
    Polygon pixel{4, {{{x - 0.5, y - 0.5}, {x + 0.5, y - 0.5}, {x + 0.5, y + 0.5}, {x - 0.5, y + 0.5}}}};
    for (const double side : {-1.0, 1.0}) {
        pixel = clip(pixel, {side * along.x, side * along.y}, kBarLength / 2.0);
        pixel = clip(pixel, {-side * along.y, side * along.x}, 0.5);
    }
    // A pixel wholly under the bar gets 16384 / 11 = 1489. Rounding down keeps the sum below one:
    // at orientation 0 it is 11 * 1489 = 16379.
    return static_cast<int>(16384 * areaOf(pixel) / kBarLength);
}

constexpr void addTap(LineKernel& kernel, int x, int y, int weight) {
    const int tap = kernel.lineKernelTaps++;
    kernel.lineKernelDx[tap] = static_cast<int16_t>(x);
    kernel.lineKernelDy[tap] = static_cast<int16_t>(y);
    kernel.lineKernelWeight[tap] = static_cast<int16_t>(weight);
}

/// The weights at 45 degrees are fixed ones, a little off the areas.
constexpr LineKernel diagonalKernel() {
    LineKernel kernel{.lineKernelCentre = 1363};
    int reach = 0;
    // With the reflections, the sum is 1363 + 2 * (4528 + 8 * 372) = 16371, again just below
    // 16384.
    for (const int weight : {1363, 1363, 1349, 453}) {
        ++reach;
        addTap(kernel, -reach, -reach, weight);
        addTap(kernel, 1 - reach, -reach, 372);
        addTap(kernel, -reach, 1 - reach, 372);
    }
    return kernel;
}

constexpr LineKernel kernelOf(int orientation) {
    if (orientation == 30) return diagonalKernel();
    const double angle = orientation * math::kPi / kHalfTurn;
    const Vector along{math::cos(angle), math::sin(angle)};
    LineKernel kernel{.lineKernelCentre = static_cast<int16_t>(weightOf(0, 0, along))};
    for (int y = -kReach; y <= 0; ++y) {
        // The centre row stops at -1, since the centre has its own weight and the right side is
        // reflected. More than kMaxTaps taps would fail to compile.
        for (int x = -kReach; x <= (y < 0 ? kReach : -1); ++x) {
            if (const int weight = weightOf(x, y, along); weight > 0) addTap(kernel, x, y, weight);
        }
    }
    return kernel;
}

/// Each is a constant of its own, because compilers limit the work that goes into one.
template <int Orientation>
constexpr LineKernel kKernel = kernelOf(Orientation);

template <int... Orientations>
constexpr std::array<LineKernel, kHalfTurn> kernelsOf(std::integer_sequence<int, Orientations...>) {
    return {kKernel<Orientations>...};
}

}  // namespace

constinit const std::array<LineKernel, kHalfTurn> kLineKernels =
    kernelsOf(std::make_integer_sequence<int, kHalfTurn>{});

}  // namespace primary::small_image
