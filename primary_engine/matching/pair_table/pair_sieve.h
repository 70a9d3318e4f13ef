#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <emmintrin.h>

#include "primary_engine/common/geometry.h"

namespace primary {

/// The far angle and the length of each pair of a table, as bytes. Few pairs of two prints agree in both, and
/// in this form sixteen are ruled out at a time.
class PairSieve {
public:
    static constexpr int kLanes = 16;

    /// Makes room for `count` pairs, and for looking at the last of them with a full set of lanes.
    void resize(size_t count) {
        m_angles.resize(count + kLanes);
        m_lengths.resize(count + kLanes);
    }

    void set(int pair, int angle, int length) {
        m_angles[pair] = saturated(angle);
        m_lengths[pair] = saturated(length);
    }

    /// A search for the pairs whose angle and length differ from the given ones by less than a tolerance.
    class Query {
    public:
        Query(const PairSieve& sieve, int angleTol, int lengthTol)
            : m_angles{sieve.m_angles.data()},
              m_lengths{sieve.m_lengths.data()},
              m_maxAngleGap{repeated(angleTol - 1)},
              m_maxLengthGap{repeated(lengthTol - 1)} {}

        void lookFor(int angle, int length) {
            m_angle = repeated(angle);
            m_length = repeated(length);
        }

        /// Bit k is set when pair `first` + k lies before `end` and passes. Lengths above 255 count as 255,
        /// so a long pair can pass in error; none fails in error.
        [[nodiscard]] uint32_t passing(int first, int end) const {
            const __m128i oneWay = gap(load(m_angles + first), m_angle);
            const __m128i angleGap = _mm_min_epu8(oneWay, _mm_sub_epi8(repeated(kFullTurn), oneWay));
            const __m128i lengthGap = gap(load(m_lengths + first), m_length);
            const __m128i excess = _mm_or_si128(_mm_subs_epu8(angleGap, m_maxAngleGap),
                                                _mm_subs_epu8(lengthGap, m_maxLengthGap));
            const uint32_t lanes = _mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128()));
            return end - first < kLanes ? lanes & ((1U << (end - first)) - 1) : lanes;
        }

    private:
        static __m128i load(const uint8_t* bytes) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        }
        static __m128i repeated(int value) { return _mm_set1_epi8(static_cast<char>(saturated(value))); }
        static __m128i gap(__m128i a, __m128i b) {
            return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
        }

        const uint8_t* m_angles;
        const uint8_t* m_lengths;
        __m128i m_maxAngleGap;
        __m128i m_maxLengthGap;
        __m128i m_angle{};
        __m128i m_length{};
    };

private:
    static uint8_t saturated(int value) { return static_cast<uint8_t>(std::min(value, 255)); }

    std::vector<uint8_t> m_angles;
    std::vector<uint8_t> m_lengths;
};

}  // namespace primary
