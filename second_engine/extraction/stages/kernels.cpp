#include "second_engine/extraction/stages/kernels.h"

#include <algorithm>
#include <numbers>

#include "common/const_math.h"

namespace tevKNL {
namespace {

namespace math = common::const_math;

struct Heading {
    double x;
    double y;

    /// The share of a unit step that falls on the axis along which the line advances faster.
    [[nodiscard]] constexpr double major() const { return std::max(math::abs(x), math::abs(y)); }
};

constexpr Heading alongRidge(int orientation) {
    const double angle = orientation * math::kPi / imgStd::kOrientations;
    return {math::cos(angle), math::sin(angle)};
}

constexpr int nearest(double value) { return static_cast<int>(math::round(value)); }

constexpr KernelTap makeTap(int dy, int dx, int weight) {
    return {static_cast<int8_t>(dy), static_cast<int8_t>(dx), static_cast<int16_t>(weight)};
}

// ---- Smoothing ----

/// The weights, at each step along the major axis, of the two pixels between which the line passes.
using StraddlingWeights = std::array<std::array<int, 2>, SmoothingKernel::kReach>;

/// Hands the weight of the lightest taps to their partners until no more than `limit` taps are left.
constexpr void joinLightest(StraddlingWeights& weights, int limit) {
    for (;;) {
        int taps = 0;
        int* lightest = nullptr;
        int* partner = nullptr;
        for (std::array<int, 2>& pair : weights) {
            for (int side = 0; side < 2; ++side) {
                if (pair[side] == 0) continue;
                ++taps;
                if (pair[1 - side] == 0 || (lightest && *lightest <= pair[side])) continue;
                lightest = &pair[side];
                partner = &pair[1 - side];
            }
        }
        if (taps <= limit) return;
        *partner += *lightest;
        *lightest = 0;
    }
}

/// Spreads the weight evenly over the length of the line, which takes fewer steps the more it slants.
constexpr SmoothingKernel slantedKernel(int orientation) {
    const Heading along = alongRidge(orientation);
    const bool steep = along.y > math::abs(along.x);
    const double slope = (steep ? math::abs(along.x) : along.y) / along.major();
    const int weightOfStep = nearest(21 / along.major());

    StraddlingWeights weights{};
    int undealt = 105;
    for (int step = 1; step <= SmoothingKernel::kReach; ++step) {
        const int weight = std::min(weightOfStep, undealt);
        const int outer = nearest(weight * (step * slope - static_cast<int>(step * slope)));
        weights[step - 1] = {weight - outer, outer};
        undealt -= weight;
    }

    SmoothingKernel kernel{.centreWeight = 46};
    joinLightest(weights, static_cast<int>(kernel.slots.size()));
    const int sign = along.x < 0 ? -1 : 1;
    for (int step = 1; step <= SmoothingKernel::kReach; ++step) {
        for (int side = 0; side < 2; ++side) {
            const int minor = static_cast<int>(step * slope) + side;
            const int weight = weights[step - 1][side];
            if (weight == 0) continue;
            kernel.slots[kernel.tapCount++] =
                steep ? makeTap(step, sign * minor, weight) : makeTap(minor, sign * step, weight);
        }
    }
    return kernel;
}

/// A diagonal passes through the middle of its pixels, and ends between the third and the fourth.
constexpr SmoothingKernel diagonalKernel(int sign) {
    return {48,
            {makeTap(1, sign, 31), makeTap(2, 2 * sign, 31), makeTap(3, 3 * sign, 19),
             makeTap(3, 4 * sign, 8), makeTap(4, 3 * sign, 8), makeTap(4, 4 * sign, 7)},
            6};
}

// ---- Sampling ----

constexpr SamplingLine samplingLine(int orientation) {
    const Heading along = alongRidge(orientation);
    const Heading across{along.y / along.major(), -along.x / along.major()};
    SamplingLine line;
    for (int step = 1; step <= SamplingLine::kSteps; ++step) {
        line.dy[step - 1] = static_cast<int8_t>(nearest(step * across.y));
        line.dx[step - 1] = static_cast<int8_t>(nearest(step * across.x));
    }
    const double length = math::sqrt(line.dx.back() * line.dx.back() + line.dy.back() * line.dy.back());
    line.stepLength = nearest(128 * length / SamplingLine::kSteps);
    return line;
}

// ---- Enhancing ----

struct Knot {
    double distance;  ///< from the ridge, in pixels
    double weight;
};

/// The shape of a width class's kernels. Its negative lobe is linear between the knots and 0 outside them.
struct Lobe {
    int positiveWeight;
    int firstStep;
    std::array<Knot, 8> knots;  ///< by distance; those not needed are zero

