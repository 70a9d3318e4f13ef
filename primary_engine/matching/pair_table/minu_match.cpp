/*
 * Scores a gallery print against a prepared probe. One candidate list, held in the workspace,
 * passes through the stages: comparePairs fills it, turnGallery turns the gallery and drops pairs
 * whose orientations still differ, and shiftGallery does the same for positions. minuMatch gives
 * up with 0 when the calibrated evidence of either of the first two stages is below the threshold.
 * The gallery area is turned and shifted in place, so matchPass hands over a copy.
 */
#include "primary_engine/matching/pair_table/minu_match.h"

#include <algorithm>

#include "primary_engine/matching/pair_table/match_workspace.h"
#include "primary_engine/matching/pair_table/ort_map_agreement.h"

namespace primary {
namespace {

/// One comparison. Each stage narrows the candidates down and returns the evidence that is left.
class Comparison {
public:
    // Needs params.workspace to be set. The ridge maps take part only if both prints have block
    // rows.
    Comparison(const MatchArea& probe, MatchArea& gallery, const MatchParams& params)
        : m_probe{probe},
          m_gallery{gallery},
          m_params{params},
          m_workspace{*params.workspace},
          m_candidates{m_workspace.candidates},
          m_useMaps{params.useOrtMap && probe.features.blkRows > 0 && gallery.features.blkRows > 0} {}

    int64_t comparePairs() {
        findCandidates(m_probe, m_gallery, m_params, m_candidates);
        return normalised(sumOfBestPerProbePair(m_candidates));
    }

    int64_t turnGallery(MatchResult& result) {
        const RotationVotes votes = voteForRotation(m_probe, m_gallery, m_candidates);
        // A new workspace accepts no rotation, so its acceptedRotations must be filled before a
        // comparison.
        result.rotation = estimateRotation(votes, m_workspace.acceptedRotations, m_gallery);
        if (m_useMaps) rotateOrtMap(m_gallery.centre, result.rotation, m_gallery.features);

        // Orientations can be compared only now that the gallery is turned. The candidates'
        // indices are still valid, because turning keeps the order of the pair table.
        std::erase_if(m_candidates, [this](const Candidate& candidate) {
            return ortDiff(m_probe.pairs[candidate.probePair].orientation,
                           m_gallery.pairs[candidate.galleryPair].orientation) >= m_params.pairAngleTol;
        });
        return normalised(sumOfBestPerProbePair(m_candidates));
    }

    int64_t shiftGallery(MatchResult& result) {
        TranslationVotes& votes = m_workspace.translationVotes;
        // The histograms belong to the workspace and may still hold the votes of an earlier
        // comparison.
        votes.x.clear();
        votes.y.clear();
        for (const Candidate& candidate : m_candidates) {
            translationVote(m_probe, m_gallery, candidate, m_params.pairDistTol, votes);
        }
        const Point shift = estimateTranslation(votes, m_gallery.features);
        if (m_useMaps) translateOrtMap(shift, m_gallery.features);
        result.shiftX = shift.x;
        result.shiftY = shift.y;

        std::erase_if(m_candidates, [this](const Candidate& candidate) {
            return !pairCompatible(m_probe, m_gallery, candidate, m_params.pairDistTol);
        });
        if (!m_params.capturePairs) return normalised(sumOfBestPerProbePair(m_candidates));
        return normalised(m_workspace.groups.score(m_candidates, m_probe.pairCount(), m_gallery.pairCount()));
    }

    void recordPairs(PairList& pairs) const {
        pairs.pairCount = 0;
        for (const Candidate& candidate : m_candidates) {
            const PairRecord& p = m_probe.pairs[candidate.probePair];
            const PairRecord& g = m_gallery.pairs[candidate.galleryPair];
            // PairList skips repeats and takes nothing beyond 128 entries, so the earliest
            // candidates win.
            pairs.add({p.i, g.i});
            pairs.add({p.j, g.j});
        }
    }

    /// Lowers the evidence of the minutiae as far as the ridges themselves disagree.
    [[nodiscard]] int64_t weighedByRidges(int64_t evidence) const {
        if (m_useMaps) {
            const MapAgreement agreement = mapAgreement(m_probe.features, m_gallery.features);
            evidence = evidence * agreement.sum / agreement.total;
        }
        const int ratioGap = std::abs(m_probe.features.ridgeRatio - m_gallery.features.ridgeRatio);
        // A gap of 14 costs nothing; a gap of 51 leaves 204/255, or four fifths.
        return m_params.ridgeRatioPenalty && ratioGap > 14 ? evidence * (255 - ratioGap) / 255 : evidence;
    }

private:
    /// A probe with many pairs gathers more similarity by chance alone.
    [[nodiscard]] int64_t normalised(int64_t similarity) const {
        // With a scoreNormHigh of 2000 and 4000 probe pairs, a similarity of 900 becomes 450; with
        // scoreNormLow pairs or fewer it is doubled.
        const int pairs = m_probe.pairCount();
        return pairs > m_params.scoreNormLow ? similarity * m_params.scoreNormHigh / pairs : similarity * 2;
    }

    const MatchArea& m_probe;
    MatchArea& m_gallery;
    const MatchParams& m_params;
    MatchWorkspace& m_workspace;
    std::vector<Candidate>& m_candidates;
    bool m_useMaps;
};

int calibrated(int64_t evidence, const MatchParams& params) {
    // Slope and intercept are in thousandths, and the 500 rounds: slope 250, intercept -3000 and
    // evidence 103 give 22750, then 23250, then 23.
    return static_cast<int>((params.calSlope * evidence + params.calIntercept + 500) / 1000);
}

}  // namespace

int minuMatch(const MatchArea& probe, MatchArea& gallery, int threshold, MatchResult* result,
              const MatchParams& params) {
    MatchResult unwanted;
    MatchResult& alignment = result ? *result : unwanted;
    Comparison comparison{probe, gallery, params};
    // Returning here leaves `result` untouched; the next return has set its rotation alone.
    if (calibrated(comparison.comparePairs(), params) < threshold) return 0;
    if (calibrated(comparison.turnGallery(alignment), params) < threshold) return 0;
    const int64_t evidence = comparison.shiftGallery(alignment);
    if (PairList* pairs = pairsOf(result)) comparison.recordPairs(*pairs);
    // The final score is not held against the threshold, and it is returned without being stored
    // in result->score.
    return std::max(calibrated(comparison.weighedByRidges(evidence), params), 0);
}

int matchPass(const MatchArea& probe, const FtrSet& gallery, int threshold, MatchResult* result,
              const MatchParams& params) {
    // `probe` must not be workspace.aligned, which is overwritten here.
    MatchWorkspace& workspace = *params.workspace;
    copyFtrSet(workspace.aligned.features, gallery);
    prepareGalleryArea(params, workspace.aligned, probe, workspace.pairScratch);
    return minuMatch(probe, workspace.aligned, threshold, result, params);
}

}  // namespace primary
