#include "host/synthetic_finger.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

#include "common/const_math.h"

// The ridges are the crests of a wave. Its phase grows with the distance from the core, which draws loops
// and arches, and winds once around each minutia, which starts or ends one ridge there.

namespace host {
namespace {

// The system's own sine differs in its last bit from one target to the next; these do not.
namespace exact = common::const_math;

/// A place on the finger in pixels, x + iy, the centre of the pad at 0; also a wave's phase as an angle.
using Complex = std::complex<double>;

constexpr double kPadHalfWidth = 125;
constexpr double kPadHalfHeight = 160;
constexpr size_t kMinutiae = 52;
constexpr double kMinutiaSpacing = 24;

double length(Complex z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

Complex unit(double angle) { return {exact::cos(angle), exact::sin(angle)}; }

/// 0 at the centre of the pad, 1 on its rim.
double padRadius(Complex at) { return length({at.real() / kPadHalfWidth, at.imag() / kPadHalfHeight}); }

class Random {
public:
    Random(int finger, int impression) {
        std::seed_seq seed{finger, impression};
        m_engine.seed(seed);
    }

    double between(double low, double high) {
        return low + (high - low) * static_cast<double>(m_engine()) / 0x1p32;
    }
    double within(double limit) { return between(-limit, limit); }
    Complex within(double xLimit, double yLimit) { return {within(xLimit), within(yLimit)}; }

private:
    std::mt19937 m_engine;
};

class Finger {
public:
    explicit Finger(Random random)
        : m_period{random.between(8.4, 10.2)},
          m_core{random.within(20, 30)},
          m_lean{random.within(0.5)},
          m_curl{random.within(0.003)},
          m_width{random.between(0.85, 1.1)},
          m_closure{random.between(0, 0.7)} {
        while (m_minutiae.size() < kMinutiae) {
            const Complex at = random.within(kPadHalfWidth, kPadHalfHeight);
            const auto isNear = [at](Complex other) { return length(at - other) < kMinutiaSpacing; };
            if (padRadius(at) < 1 && !isNear(m_core) && std::ranges::none_of(m_minutiae, isNear)) {
                m_minutiae.push_back(at);
            }
        }
    }

    /// 1 on the crest of a ridge, -1 in the middle of a valley.
    [[nodiscard]] double height(Complex at) const {
        Complex wave = unit(2 * exact::kPi * ridgeDistance(at - m_core) / m_period);
        // Minutiae wind one way and the other in turn, so that the ridges keep their spacing.
        for (size_t i = 0; i < m_minutiae.size(); i += 2) {
            wave *= (at - m_minutiae[i]) * std::conj(at - m_minutiae[i + 1]);
        }
        const double size = length(wave);
        return size > 0 ? wave.real() / size : 0;
    }

private:
    /// Arches above the core; below it they lean sideways and run on as a loop or close into a whorl.
    [[nodiscard]] double ridgeDistance(Complex fromCore) const {
        const double y = fromCore.imag();
        const double below = std::max(y, 0.0);
        const double x = fromCore.real() - m_lean * y - m_curl * below * below;
        return length({x / m_width, y < 0 ? y : y * m_closure});
    }

    double m_period;
    Complex m_core;
    double m_lean;
    double m_curl;
    double m_width;
    double m_closure;
    std::vector<Complex> m_minutiae;
};

}  // namespace

Print syntheticPrint(int finger, int impression, int width, int height) {
    const Finger pattern{Random{finger, -1}};
    Random random{finger, impression};
    const Complex shift = random.within(width / 20.0, height / 20.0);
    const Complex turn = unit(random.within(0.2));
    const double pressure = random.within(0.3);
    const double noise = random.between(6, 18);

    Print print{.name = std::to_string(finger) + "_" + std::to_string(impression),
                .width = width,
                .height = height,
                .pixels = {}};
    print.pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Complex at = Complex{x - width / 2.0, y - height / 2.0} * turn + shift;
            // Pressure widens both the ridges and the area in contact, which fades out at its rim.
            const double contact = std::clamp((1.05 + pressure / 6 - padRadius(at)) * 12, 0.0, 1.0);
            double grey = 245;
            if (contact > 0) {
                const double ridge = std::clamp(0.5 + 0.7 * (pattern.height(at) + pressure), 0.0, 1.0);
                grey -= contact * (25 + 180 * ridge + random.within(noise));
            }
            print.pixels.push_back(static_cast<uint8_t>(grey));
        }
    }
    return print;
}

std::vector<Print> syntheticPrints(int fingers, int impressions, int width, int height) {
    std::vector<Print> prints;
    for (int finger = 1; finger <= fingers; ++finger) {
        for (int impression = 1; impression <= impressions; ++impression) {
            prints.push_back(syntheticPrint(finger, impression, width, height));
        }
    }
    return prints;
}

}  // namespace host
