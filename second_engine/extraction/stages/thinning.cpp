#include "second_engine/extraction/stages/thinning.h"

#include <vector>

#include "second_engine/extraction/stages/neighbourhood.h"

namespace tevKNL {
namespace {

constexpr int kMaxRounds = 6;

constexpr CodeSet kDeletable =
    codeSet({1,   3,   7,   15,  28,  30,  31,  39,  47,  60,  62,  64,  96,  112, 120, 124, 129,
             131, 135, 143, 156, 158, 167, 188, 192, 193, 195, 199, 224, 225, 227, 240, 241, 248});

/// Peels one side off the ridges, round after round. A row in which it once finds nothing is settled.
template <auto codeOf>
class Peeler {
public:
    explicit Peeler(ConstImage binary) : m_settled(binary.rows()), m_codes(binary.cols()) {}

    /// Returns whether it removed anything.
    bool peel(Image binary, Image before) {
        before.copyFrom(binary);
        bool changed = false;
        for (int y = 1; y < binary.rows() - 1; ++y) {
            if (m_settled[y]) continue;
            m_settled[y] = !peelRow(before, y, binary[y]);
            changed |= !m_settled[y];
        }
        return changed;
    }

private:
    bool peelRow(ConstImage before, int y, uint8_t* row) {
        const int lastCol = before.cols() - 1;

        // The codes have a loop of their own, which vectorises. White pixels get 255, which is not deletable.
        uint8_t* const codes = m_codes.data();
        for (int x = 1; x < lastCol; ++x) codes[x] = codeOf(before, y, x) | before[y][x];

        bool changed = false;
#pragma GCC unroll 8
        for (int x = 1; x < lastCol; ++x) {
            if (!kDeletable[codes[x]]) continue;
            row[x] = kWhite;
            changed = true;
        }
        return changed;
    }

    std::vector<bool> m_settled;
    std::vector<uint8_t> m_codes;
};

}  // namespace

void Skeleton(Image binary, Image scratch) {
    Peeler<neighbourCode> oneSide{binary};
    Peeler<neighbourCodeMirrored> otherSide{binary};
    bool changed = true;
    for (int round = 0; round < kMaxRounds && changed; ++round) {
        changed = oneSide.peel(binary, scratch);
        changed |= otherSide.peel(binary, scratch);
    }
}

void recodeRidges(Image binary) {
    for (uint8_t& pixel : binary.pixels()) pixel = pixel == kBlack ? 1 : 0;
}

}  // namespace tevKNL
