#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Discrete Fourier transforms in integers. Nothing is scaled, so the output grows to n times the input.
/// Twiddle factors are Q15 and arithmetic wraps at 32 bits: the input's magnitudes must sum to less than
/// 2^16. The transforms throw `kBadArgument` for a size they do not take, an output of another size than the
/// input, or a table that is too short.
namespace imgStd {

struct Complex {
    int32_t re = 0;
    int32_t im = 0;

    friend constexpr bool operator==(Complex, Complex) = default;
};

/// Pairs of cosine and sine, times 32768 and truncated.
using Twiddles = std::vector<Complex>;

/// The table for radix-2 transforms of size n.
Twiddles fftTwiddleRadix2(int n);

/// The table for radix-4 transforms of size n; empty below 5, where none is needed, and above 1024.
Twiddles fftTwiddleRadix4(int n);

/// out[f] = the sum of in[k] * e^(+2 pi i k f / n), for a power of two n from 2 up.
void fftRadix2Real(const Twiddles& table, std::span<const int32_t> in, std::span<Complex> out);
void fftRadix2Complex(const Twiddles& table, std::span<const Complex> in, std::span<Complex> out);

/// out[f] = the sum of in[k] * e^(-2 pi i k f / n), for a power of four n from 4 to 1024. Overwrites `in`.
void fftRadix4(const Twiddles& table, std::span<Complex> in, std::span<Complex> out);

/// The number of times that 2 divides n. Throws `kBadArgument` below 2.
int log2Pow2(int n);

/// The low `bits` (at most 32) bits of the value in reverse order.
uint32_t bitReverse(uint32_t value, int bits);

/// The sixteen base-4 digits of the value in reverse order, shifted right by 0..32 bits.
uint32_t digitReverse4(uint32_t value, int shift);

}  // namespace imgStd
