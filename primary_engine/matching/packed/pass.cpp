/*
 * Runs one comparison of two prints as a chain of stages that stops, with a score of 0, at the
 * first one that fails. Pairs of minutiae vote for a rotation, the candidates that agree with it
 * vote for a shift, and the resulting transform is used to compare ridge grids, minutiae and
 * neighbourhoods. The stages must run in the order given in matchTaggedPass, since each reads what
 * earlier ones left in the workspace, the transform or the evidence.
 */
#include "primary_engine/matching/packed/pass.h"

#include <algorithm>
#include <cstdlib>

#include "primary_engine/matching/packed/alignment_search.h"
#include "primary_engine/matching/packed/consolidation.h"
#include "primary_engine/matching/packed/core_alignment.h"
#include "primary_engine/matching/packed/decision.h"
#include "primary_engine/matching/packed/local_descriptors.h"
#include "primary_engine/matching/packed/singular_points.h"
#include "primary_engine/matching/packed/transform_estimate.h"

namespace primary::packed {
namespace {

/// The stages of a pass. Each adds to the evidence, and returns false when there is no point in going on.
class Pass {
public:
    Pass(const TaggedFtrSet& first, const TaggedFtrSet& second, int threshold, PassWorkspace& workspace)
        : m_first{workspace.first},
          m_second{workspace.second},
          m_vote{workspace.vote},
          m_threshold{threshold} {
        // The stages work on copies in the workspace, so the caller's prints stay as they were.
        // Tables, indexes and votes left there by an earlier pass are rebuilt before they are
        // read.
        m_first.set = first;
        m_second.set = second;
    }

    bool buildTables() {
        buildSecondPairTable(m_second.set.minu, m_second.table);
        if (m_second.table.empty()) return false;
        alignOnSingularPoints(m_first.set, m_second);
        buildFirstPairTable(m_first.set.minu, maxDistOf(m_second.table), m_first.table);
        return !m_first.table.empty();
    }

    bool vote() {
        votePairs(m_first, m_second, m_vote);
        // Votes are scattered when they average under 2.5 per candidate and also stay below three
        // times the threshold. With 400 candidates and a threshold of 100, a sum of 290 is
        // rejected, while 300 goes on to the next test.
        const bool scattered = 2 * m_vote.sum < 5 * m_vote.candidates.size() && m_vote.sum < 3 * m_threshold;
        return !scattered && mayReachThreshold(m_vote.sum);
    }

    bool align() {
        Transform& transform = m_pairs.transform;
        transform.centre = boundingCentre(m_first.set.minu);
        transform.rotation = estimateRotation(transform.centre, m_vote.rotations, m_first);
        m_candidates = rotationConsistent(m_vote, m_first, m_second);
        // The bound is tested again, now on the best weights of the candidates that
        // rotationConsistent returned instead of the sum of the whole vote.
        if (!mayReachThreshold(sumOfBestWeights(m_candidates))) return false;

        ShiftHistograms shifts;
        for (const VoteCandidate& candidate : m_candidates)
            translationVote(candidate, m_first, m_second, shifts);
        transform.shift = estimateTranslation(shifts, m_first.set);
        // Centre, rotation and shift must all be set by now, and compareGrids relies on the first
        // grid having been moved here.
        rotateOrtGrid(m_first.set.grid, transform);
        return true;
    }

    bool compareGrids() {
        const int flow = m_evidence.flow = gridAgreement(5, m_first.set.grid, m_second.set.grid);
        // Weak flow is tolerated only with many candidates, and then asks for more overlap: a flow
        // of 70 with 120 candidates passes here but needs an overlap of 50, whereas a flow of 80
        // needs 30.
        if (flow < 75 && m_vote.candidates.size() < 110) return false;
        m_evidence.overlap = gridOverlap(m_first.set.grid, m_second.set.grid);
        return m_evidence.overlap >= (flow < 80 ? 50 : 30);
    }

    bool matchMinutiae() {
        if (!filterCandidates(m_candidates, m_first, m_second)) return false;
        const Point centroid = centroidOf(m_first.set.minu);
        m_candidates.keepIf([&](const VoteCandidate& candidate) {
            return candidateConsistent(candidate, m_first, m_second, centroid);
        });
        m_evidence.votes = consolidate(m_candidates, m_first, m_second, m_pairs);
        // Half of a threshold of 0 or 1 is 0, which no votes at all would reach, so an empty list
        // is tested separately.
        return !m_candidates.empty() && m_evidence.votes >= m_threshold / 2;
    }

    bool compareNeighbourhoods() {
        m_evidence.descriptors = matchedDescriptorAgreement(m_first.set.minu, m_second.set.minu, m_pairs);
        return m_evidence.descriptors >= 0;
    }

    // Flow, overlap, votes and descriptors are already in the evidence from the earlier stages.
    // The rest is filled in here, before judge reads it.
    int score(int similarity) {
        const TaggedFtrSet& first = m_first.set;
        const TaggedFtrSet& second = m_second.set;
        const Overlay overlay{first, second, m_pairs};
        m_evidence.similarity = similarity;
        m_evidence.matched = overlay.pairCount();
        m_evidence.coverageFit = 255 - std::abs(first.coverage - second.coverage);
        m_evidence.tableSize = m_second.table.size();
        m_evidence.available = std::min(first.minu.size(), second.minu.size());
        m_evidence.coresAgree = sgAgreement(first.singular, second.singular, 10, 10);
        m_evidence.qualitiesClose = overlay.betterQuality() - overlay.worseQuality() < 12;
        m_evidence.centroidOk = centroidCheck(overlay);
        return judge(overlay, m_evidence, m_threshold);
    }

private:
    /// Whether so many votes would do at the highest worth that decisionScore gives them.
    [[nodiscard]] bool mayReachThreshold(int votes) const {
        // The floor of 100 keeps a small table from inflating the worth of its votes: 60 votes
        // give 80 with 150 pairs, but 120 rather than 300 with 40 pairs.
        return calibrate(votes * 200 / std::max(m_second.table.size(), 100)) >= m_threshold;
    }

    PassSide& m_first;
    PassSide& m_second;
    PairVote& m_vote;
    int m_threshold;
    CandidateList m_candidates;
    TaggedMatchPairs m_pairs;
    Evidence m_evidence;
};

}  // namespace

int matchTaggedPass(const TaggedFtrSet& first, const TaggedFtrSet& second, int threshold, int& alignCache,
                    PassWorkspace& workspace) {
    Pass pass{first, second, threshold, workspace};
    const bool promising = pass.buildTables() && pass.vote() && pass.align() && pass.compareGrids() &&
                           pass.matchMinutiae() && pass.compareNeighbourhoods();
    if (!promising) return 0;

    // A result of 0 or less counts as not yet known and is worked out again by the next pass that
    // gets this far. The search takes the caller's prints, not the moved copies, so its result
    // does not depend on this pass and can be carried over.
    if (alignCache <= 0) {
        alignCache = exhaustiveAlign(first, second);
        // Such a similarity settles the matter alone, and the score is set to twice the threshold
        // without weighing the other evidence.
        if (alignCache > kConclusiveSimilarity) return 2 * threshold;
    }
    return pass.score(alignCache);
}

}  // namespace primary::packed
