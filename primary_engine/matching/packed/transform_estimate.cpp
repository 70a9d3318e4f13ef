/*
 * Finds the rigid transform in two stages, each reading the peak of a smoothed histogram as a
 * centre of gravity. estimateRotation must come first, because it turns the first print in place,
 * and rotationConsistent and translationVote compare the turned lines and positions with the
 * second print. Once the shifts are voted, estimateTranslation moves the first print by the
 * winning one.
 */
#include "primary_engine/matching/packed/transform_estimate.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "primary_engine/matching/packed/transforms.h"

namespace primary::packed {
namespace {

int peakOf(const auto& bins) { return static_cast<int>(std::ranges::max_element(bins) - bins.begin()); }

int peakRotation(const RotationHistogram& votes) {
    // A circular running sum over nine directions, from dir - 4 to dir + 4.
    std::array<int64_t, kFullTurn> smooth{};
    for (int i = -4; i <= 4; ++i) smooth[0] += votes[wrapDir(i)];
    for (int dir = 1; dir < kFullTurn; ++dir)
        smooth[dir] = smooth[dir - 1] + votes[wrapDir(dir + 4)] - votes[wrapDir(dir - 5)];

    // The centre of gravity of the upper half of the peak, counted from -kReach so that it rounds one way.
    constexpr int kReach = 10;
    const int peak = peakOf(smooth);
    const int64_t half = smooth[peak] / 2;
    int64_t mass = 0;
    int64_t moment = 0;
    for (int dir = peak - kReach; dir < peak + kReach; ++dir) {
        const int64_t value = smooth[wrapDir(dir)];
        // When no smoothed value exceeds 20, the mass stays 0 and the result is wrapDir(-10),
        // which is 230.
        if (value <= half || value <= 20) continue;
        mass += value - half;
        moment += (value - half) * (dir + kReach);
    }
    // Rounds to nearest. With 40 at direction 5 and 30 at 6, half is 20, the weights are 20 and
    // 10, and the mean is 460 / 30, rounded to 15; less kReach that gives 5.
    const int64_t mean = mass == 0 ? 0 : (moment * 100 / mass + 50) / 100;
    return wrapDir(static_cast<int>(mean) - kReach);
}

int peakShift(const ShiftHistograms::Axis& votes) {
    constexpr int kBins = 2 * ShiftHistograms::kZeroBin;
    ShiftHistograms::Axis smooth{};
    // The window for a bin covers the ten bins from bin - 5 to bin + 4. The five bins at either
    // end stay 0, which keeps the reads inside the array.
    int window = std::accumulate(&votes[0], &votes[10], 0);
    for (int bin = 5; bin < kBins - 5; ++bin) {
        smooth[bin] = window;
        window += votes[bin + 5] - votes[bin - 5];
    }

    // The centre of gravity of the bins that reach into the top third of the peak.
    const int peak = peakOf(smooth);
    int mass = 0;
    int moment = 0;
    for (int bin = std::max(peak - 10, 0); bin < std::min(peak + 10, kBins); ++bin) {
        // Without votes the peak is 0, every bin is skipped and the shift is 0.
        if (smooth[bin] <= 2 * smooth[peak] / 3) continue;
        mass += smooth[bin];
        moment += smooth[bin] * bin;
    }
    return mass == 0 ? 0 : moment / mass - ShiftHistograms::kZeroBin;
}

void movePoints(TaggedFtrSet& set, const Transform& transform) {
    rotateMinuList(set.minu, transform);
    rotateSgList(set.singular, transform);
}

}  // namespace

int estimateRotation(Point centre, const RotationHistogram& votes, PassSide& first) {
    const int rotation = peakRotation(votes);
    movePoints(first.set, {centre, rotation, {}});
    // The pairs refer to their minutiae by index, so only the line needs turning. It is folded to
    // an orientation, as ortDiff in rotationConsistent expects.
    for (TaggedPair& pair : first.table)
        pair.lineDir = static_cast<int16_t>(ortOfDir(wrapDir(pair.lineDir + rotation)));
    return rotation;
}

void translationVote(const VoteCandidate& candidate, const PassSide& first, const PassSide& second,
                     ShiftHistograms& shifts) {
    const TaggedPair& ours = first.table[candidate.firstRecord];
    const TaggedPair& theirs = second.table[candidate.secondRecord];
    const Point one = second.set.minu[theirs.index1].position() - first.set.minu[ours.index1].position();
    const Point two = second.set.minu[theirs.index2].position() - first.set.minu[ours.index2].position();
    if (std::abs(one.x - two.x) >= 13 || std::abs(one.y - two.y) >= 13) return;

    // A negative bin becomes a huge size_t, so the one test below catches both ends of the range.
    // Ends that ask for 20 and 26 pixels vote for 23, in bin 423.
    const size_t binX = ShiftHistograms::kZeroBin + (one.x + two.x) / 2;
    const size_t binY = ShiftHistograms::kZeroBin + (one.y + two.y) / 2;
    if (binX >= shifts.x.size() || binY >= shifts.y.size()) return;
    shifts.x[binX] += candidate.weight;
    shifts.y[binY] += candidate.weight;
}

CandidateList rotationConsistent(const PairVote& vote, const PassSide& first, const PassSide& second) {
    CandidateList parallel;
    for (const VoteCandidate& candidate : vote.candidates) {
        const int skew =
            ortDiff(first.table[candidate.firstRecord].lineDir, second.table[candidate.secondRecord].lineDir);
        if (skew < 10) parallel.append(candidate);
    }
    return parallel;
}

int sumOfBestWeights(const CandidateList& candidates) {
    std::array<int16_t, TaggedPairTable::kCapacity> best{};
    for (const VoteCandidate& candidate : candidates) {
        // First records that compete for one second record count once: weights 5 and 8 for one
        // record and 3 for another sum to 11.
        best[candidate.secondRecord] = std::max(best[candidate.secondRecord], candidate.weight);
    }
    return std::accumulate(best.begin(), best.end(), 0);
}

Point estimateTranslation(const ShiftHistograms& shifts, TaggedFtrSet& first) {
    const Point shift{peakShift(shifts.x), peakShift(shifts.y)};
    movePoints(first, {{}, 0, shift});
    return shift;
}

}  // namespace primary::packed
