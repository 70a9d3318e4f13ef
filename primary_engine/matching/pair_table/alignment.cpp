/*
 * Finds the turn and the shift that lay the gallery on the probe, by votes weighted with
 * similarity. voteForRotation fills a histogram over the full turn; estimateRotation smooths it,
 * takes the centre of its peak and turns the gallery in place. The shifts between partners mean
 * something only after that, so translationVote must see the turned gallery. Its votes go into one
 * histogram per axis, and estimateTranslation moves the gallery by the two peaks.
 */
#include "primary_engine/matching/pair_table/alignment.h"

#include <algorithm>
#include <numeric>

namespace primary {
namespace {

// Rounds to the nearest pixel, halves away from zero, since the division alone cuts towards zero:
// 2.5 units become 3 and -2.5 become -3.
int toPixels(int scaled) { return (scaled + (scaled > 0 ? kTrigUnit / 2 : -kTrigUnit / 2)) / kTrigUnit; }

void setPosition(FtrMinutiae& minutiae, int i, Point position) {
    minutiae.minuX[i] = position.x;
    minutiae.minuY[i] = position.y;
}

/// Each bin summed with the four on either side of it.
RotationVotes smoothed(const RotationVotes& votes) {
    constexpr int kRadius = 4;
    // The sum starts as the window around bin -1, which wraps to bins 235..239 and 0..3. Each step
    // then adds the bin four ahead and drops the one five behind: k = 0 gains bin 4 and loses bin
    // 235.
    int sum = std::accumulate(votes.end() - kRadius - 1, votes.end(), 0);
    sum = std::accumulate(votes.begin(), votes.begin() + kRadius, sum);
    RotationVotes sums;
    for (int k = 0; k < kFullTurn; ++k) {
        sum += votes[turned(k, kRadius)] - votes[turnBetween(kRadius + 1, k)];
        sums[k] = sum;
    }
    return sums;
}

int rotationPeak(const RotationVotes& votes, const AcceptedRotations& accepted) {
    constexpr int kRadius = 10;
    constexpr int kLeastSupport = 21;
    const RotationVotes support = smoothed(votes);
    int peak = 0;
    int height = 0;
    for (int k = 0; k < kFullTurn; ++k) {
        // Only strictly higher support takes over, so of equal peaks the lowest bin wins. The peak
        // itself must be accepted; the bins averaged below need not be.
        if (!accepted[k] || support[k] <= height) continue;
        peak = k;
        height = support[k];
    }

    // The centre of what rises above half the height. Positions run kRadius ahead, so none is negative.
    int64_t weights = 0;
    int64_t moment = 0;
    // A peak at bin 235 is scanned over positions 235 to 255, which are bins 225 to 239 and 0 to
    // 5. A centre of 245 then gives 245 - 10 = 235 again.
    for (int position = peak; position <= peak + 2 * kRadius; ++position) {
        const int value = support[(position - kRadius + kFullTurn) % kFullTurn];
        if (value <= height / 2 || value < kLeastSupport) continue;
        weights += value - height / 2;
        moment += int64_t{value - height / 2} * position;
    }
    const int centre = weights == 0 ? 0 : static_cast<int>((moment * 100 / weights + 50) / 100);
    return (centre - kRadius + kFullTurn) % kFullTurn;
}

/// What would move each of a candidate's two gallery minutiae onto its partner.
struct Shifts {
    Point atI;
    Point atJ;
};

Shifts shiftsOf(const MatchArea& probe, const MatchArea& gallery, const Candidate& candidate) {
    const PairRecord& p = probe.pairs[candidate.probePair];
    const PairRecord& g = gallery.pairs[candidate.galleryPair];
    return {positionOf(probe.features, p.i) - positionOf(gallery.features, g.i),
            positionOf(probe.features, p.j) - positionOf(gallery.features, g.j)};
}

bool isWithin(Point shift, int limit) { return std::abs(shift.x) < limit && std::abs(shift.y) < limit; }

}  // namespace

Point rotatedAbout(Point p, Point centre, int rotation) {
    const int sine = sin10k(rotation);
    const int cosine = cos10k(rotation);
    const Point arm = p - centre;
    return centre + Point{toPixels(arm.x * cosine - arm.y * sine), toPixels(arm.y * cosine + arm.x * sine)};
}

AcceptedRotations acceptedRotations(int window) {
    window = std::clamp(window, 0, kHalfTurn);
    AcceptedRotations accepted{};
    // For a window of 30 these mark bins 0 to 29 and 210 to 239; at half a turn they meet and
    // accept every rotation.
    std::fill_n(accepted.begin(), window, true);
    std::fill_n(accepted.end() - window, window, true);
    return accepted;
}

RotationVotes voteForRotation(const MatchArea& probe, const MatchArea& gallery,
                              std::span<const Candidate> candidates) {
    const auto& probeDirs = probe.features.minuDir;
    const auto& galleryDirs = gallery.features.minuDir;
    RotationVotes votes{};
    for (const Candidate& candidate : candidates) {
        const PairRecord& p = probe.pairs[candidate.probePair];
        const PairRecord& g = gallery.pairs[candidate.galleryPair];
        // The vote goes to the turn that must be added to the gallery's direction, modulo a full
        // turn: from 230 to 10 it is bin 20.
        votes[turnBetween(galleryDirs[g.i], probeDirs[p.i])] += candidate.similarity;
        votes[turnBetween(galleryDirs[g.j], probeDirs[p.j])] += candidate.similarity;
    }
    return votes;
}

int estimateRotation(const RotationVotes& votes, const AcceptedRotations& accepted, MatchArea& gallery) {
    const int rotation = rotationPeak(votes, accepted);
    FtrMinutiae& minutiae = gallery.features;
    for (int i = 0; i < minutiae.minuCount; ++i) {
        setPosition(minutiae, i, rotatedAbout(positionOf(minutiae, i), gallery.centre, rotation));
        minutiae.minuDir[i] = turned(minutiae.minuDir[i], rotation);
    }
    // A turn leaves the lengths, angleI and angleJ alone, so the buckets and the sieve stay valid.
    // Only the orientation changes, and it folds back into half a turn: 110 turned by 20 gives 10.
    for (PairRecord& pair : gallery.pairs) {
        pair.orientation = static_cast<uint8_t>(ortOfDir(turned(pair.orientation, rotation)));
    }
    return rotation;
}

void ShiftVotes::clear() {
    for (int bin = m_first; bin <= m_last; ++bin) m_bins[bin] = 0;
    m_first = kBins;
    m_last = -1;
}

// `shift` must lie strictly within kReach, since the index is not checked; translationVote sees to
// that before it calls.
void ShiftVotes::add(int shift, int weight) {
    const int bin = shift + kReach;
    m_bins[bin] += weight;
    m_first = std::min(m_first, bin);
    m_last = std::max(m_last, bin);
}

int ShiftVotes::peak() const {
    // A bin's support is the sum from five bins before it to four after; the outermost bins have none.
    constexpr int kBefore = 5;
    constexpr int kAfter = 4;
    constexpr int kRadius = 10;
    // Starts at the first bin whose support can reach a vote and stops before the sum would leave
    // the array. Without votes `first` exceeds `last`.
    const int first = std::max(m_first - kAfter, kBefore);
    const int last = std::min(m_last + kBefore, kBins - 1 - kBefore);
    if (first > last) return 0;
    const auto support = [this](int bin) {
        return std::accumulate(m_bins.begin() + bin - kBefore, m_bins.begin() + bin + kAfter + 1, 0);
    };

    int peak = first;
    int height = support(first);
    for (int bin = first + 1, sum = height; bin <= last; ++bin) {
        sum += m_bins[bin + kAfter] - m_bins[bin - kBefore - 1];
        if (sum <= height) continue;
        peak = bin;
        height = sum;
    }

    int64_t weights = 0;
    int64_t moment = 0;
    // The support spans ten bins, so a lone vote at shift 0 (bin 1024) supports bins 1020 to 1029
    // equally. `peak` is the first of them, their mean of 1024.5 is cut to 1024, and the result is
    // 0 again.
    for (int bin = std::max(peak - kRadius, first); bin <= std::min(peak + kRadius - 1, last); ++bin) {
        const int64_t value = support(bin);
        if (value <= 2 * height / 3) continue;
        weights += value;
        moment += value * bin;
    }
    return weights == 0 ? 0 : static_cast<int>(moment / weights) - kReach;
}

void translationVote(const MatchArea& probe, const MatchArea& gallery, const Candidate& candidate,
                     int tolerance, TranslationVotes& votes) {
    const auto [atI, atJ] = shiftsOf(probe, gallery, candidate);
    if (!isWithin(atI - atJ, tolerance)) return;
    if (!isWithin(atI, ShiftVotes::kReach) || !isWithin(atJ, ShiftVotes::kReach)) return;
    votes.x.add((atI.x + atJ.x) / 2, candidate.similarity);
    votes.y.add((atI.y + atJ.y) / 2, candidate.similarity);
}

Point estimateTranslation(const TranslationVotes& votes, FtrMinutiae& gallery) {
    const Point shift{votes.x.peak(), votes.y.peak()};
    for (int i = 0; i < gallery.minuCount; ++i) setPosition(gallery, i, positionOf(gallery, i) + shift);
    return shift;
}

bool pairCompatible(const MatchArea& probe, const MatchArea& gallery, const Candidate& candidate,
                    int tolerance) {
    const auto [atI, atJ] = shiftsOf(probe, gallery, candidate);
    return isWithin(atI, tolerance) && isWithin(atJ, tolerance);
}

}  // namespace primary
