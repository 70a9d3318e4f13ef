/*
 * Lowers a match score where the paired minutiae or their surroundings speak against a true match.
 * The penalties take a running score and return the new one, so they can be chained, and their
 * order matters because some subtract while others scale. They read the Overlay without altering
 * it; its matched lists run in parallel, so one pair number serves both prints. Three of the
 * penalties stand aside when there are many pairs.
 */
#include "primary_engine/matching/packed/minutia_penalties.h"

#include <algorithm>
#include <cstdlib>

#include "primary_engine/matching/packed/singular_points.h"

namespace primary::packed {
namespace {

constexpr int kGoodQuality = 30;

int countPairs(const Overlay& overlay, auto holds) {
    int count = 0;
    for (int pair = 0; pair < overlay.pairCount(); ++pair)
        count += holds(overlay.first.matched[pair], overlay.second.matched[pair]);
    return count;
}

// True when every good unmatched neighbour lies inside the other print's hull, where it could have
// been seen, yet has no similar minutia there. One neighbour that is outside the hull or found
// again is enough for false, and so is having no neighbours.
bool neighboursAllAbsent(const MatchedPrint& own, const MatchedPrint& other, int pair) {
    const MinuList neighbours = collectNeighbours(own.matched[pair].position(), own);
    return !neighbours.empty() && std::ranges::all_of(neighbours, [&](const TaggedMinu& neighbour) {
        // The pair's own partner is skipped. That takes `indexes`, as `pair` numbers the matched
        // minutiae and not their places in the print.
        return pointNearHull(neighbour.position(), other.hull, 0) &&
               !hasSimilarMinu(neighbour, other.set.minu, 20, 20, other.indexes[pair]);
    });
}

int countUnmatchedAround(const TaggedMinu& minutia, const MatchedPrint& print, int quality) {
    const auto counts = [&](const TaggedMinu& other) {
        return other.quality >= quality && closerThan(minutia, other, 35);
    };
    return static_cast<int>(std::ranges::count_if(print.unmatched, counts));
}

bool crowdedAgainstAlone(const MatchedPrint& own, const MatchedPrint& other, int pair) {
    const TaggedMinu& ours = own.matched[pair];
    const TaggedMinu& theirs = other.matched[pair];
    // Three good unmatched minutiae on one side must face none of any quality on the other.
    return ours.quality >= 45 && theirs.quality >= kGoodQuality && countUnmatchedAround(ours, own, 45) >= 3 &&
           countUnmatchedAround(theirs, other, 0) == 0;
}

/// Whether two close pairs are seen from pair `apex` under clearly different angles in the two prints.
bool isBentAt(const Overlay& overlay, int apex) {
    IndexList close;
    for (int pair = 0; pair < overlay.pairCount(); ++pair) {
        if (pair != apex && overlay.pairQuality(pair) >= 20 && overlay.pairsCloserThan(apex, pair, 39))
            close.append(pair);
    }
    // A pair taken with itself gives 0 in both prints and so no bend. Angles of 40 and 75 differ
    // by 35 and count as one.
    for (const int a : close) {
        for (const int b : close) {
            const auto angleIn = [&](const MinuList& matched) {
                return dirDiff(bearing(matched[apex], matched[a]), bearing(matched[apex], matched[b]));
            };
            if (std::abs(angleIn(overlay.first.matched) - angleIn(overlay.second.matched)) >= 30) return true;
        }
    }
    return false;
}

}  // namespace

bool allTypesAgree(const Overlay& overlay) {
    return overlay.pairCount() > 0 && std::ranges::equal(overlay.first.matched, overlay.second.matched, {},
                                                         &TaggedMinu::type, &TaggedMinu::type);
}

int typeMismatchPenalty(int score, const Overlay& overlay) {
    const int pairs = overlay.pairCount();
    if (pairs < 5) return pairs == 0 ? 0 : score;

    // The type of a poor minutia is a guess.
    const int mismatches = countPairs(overlay, [](const TaggedMinu& a, const TaggedMinu& b) {
        return a.type != b.type &&
               (std::max(a.quality, b.quality) >= 40 || std::min(a.quality, b.quality) >= 25);
    });
    // Cross-multiplied to avoid rounding, harshest first. Of 9 pairs, 6 mismatches fail 60 >= 63
    // but meet 18 >= 18, so a score of 80 becomes 60; 5 mismatches make it 65.
    if (mismatches * 10 >= pairs * 7) return score / 2;
    if (mismatches * 3 >= pairs * 2) return score * 6 / 8;
    if (mismatches * 2 >= pairs) return score * 65 / 80;
    return score;
}

int displacedPairPenalty(int score, const Overlay& overlay, const Evidence& e) {
    if (overlay.pairCount() >= 10 || (e.coverageFit >= 250 && e.flow >= 90)) return score;
    const int displaced = countPairs(overlay, [](const TaggedMinu& a, const TaggedMinu& b) {
        return std::min(a.quality, b.quality) >= kGoodQuality && gap(a, b) >= 8;
    });
    // Indexed by the number of displaced pairs; five or more halve the score instead.
    constexpr std::array kCosts{0, 2, 3, 12, 20};
    score = displaced < std::ssize(kCosts) ? score - kCosts[displaced] : score / 2;
    // Comes on top of the cost: a score of 60 with three displaced pairs falls to 48 and then,
    // when coverage and flow are both poor, to 32.
    return displaced > 0 && e.coverageFit <= 228 && e.flow <= 86 ? score * 2 / 3 : score;
}

MinuList collectNeighbours(Point centre, const MatchedPrint& print) {
    MinuList neighbours;
    for (const TaggedMinu& minutia : print.unmatched) {
        const int squared = squaredDistance(minutia.position(), centre);
        if (minutia.quality >= kGoodQuality && squared > 0 && squared < 50 * 50) neighbours.append(minutia);
    }
    return neighbours;
}

bool neighbourhoodConsistent(const Overlay& overlay, int pair) {
    // Without both hulls an absence cannot be told from a minutia outside the print, so nothing is
    // held against the pair.
    if (!overlay.hasHulls()) return true;
    return !neighboursAllAbsent(overlay.first, overlay.second, pair) &&
           !neighboursAllAbsent(overlay.second, overlay.first, pair);
}

int neighbourhoodPenalty(int score, const Overlay& overlay) {
    if (overlay.pairCount() > 13) return score;
    if (overlay.first.set.minu.empty() || overlay.second.set.minu.empty()) return 0;

    int good = 0;
    int inconsistent = 0;
    for (int pair = 0; pair < overlay.pairCount(); ++pair) {
        if (overlay.pairQuality(pair) < kGoodQuality) continue;
        ++good;
        inconsistent += !neighbourhoodConsistent(overlay, pair);
    }
    // No pair was good enough to examine, which costs a fifth.
    if (good == 0) return score * 80 / 100;

    const bool clear = overlay.worseQuality() >= 35;
    switch (inconsistent) {
        case 0: return score;
        case 1: return score - 3;
        case 2: return score - 5;
        // When the prints are not clear, 3 of 4 good pairs are 75 percent and cost 15, while 3 of
        // 5 are 60 percent and cost 13.
        case 3: return score - (clear || Share{inconsistent, good} >= 75 ? 15 : 13);
        case 4: return score - (clear ? 24 : 20);
        default:
            return clear && coresNear(overlay.first.set.singular, overlay.second.set.singular)
                       ? score / 2
                       : score * 33 / 50;
    }
}

int isolatedMinuPenalty(int score, const Overlay& overlay) {
    int lopsided = 0;
    for (int pair = 0; pair < overlay.pairCount(); ++pair) {
        // A pair counts once even if it is lopsided both ways, and a single such pair costs
        // nothing.
        lopsided += crowdedAgainstAlone(overlay.first, overlay.second, pair) ||
                    crowdedAgainstAlone(overlay.second, overlay.first, pair);
    }
    return lopsided >= 2 ? score * 3 / 4 : score;
}

int tripletConsistencyPenalty(int score, const Overlay& overlay) {
    if (overlay.pairCount() > 10) return score;
    for (int apex = 0; apex < overlay.pairCount(); ++apex) {
        if (overlay.pairQuality(apex) < kGoodQuality || !isBentAt(overlay, apex)) continue;
        // The first bent pair settles the penalty, so further ones cost nothing more. Near cores
        // make the loss 30 percent instead of 20.
        return score * (coresNear(overlay.first.set.singular, overlay.second.set.singular) ? 7 : 8) / 10;
    }
    return score;
}

}  // namespace primary::packed
