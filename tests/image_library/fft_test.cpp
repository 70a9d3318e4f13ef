/*
 * Compares the fixed-point transforms with a direct sum in double precision. randomSignal() makes
 * the input and expectTransform() judges the output, with sign 1 for radix 2 and -1 for radix 4.
 * The tests generate a signal again instead of keeping it, so they depend on equal arguments
 * giving equal signals.
 */
#include "image_library/fft.h"

#include <complex>
#include <numbers>

#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

std::vector<Complex> randomSignal(int size, bool real) {
    Random random;
    // The reach shrinks as the size grows, so that the sum of all real or all imaginary parts
    // stays within 40000: it is 5000 for size 8 and 39 for size 1024.
    const int reach = std::min(40000 / size, 5000);
    std::vector<Complex> signal(size);
    for (Complex& value : signal)
        value = {random.between(-reach, reach), real ? 0 : random.between(-reach, reach)};
    return signal;
}

void expectTransform(const std::vector<Complex>& signal, const std::vector<Complex>& spectrum, int sign) {
    const int size = static_cast<int>(signal.size());
    double squaredError = 0;
    for (int f = 0; f < size; ++f) {
        std::complex<double> exact;
        for (int k = 0; k < size; ++k) {
            exact += std::complex<double>(signal[k].re, signal[k].im) *
                     std::polar(1.0, sign * 2 * std::numbers::pi * k * f / size);
        }
        // The exact sum is not divided by the size, so the transforms have to be unscaled as well.
        squaredError += std::norm(exact - std::complex<double>(spectrum[f].re, spectrum[f].im));
    }
    // Each product loses up to one unit, and some `size` of them reach each output.
    EXPECT_LT(squaredError / size, size) << size;
}

TEST(Fft, Radix2AgreesWithTheDirectTransform) {
    for (int size = 2; size <= 1024; size *= 2) {
        const Twiddles table = fftTwiddleRadix2(size);
        // A table for size 8 has 8 - 1 - 3 = 4 entries.
        EXPECT_EQ(std::ssize(table), size - 1 - log2Pow2(size));
        std::vector<Complex> spectrum(size);
        fftRadix2Complex(table, randomSignal(size, false), spectrum);
        expectTransform(randomSignal(size, false), spectrum, 1);

        std::vector<int32_t> samples;
        for (const Complex value : randomSignal(size, true)) samples.push_back(value.re);
        fftRadix2Real(table, samples, spectrum);
        expectTransform(randomSignal(size, true), spectrum, 1);
    }
}

TEST(Fft, Radix4AgreesWithTheDirectTransform) {
    for (int size = 4; size <= 1024; size *= 4) {
        // The check below uses a fresh signal, so it does not depend on what the transform leaves
        // in `work`.
        std::vector<Complex> work = randomSignal(size, false);
        std::vector<Complex> spectrum(size);
        fftRadix4(fftTwiddleRadix4(size), work, spectrum);
        expectTransform(randomSignal(size, false), spectrum, -1);
    }
}

TEST(Fft, RejectsSizesAndTablesThatDoNotFit) {
    const auto radix4 = [](int size, int tableSize) {
        return [=] {
            std::vector<Complex> in(size);
            std::vector<Complex> out(size);
            fftRadix4(fftTwiddleRadix4(tableSize), in, out);
        };
    };
    // 2, 8 and 512 are powers of two but not of four, 12 is neither, and 4096 is a power of four
    // that is larger than the table.
    for (const int size : {0, 1, 2, 8, 12, 512, 4096}) EXPECT_THAT(radix4(size, 1024), IsRejected()) << size;
    EXPECT_THAT(radix4(64, 16), IsRejected());
    EXPECT_THAT(fftTwiddleRadix4(2048), testing::IsEmpty());

    std::vector<Complex> twelve(12);
    // The real transform must refuse 12 samples, which is no power of two, even with a table for
    // 16.
    EXPECT_THAT([&] { fftRadix2Real(fftTwiddleRadix2(16), std::vector(12, 0), twelve); }, IsRejected());
}

}  // namespace
}  // namespace imgStd