    [[nodiscard]] constexpr double weightAt(double distance) const {
        for (size_t i = 1; i < knots.size(); ++i) {
            const Knot from = knots[i - 1];
            const Knot to = knots[i];
            if (distance < from.distance || distance >= to.distance) continue;
            return from.weight +
                   (to.weight - from.weight) * (distance - from.distance) / (to.distance - from.distance);
        }
        return 0;
    }
};

/// The knot of a diagonal kernel's tap. Such a tap stands for a longer piece of the lobe than a level one.
constexpr Knot diagonal(int step, double weight) {
    return {step * std::numbers::sqrt2, weight / std::numbers::sqrt2};
}

constexpr std::array<Lobe, kWidthClasses> kLobes{{
    {176, 1, {{{1, 0}, diagonal(1, 16), {2, 137}, diagonal(2, 288), {3, 147}, {4, 20}, diagonal(3, 0)}}},
    {176, 2, {{{1, 0}, {2, 37}, {3, 141}, {4, 103}, {5, 23}, {6, 0}}}},
    {176, 2, {{{2, 0}, {3, 123}, {4, 124}, {5, 57}, {6, 0}}}},
    {175,
     2,
     {{{2, 0},
       diagonal(2, 89),
       {3, 88},
       {4, 126},
       diagonal(3, 152),
       {5, 89},
       diagonal(4, 62),
       diagonal(5, 0)}}},
}};

constexpr EnhancingKernel enhancingKernel(const Lobe& lobe, int orientation, const SamplingLine& line) {
    const Heading along = alongRidge(orientation);
    std::array<double, 4> shares{};
    double total = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        // The steps are signed numbers of pixels, not characters.
        const int dy = line.dy[lobe.firstStep - 1 + i];  // NOLINT(bugprone-signed-char-misuse)
        const int dx = line.dx[lobe.firstStep - 1 + i];  // NOLINT(bugprone-signed-char-misuse)
        shares[i] = lobe.weightAt(dx * along.y - dy * along.x);
        total += shares[i];
    }

    EnhancingKernel kernel{makeTap(nearest(along.y), nearest(along.x), lobe.positiveWeight)};
    const int negativeWeight = -128 - lobe.positiveWeight;
    int undealt = negativeWeight;
    for (size_t i = 0; i < shares.size(); ++i) {
        const int weight = nearest(negativeWeight * shares[i] / total);
        kernel[i + 1] = makeTap(line.dy[lobe.firstStep - 1 + i], line.dx[lobe.firstStep - 1 + i], weight);
        undealt -= weight;
    }
    // What the rounding leaves over goes to the heaviest tap.
    KernelTap& heaviest = kernel[1 + (std::ranges::max_element(shares) - shares.begin())];
    heaviest.weight = static_cast<int16_t>(heaviest.weight + undealt);
    return kernel;
}

}  // namespace

constexpr std::array<SmoothingKernel, 128> kSmoothingKernels = [] {
    std::array<SmoothingKernel, 128> kernels{};
    for (int orientation = 0; orientation < imgStd::kOrientations; ++orientation) {
        kernels[orientation] = slantedKernel(orientation);
    }
    kernels[30] = diagonalKernel(1);
    kernels[90] = diagonalKernel(-1);
    return kernels;
}();

constexpr std::array<SamplingLine, imgStd::kOrientations> kSamplingLines = [] {
    std::array<SamplingLine, imgStd::kOrientations> lines{};
    for (int orientation = 0; orientation < imgStd::kOrientations; ++orientation) {
        lines[orientation] = samplingLine(orientation);
    }
    return lines;
}();

constexpr imgStd::Table<EnhancingKernel, kWidthClasses, kEnhancingDirections> kEnhancingKernels = [] {
    imgStd::Table<EnhancingKernel, kWidthClasses, kEnhancingDirections> kernels{};
    for (int width = 0; width < kWidthClasses; ++width) {
        for (int direction = 0; direction < kEnhancingDirections; ++direction) {
            const int orientation = direction * imgStd::kOrientations / kEnhancingDirections;
            kernels[width][direction] =
                enhancingKernel(kLobes[width], orientation, kSamplingLines[orientation]);
        }
    }
    return kernels;
}();

}  // namespace tevKNL
