#pragma once

#include <cstdint>
#include <cstring>

#include <smmintrin.h>

/// Four integers that are worked on at once, with the ordinary operators, comparisons and `?:`. Each function
/// has a twin for one wide integer, so that a formula is written once for both.
namespace primary::lanes {

constexpr int kCount = 4;
using Lanes = int32_t __attribute__((vector_size(kCount * sizeof(int32_t))));

inline __m128i raw(Lanes value) { return reinterpret_cast<__m128i>(value); }
inline Lanes fromRaw(__m128i value) { return reinterpret_cast<Lanes>(value); }

inline Lanes broadcast(int32_t value) { return Lanes{} + value; }

/// `a[i] - b[i]` modulo 2^32.
inline Lanes loadDifference(const uint32_t* a, const uint32_t* b) {
    const auto load = [](const uint32_t* from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    };
    return fromRaw(_mm_sub_epi32(load(a), load(b)));
}

/// Stores the low byte of each lane.
inline void storeBytes(uint8_t* to, Lanes value) {
    const int32_t bytes = _mm_cvtsi128_si32(_mm_shuffle_epi8(raw(value), _mm_cvtsi32_si128(0x0C'08'04'00)));
    std::memcpy(to, &bytes, sizeof bytes);
}

inline Lanes min(Lanes a, Lanes b) { return fromRaw(_mm_min_epi32(raw(a), raw(b))); }
inline int64_t min(int64_t a, int64_t b) { return a < b ? a : b; }

inline Lanes max(Lanes a, Lanes b) { return fromRaw(_mm_max_epi32(raw(a), raw(b))); }
inline int64_t max(int64_t a, int64_t b) { return a < b ? b : a; }

inline Lanes abs(Lanes value) { return fromRaw(_mm_abs_epi32(raw(value))); }
inline int64_t abs(int64_t value) { return value < 0 ? -value : value; }

/// `value` times -1, 0 or 1, as `sign` is negative, zero or positive.
inline Lanes timesSignOf(Lanes value, Lanes sign) { return fromRaw(_mm_sign_epi32(raw(value), raw(sign))); }
inline int64_t timesSignOf(int64_t value, int64_t sign) { return value * ((sign > 0) - (sign < 0)); }

/// `value * kNumerator / kDenominator` for a fraction below 1 and a value in 0 .. 2^32 / kDenominator.
template <int kNumerator, int kDenominator>
Lanes fractionOf(Lanes value) {
    const __m128i factor = _mm_set1_epi64x((int64_t{kNumerator} << 32) / kDenominator + 1);
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(raw(value), factor), 32);
    const __m128i odd = _mm_mul_epu32(_mm_shuffle_epi32(raw(value), 0b11'11'01'01), factor);
    return fromRaw(_mm_blend_epi16(even, odd, 0b1100'1100));
}
template <int kNumerator, int kDenominator>
int64_t fractionOf(int64_t value) {
    return value * kNumerator / kDenominator;
}

/// `dividend / divisor` for a dividend of at least 0, a divisor of at least 1 and a result below 65,536.
inline Lanes quotient(Lanes dividend, Lanes divisor) {
    // The approximate ratio rounds to the result or to one more.
    const __m128i rounded =
        _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(raw(dividend)), _mm_cvtepi32_ps(raw(divisor))));
    const Lanes remainder = fromRaw(_mm_sub_epi32(raw(dividend), _mm_mullo_epi32(rounded, raw(divisor))));
    return fromRaw(rounded) + (remainder >> 31);
}
inline int64_t quotient(int64_t dividend, int64_t divisor) { return dividend / divisor; }

}  // namespace primary::lanes
