#pragma once

#include <cstdint>
#include <numbers>

/// Elementary functions for building lookup tables at compile time, good to about 1e-15. A table entry
/// whose exact value lies on a rounding boundary (the sine of 30 degrees, truncated) must be set by hand.
namespace common::const_math {

constexpr double kPi = std::numbers::pi;

constexpr double abs(double x) { return x < 0 ? -x : x; }

/// The nearest integer, halves away from zero.
constexpr int64_t round(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

constexpr double sqrt(double x) {
    if (x <= 0) return 0;
    // Newton's iteration falls steadily towards the root from any start above it.
    double root = x < 1 ? 1 : x;
    for (double next = (root + x / root) / 2; next < root; next = (root + x / root) / 2) root = next;
    return root;
}

constexpr double sin(double x) {
    const int64_t halfTurns = round(x / kPi);
    const double rest = x - static_cast<double>(halfTurns) * kPi;
    double series = 1;
    for (int n = 25; n > 1; n -= 2) series = 1 - series * rest * rest / (n * (n - 1));
    return halfTurns % 2 == 0 ? rest * series : -rest * series;
}

constexpr double cos(double x) { return sin(x + kPi / 2); }

constexpr double atan(double x) {
    if (x < 0) return -atan(-x);
    if (x > 1) return kPi / 2 - atan(1 / x);
    if (x > std::numbers::sqrt2 - 1) return kPi / 4 - atan((1 - x) / (1 + x));
    double series = 0;
    for (int n = 41; n > 0; n -= 2) series = 1.0 / n - series * x * x;
    return x * series;
}

/// The angle of (x, y) in -pi..pi; 0 for the origin.
constexpr double atan2(double y, double x) {
    if (x == 0) return y == 0 ? 0 : (y > 0 ? kPi / 2 : -kPi / 2);
    if (x > 0) return atan(y / x);
    return atan(y / x) + (y < 0 ? -kPi : kPi);
}

}  // namespace common::const_math
