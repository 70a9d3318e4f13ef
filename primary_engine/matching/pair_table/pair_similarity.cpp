#include "primary_engine/matching/pair_table/pair_similarity.h"

#include <algorithm>
#include <bit>

namespace primary {
namespace {

/// Rates how alike a pair of the probe and a pair of the gallery are.
class PairSimilarity {
public:
    PairSimilarity(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params)
        : m_probe{probe},
          m_gallery{gallery},
          m_params{params},
          m_best{(params.pairAngleTol + params.pairDistTol) * 600 / 1000},
          m_useCores{probe.hasCore() && gallery.hasCore()} {}

    /// Both angles are known to be within the tolerance. Pairs that are not alike give 0 or less.
    int operator()(const PairRecord& p, const PairRecord& g) const {
        const int lengthGap = std::abs(p.length - g.length);
        if (lengthGap >= m_params.pairDistTol) return 0;
        int value = m_best - tableHypot3(dirDiff(p.angleI, g.angleI), dirDiff(p.angleJ, g.angleJ), lengthGap);
        if (m_useCores) value = coreWeight(p.i, g.i) * coreWeight(p.j, g.j) * value / m_params.coreWeightDiv;
        if (m_params.useDevWeight && deviationsKnown(p.i, g.i) && deviationsKnown(p.j, g.j)) {
            value = deviationWeight(p.i, g.i) * deviationWeight(p.j, g.j) * value / m_params.devWeightDiv;
        }
        return value;
    }

private:
    [[nodiscard]] int coreWeight(int inProbe, int inGallery) const {
        const int difference = std::abs(m_probe.coreDist[inProbe] - m_gallery.coreDist[inGallery]);
        return std::max(m_params.coreWeight - std::max(difference - m_params.coreDistTol, 0), 0);
    }

    [[nodiscard]] bool deviationsKnown(int inProbe, int inGallery) const {
        return m_probe.features.minuDev[inProbe] >= 0 && m_gallery.features.minuDev[inGallery] >= 0;
    }

    [[nodiscard]] int deviationWeight(int inProbe, int inGallery) const {
        const int difference =
            std::abs(m_probe.features.minuDev[inProbe] - m_gallery.features.minuDev[inGallery]);
        return std::max(m_params.devWeight - difference, 0);
    }

    const MatchArea& m_probe;
    const MatchArea& m_gallery;
    const MatchParams& m_params;
    int m_best;
    bool m_useCores;
};

}  // namespace

void findCandidates(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params,
                    std::vector<Candidate>& candidates) {
    const PairSimilarity similarity{probe, gallery, params};
    PairSieve::Query sieve{gallery.sieve, params.pairAngleTol, params.pairDistTol};
    const auto compareWithBuckets = [&](int pair, int firstBucket, int endBucket) {
        const int end = gallery.bucketStart[endBucket];
        for (int first = gallery.bucketStart[firstBucket]; first < end; first += PairSieve::kLanes) {
            for (uint32_t lanes = sieve.passing(first, end); lanes != 0; lanes &= lanes - 1) {
                const int other = first + std::countr_zero(lanes);
                const int value = similarity(probe.pairs[pair], gallery.pairs[other]);
                if (value > 0)
                    candidates.push_back({value, static_cast<uint16_t>(pair), static_cast<uint16_t>(other)});
            }
        }
    };

    candidates.clear();
    const int reach = std::clamp(params.pairAngleTol, 1, kHalfTurn) - 1;
    for (int pair = 0, count = probe.pairCount(); pair < count; ++pair) {
        const PairRecord& record = probe.pairs[pair];
        sieve.lookFor(record.angleJ, record.length);
        // The buckets within reach are adjacent, but for the seam between the last angle and the first.
        const int first = turnBetween(reach, record.angleI);
        const int end = first + 2 * reach + 1;
        compareWithBuckets(pair, first, std::min(end, kFullTurn));
        if (end > kFullTurn) compareWithBuckets(pair, 0, end - kFullTurn);
    }
}

int sumOfBestPerProbePair(std::span<const Candidate> candidates) {
    int sum = 0;
    for (auto run = candidates.begin(); run != candidates.end();) {
        int best = 0;
        for (const int pair = run->probePair; run != candidates.end() && run->probePair == pair; ++run) {
            best = std::max(best, run->similarity);
        }
        sum += best;
    }
    return sum;
}

}  // namespace primary
