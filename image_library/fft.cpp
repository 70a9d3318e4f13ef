/*
 * Computes integer Fourier transforms with precomputed twiddle tables. The radix-2 path scatters
 * the samples into bit-reversed places and then combines them within the output, while the radix-4
 * path works within the input and scatters its results at the end. Because of this scattering the
 * output must not overlap the input. A table must come from the builder of the same radix, since
 * the two lay out their factors differently.
 */
#include "image_library/fft.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "image_library/fixed_math.h"
#include "image_library/logic_error.h"

namespace imgStd {
namespace {

constexpr int kMaxRadix4Size = 1024;

// Sums are formed in 64 bits and then narrowed, so that overflow wraps instead of being undefined.
constexpr Complex wrapped(int64_t re, int64_t im) {
    return {static_cast<int32_t>(re), static_cast<int32_t>(im)};
}
constexpr Complex operator+(Complex a, Complex b) {
    return wrapped(int64_t{a.re} + b.re, int64_t{a.im} + b.im);
}
constexpr Complex operator-(Complex a, Complex b) {
    return wrapped(int64_t{a.re} - b.re, int64_t{a.im} - b.im);
}
constexpr Complex timesI(Complex a) { return wrapped(-int64_t{a.im}, a.re); }
constexpr Complex conjugate(Complex a) { return wrapped(a.re, -int64_t{a.im}); }

constexpr Complex turned(Complex value, Complex twiddle) {
    const Point product = rotateQ15(value.re, value.im, twiddle.re, twiddle.im);
    return {product.x, product.y};
}

Complex twiddleOf(double angle) {
    return {static_cast<int32_t>(32768 * std::cos(angle)), static_cast<int32_t>(32768 * std::sin(angle))};
}

/// Decimation in time. The table holds the factors of one stage after those of the other, less each first.
template <typename SampleAt>
void transformRadix2(const Twiddles& table, size_t size, SampleAt sampleAt, std::span<Complex> out) {
    requireArgument(std::has_single_bit(size) && out.size() == size);
    const int stages = log2Pow2(static_cast<int>(size));
    // A stage needs half - 1 factors, as the one for k = 0 is not stored: size 8 takes 0 + 1 + 3 =
    // 4, which is 8 - 1 - 3.
    requireArgument(table.size() >= size - 1 - stages);
    for (uint32_t i = 0; i < size; ++i) out[bitReverse(i, stages)] = sampleAt(i);

    // The start must advance before `half` doubles. For size 8 the three stages start at 0, 0 and
    // 1.
    for (size_t half = 1, stageStart = 0; half < size; stageStart += half - 1, half *= 2) {
        for (size_t block = 0; block < size; block += 2 * half) {
            for (size_t k = 0; k < half; ++k) {
                Complex& even = out[block + k];
                Complex& odd = out[block + k + half];
                // The product is taken first and `odd` is written before `even`, because both
                // results need the old `even`.
                const Complex term = k == 0 ? odd : turned(odd, table[stageStart + k - 1]);
                odd = even - term;
                even = even + term;
            }
        }
    }
}

/// The transform of four values that lie `step` apart.
std::array<Complex, 4> transformFour(const Complex* values, size_t step) {
    const Complex evenSum = values[0] + values[2 * step];
    const Complex evenDifference = values[0] - values[2 * step];
    const Complex oddSum = values[step] + values[3 * step];
    // The first harmonic subtracts this quarter turn and the third adds it, which gives the
    // negative exponent without any multiplication.
    const Complex oddDifference = timesI(values[step] - values[3 * step]);
    return {evenSum + oddSum, evenDifference - oddDifference, evenSum - oddSum,
            evenDifference + oddDifference};
}

}  // namespace

Twiddles fftTwiddleRadix2(int n) {
    Twiddles table;
    for (int64_t half = 1; half < n; half *= 2) {
        for (int k = 1; k < half; ++k)
            table.push_back(twiddleOf(k * std::numbers::pi / static_cast<double>(half)));
    }
    return table;
}

// Each stage lists its points in pairs: the first harmonic of both, then the second, then the third.
Twiddles fftTwiddleRadix4(int n) {
    Twiddles table;
    if (n > kMaxRadix4Size) return table;
    // The stage with blocks of four has only factors of one and gets no entries, so n = 16 yields
    // 12 and n = 64 yields 48 + 12 = 60.
    for (int block = n; block > 4; block /= 4) {
        const double step = 2 * std::numbers::pi / block;
        for (int point = 0; point < block / 4; point += 2) {
            for (int harmonic = 1; harmonic <= 3; ++harmonic) {
                table.push_back(twiddleOf(harmonic * point * step));
                table.push_back(twiddleOf(harmonic * (point + 1) * step));
            }
        }
    }
    return table;
}

void fftRadix2Real(const Twiddles& table, std::span<const int32_t> in, std::span<Complex> out) {
    transformRadix2(
        table, in.size(),
        [in](size_t i) {
            return Complex{in[i], 0};
        },
        out);
}

void fftRadix2Complex(const Twiddles& table, std::span<const Complex> in, std::span<Complex> out) {
    transformRadix2(
        table, in.size(), [in](size_t i) { return in[i]; }, out);
}

// Decimation in frequency, which leaves the results in the order of their reversed digits.
void fftRadix4(const Twiddles& table, std::span<Complex> in, std::span<Complex> out) {
    const size_t size = in.size();
    requireArgument(std::has_single_bit(size) && size <= kMaxRadix4Size && out.size() == size);
    const int bits = log2Pow2(static_cast<int>(size));
    // An even exponent makes the size a power of four. It is tested first, so size 2 fails before
    // size - 4 could wrap.
    requireArgument(bits % 2 == 0 && table.size() >= size - 4);

    for (size_t quarter = size / 4, stageStart = 0; quarter > 1; stageStart += 3 * quarter, quarter /= 4) {
        for (size_t block = 0; block < size; block += 4 * quarter) {
            for (size_t point = 0; point < quarter; ++point) {
                Complex* values = &in[block + point];
                // Point 5 belongs to the third pair and starts at 5 / 2 * 6 + 1 = 13; its three
                // harmonics lie two apart, at 13, 15 and 17.
                const Complex* twiddles = &table[stageStart + point / 2 * 6 + point % 2];
                const std::array<Complex, 4> harmonics = transformFour(values, quarter);
                values[0] = harmonics[0];
                // The table holds positive angles, so the factors are conjugated to match the
                // negative exponent. Harmonic 0 would be turned by nothing.
                for (size_t k = 1; k < 4; ++k)
                    values[k * quarter] = turned(harmonics[k], conjugate(twiddles[2 * (k - 1)]));
            }
        }
    }
    // The last stage needs no twiddles and puts each result in its final place: for size 16, index
    // 6 has the base-4 digits 1, 2 and goes to 2, 1, which is 9.
    for (uint32_t block = 0; block < size; block += 4) {
        const std::array<Complex, 4> harmonics = transformFour(&in[block], 1);
        for (uint32_t k = 0; k < 4; ++k) out[digitReverse4(block + k, 32 - bits)] = harmonics[k];
    }
}

int log2Pow2(int n) {
    requireArgument(n >= 2);
    return std::countr_zero(static_cast<uint32_t>(n));
}

uint32_t bitReverse(uint32_t value, int bits) {
    uint32_t reversed = 0;
    for (int i = 0; i < bits; ++i, value >>= 1) reversed = reversed << 1 | (value & 1);
    return reversed;
}

uint32_t digitReverse4(uint32_t value, int shift) {
    // In 64 bits a shift by 32 is still defined and gives 0.
    uint64_t reversed = 0;
    for (int i = 0; i < 16; ++i, value >>= 2) reversed = reversed << 2 | (value & 3);
    return static_cast<uint32_t>(reversed >> shift);
}

}  // namespace imgStd
