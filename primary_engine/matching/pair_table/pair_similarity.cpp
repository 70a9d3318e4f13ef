#include "primary_engine/matching/pair_table/pair_similarity.h"

#include <algorithm>

namespace primary {
namespace {

/// dirDiff(a, b) is at [kFullTurn + a - b].
constexpr auto kDirDiffs = [] {
    std::array<uint8_t, 2 * size_t{kFullTurn}> diffs{};
    for (int k = 0; k < 2 * kFullTurn; ++k) diffs[k] = static_cast<uint8_t>(dirDiff(k % kFullTurn, 0));
    return diffs;
}();

class CandidateSearch {
public:
    CandidateSearch(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params,
                    std::vector<Candidate>& candidates)
        : m_probe{probe}, m_gallery{gallery}, m_params{params}, m_candidates{candidates} {}

    /// Compares a pair of the probe with the gallery's buckets from `first` up to `end`.
    void scan(int probePair, int first, int end) const {
        const PairRecord p = m_probe.pairs[probePair];
        const uint8_t* diffsAtJ = &kDirDiffs[kFullTurn - p.angleJ];
        const int angleTol = m_params.pairAngleTol;
        const int distTol = m_params.pairDistTol;
        const PairRecord* pairs = m_gallery.pairs.data();
        for (const PairRecord& g :
             std::span{pairs + m_gallery.bucketStart[first], pairs + m_gallery.bucketStart[end]}) {
            if (diffsAtJ[g.angleJ] >= angleTol || std::abs(p.length - g.length) >= distTol) continue;
            if (const int value = similarity(p, g); value > 0) {
                m_candidates.push_back(
                    {value, static_cast<uint16_t>(probePair), static_cast<uint16_t>(&g - pairs)});
            }
        }
    }

private:
    [[nodiscard]] int similarity(const PairRecord& p, const PairRecord& g) const {
        const int best = (m_params.pairAngleTol + m_params.pairDistTol) * 600 / 1000;
        int value = best - tableHypot3(dirDiff(p.angleI, g.angleI), dirDiff(p.angleJ, g.angleJ),
                                       std::abs(p.length - g.length));
        if (m_probe.hasCore() && m_gallery.hasCore()) {
            value = coreWeight(p.i, g.i) * coreWeight(p.j, g.j) * value / m_params.coreWeightDiv;
        }
        if (m_params.useDevWeight && deviationsKnown(p.i, g.i) && deviationsKnown(p.j, g.j)) {
            value = deviationWeight(p.i, g.i) * deviationWeight(p.j, g.j) * value / m_params.devWeightDiv;
        }
        return value;
    }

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
    std::vector<Candidate>& m_candidates;
};

}  // namespace

void findCandidates(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params,
                    std::vector<Candidate>& candidates) {
    candidates.clear();
    const CandidateSearch search{probe, gallery, params, candidates};
    const int reach = std::clamp(params.pairAngleTol, 1, kHalfTurn) - 1;
    for (int pair = 0; pair < probe.pairCount(); ++pair) {
        // The buckets within reach are adjacent, but for the seam between the last angle and the first.
        const int first = turnBetween(reach, probe.pairs[pair].angleI);
        const int end = first + 2 * reach + 1;
        search.scan(pair, first, std::min(end, kFullTurn));
        if (end > kFullTurn) search.scan(pair, 0, end - kFullTurn);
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
