#include "primary_engine/matching/packed/decision.h"

#include <algorithm>

#include "primary_engine/matching/packed/minutia_penalties.h"
#include "primary_engine/matching/packed/singular_penalties.h"
#include "primary_engine/matching/packed/singular_points.h"
#include "primary_engine/matching/packed/unmatched_penalties.h"

namespace primary::packed {
namespace {

/// What the votes count for when the second print has fewer than 100 pairs, in tenths.
int smallTableTenths(const Evidence& e) {
    // A small overlap with few matches, and no help from the cores.
    if (e.overlap <= 40 && e.flow <= 95 && e.matched <= 5 && !e.coresAgree) return 8;
    if (e.overlap < 60 && e.descriptors < 5 && e.flow <= 93 && e.matched <= 8 && !e.coresAgree) {
        return e.similarity < 650 ? 6 : 9;
    }

    // Too few matches, or too little agreement of the ridge flow, to earn anything.
    if (e.overlap < 72 && e.matched <= 5 && e.share() <= 50 && !e.centroidOk) return 10;
    if (e.share() < 50 && e.matched < 8 && !e.qualitiesClose) return 9;
    if (e.matched < 5 || e.flow <= 86) return 10;
    if (e.share() < 42) return 10;
    if (e.flow < 92 && (e.coverageFit < 232 || e.share() <= 50)) return 10;

    // A modest number of matches between prints whose coverage differs.
    if (e.matched <= 6 && e.tableSize < 50 && e.coverageFit <= 236) return 14;
    if (e.matched <= 6 && e.share() <= 50 && (e.coverageFit <= 233 || e.overlap < 67)) return 14;
    if (e.share() < 43 && e.coverageFit < 235 && e.flow <= 92) return 15;

    // Matches that their neighbourhoods hardly confirm.
    if (e.descriptors <= 2 && e.matched < 12) {
        if (e.descriptors == 0 && e.share() < 50) return 10;
        if (e.descriptors == 0 && e.flow < 95 && (!e.coresAgree || e.matched > 7 || e.coverageFit <= 215))
            return 12;
        return e.overlap < 60 ? 13 : 16;
    }

    if (e.overlap < 60 && e.flow < 88 && e.matched <= 8 && !e.coresAgree) return 15;
    return 20;
}

/// A larger table gathers more votes by chance, so they count as if it had this many pairs.
int nominalTableSize(const Evidence& e) {
    // Few matches, with something else amiss: the qualities, the overlap, where they lie or the ridge flow.
    if (e.share() < 40 && e.matched <= 8 && !e.qualitiesClose) return e.tableSize;
    if (e.overlap < 68 && e.flow <= 92 && e.matched <= 9 && !e.coresAgree) return 100;
    if (e.similarity < 900 && e.matched < 10 && e.share() < 34 && !e.centroidOk) return 120;
    if (e.flow <= 77) return 130;
    if (e.matched < 16 && e.share() < 34 && e.descriptors < 5) return 130;

    // Under a dozen matches, and the exhaustive search found nothing better.
    if (e.matched < 12 && e.similarity < 850 && e.descriptors == 0 && e.share() < 50) return 130;
    if (e.matched < 12 && e.similarity < 1190 && (e.flow <= 88 || e.coverageFit < 225)) {
        if (e.overlap < 67 && e.descriptors <= 1) return 110;
        return e.overlap < 80 && e.descriptors <= 3 ? 130 : 140;
    }

    // A very large table: by how far the neighbourhoods and the share of matches fall short.
    if (e.tableSize >= 200) {
        if (e.matched < 12 && e.share() < 50 && e.overlap < 75) return 160;
        if (e.descriptors <= 1 && e.matched <= 10 && e.share() < 42) return 170;
        if (e.descriptors <= 2 && e.matched <= 13 && e.share() < 45) return 165;
        if (e.descriptors <= 3 && e.matched <= 13 && e.share() < 55) return 170;
        return 200;
    }

    // Matches that their neighbourhoods hardly confirm.
    if (e.descriptors <= 2 && e.matched <= 12) {
        if (e.descriptors == 0 && e.matched <= 8 && e.share() < 45) return 110;
        if (e.tableSize < 135) return 130;
        if (e.descriptors >= 1 && e.matched >= 12 && e.flow >= 94) return 190;
        return e.overlap < 70 && e.share() < 50 ? 140 : 150;
    }

    // Many or well-confirmed matches: only overlap and coverage hold them back.
    if (e.overlap < 73 && e.coverageFit < 233 && !e.coresAgree) return 150;
    if ((e.share() < 45 && e.coverageFit <= 240) || e.tableSize <= 130 || e.overlap <= 72) return 160;
    return 200;
}

/// Ridges of clearly different spacing, unless the minutiae fit well all the same.
int densityPenalty(int score, const Overlay& overlay, const Evidence& e) {
    const auto [low, high] = std::minmax(overlay.first.set.ridgeDensity, overlay.second.set.ridgeDensity);
    if (low == 0 || high - low <= 21 || e.similarity >= 1200) return score;
    score = score * low / high;
    return overlay.pairsClassWith4Or5(7) ? score * low / high : score;
}

/// A bare pass that neither the neighbourhoods, nor the ridge flow, nor the exhaustive search supports.
bool isUnsupported(int score, const Evidence& e, int threshold) {
    if (e.similarity >= 1100 && e.matched >= 9 && e.share() >= 40) return false;
    return e.descriptors == 0 && score < threshold * 12 / 10 && e.coverageFit + e.flow < 335 && e.flow < 95;
}

/// The exhaustive search and the number of matches together are convincing.
bool fitsWidely(const Evidence& e) { return e.similarity >= 1350 && e.matched > 10 && e.share() >= 38; }

/// Cores that coincide while the rest fits less well: the matches may be no more than a common pattern.
bool restsOnCores(const Overlay& overlay, const Evidence& e) {
    return e.coverageFit + e.flow < 330 && e.similarity < 1250 &&
           sgAgreement(overlay.first.set.singular, overlay.second.set.singular, 16, 7);
}

/// Whether nothing yet vouches for the surroundings of the matched minutiae.
bool neighbourhoodsInDoubt(const Overlay& overlay, const Evidence& e) {
    const int firstClass = overlay.first.set.patternClass;
    const int secondClass = overlay.second.set.patternClass;
    const bool classesFit = firstClass == secondClass || firstClass == 8 || secondClass == 8;
    if (fitsWidely(e)) return false;
    if (e.similarity > 1000 && e.matched > 10 && e.flow > 92 && e.coresAgree && classesFit) return false;

    // The lower the similarity, the more else must make up for it.
    if (e.similarity < 1170 && e.descriptors <= 3 && (e.matched < 12 || e.overlap < 80)) return true;
    if (e.similarity < 930 && e.descriptors <= 2) return true;
    return e.similarity < 460 && e.overlap < 75;
}

/// Looks for what speaks against a score that has reached the threshold.
int scrutinise(int score, const Overlay& overlay, const Evidence& e, int threshold) {
    const bool doubtful = !fitsWidely(e) || restsOnCores(overlay, e);
    if (score < 4 * threshold) {
        score = singularAdjust(score, overlay, e);
        if (doubtful && e.descriptors < 5) score = coreProximityPenalty(score, overlay, e);
    }
    if (score > threshold * (overlay.betterQuality() >= 35 ? 7 : 5) / 2) return score;

    score = typeMismatchPenalty(score, overlay);
    if (doubtful && e.similarity < 1500) score = unmatchedPenalty(score, overlay, e);
    if (neighbourhoodsInDoubt(overlay, e)) score = neighbourhoodPenalty(score, overlay);
    if (overlay.worseQuality() >= 35 && e.similarity < 1100 && e.flow < 96)
        score = coreRegionPenalty(score, overlay);
    if (e.descriptors < 4 && e.share() < 50) score = displacedPairPenalty(score, overlay, e);
    return score;
}

}  // namespace

bool centroidCheck(const Overlay& overlay) {
    const int firstCount = overlay.first.set.minu.size();
    const int secondCount = overlay.second.set.minu.size();
    if (overlay.worseQuality() < 35 || overlay.pairCount() == 0) return true;
    if (Share{overlay.pairCount(), std::min(firstCount, secondCount)} > 50) return true;

    MinuList leftOver;
    for (const TaggedMinu& minutia : (firstCount > secondCount ? overlay.first : overlay.second).unmatched) {
        if (minutia.quality >= 30) leftOver.append(minutia);
    }
    return leftOver.empty() || roundDistance(centroidOf(overlay.first.matched), centroidOf(leftOver)) < 79;
}

int decisionScore(const Evidence& e) {
    const int votes =
        e.tableSize < 100 ? e.votes * smallTableTenths(e) / 10 : e.votes * nominalTableSize(e) / e.tableSize;
    const int score = calibrate(votes) * e.coverageFit / 255;

    // A difference in coverage counts a second time, unless some evidence is strong by itself.
    if (e.descriptors >= 5 || e.similarity >= 1185) return score;
    if (e.flow + e.coverageFit >= 335 || (e.flow >= 95 && e.overlap >= 70)) return score;
    if (e.matched >= 15 || (e.matched >= 10 && score >= 13 * e.matched)) return score;
    const bool smallButSound = e.flow > 91 && e.descriptors >= 1 && e.matched >= 6 && e.tableSize < 50;
    return score * e.coverageFit / (smallButSound ? 210 : 255);
}

int judge(const Overlay& overlay, const Evidence& e, int threshold) {
    const bool overwhelming = e.matched > 16 && e.coresAgree && e.votes > 240;
    int score = densityPenalty(overwhelming ? e.votes : decisionScore(e), overlay, e);

    // A dozen matches that make up much of the common area, confirmed by their neighbourhoods.
    if (score > threshold && e.flow >= 83 && e.descriptors > 0) {
        if (e.similarity > 1060 && e.share() > 50 && e.coverageFit > 220 && e.matched >= 12 && e.flow >= 88)
            score *= 2;
        if (e.matched > 13 && e.share() >= 56 && e.coverageFit > 241) return score;
    }
    if (e.descriptors > 5 && e.matched >= 12 && e.share() > 44 && e.coverageFit > 250) score *= 2;

    // The ridge flow of a print that is not poor can be trusted.
    if (overlay.betterQuality() >= 32) score = score * e.flow * e.flow / 10000;

    if (score < threshold || isUnsupported(score, e, threshold)) return 0;
    return scrutinise(score, overlay, e, threshold);
}

}  // namespace primary::packed
