#include "primary_engine/matching/packed/unmatched_penalties.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>

#include "primary_engine/matching/packed/singular_points.h"

namespace primary::packed {
namespace {

/// So many matches between prints of like coverage that what is left over does not matter.
bool manyMatches(const Evidence& e) {
    if (e.coverageFit < 235) return false;
    if (e.matched > 18) return true;
    if (e.matched >= 15 && e.descriptors >= 2 && e.share() >= 50) return true;
    return e.matched >= 14 && e.descriptors >= 3 && e.similarity > 850 && e.share() >= 50;
}

/// The fewer neighbourhoods agree, the more else it takes.
bool neighbourhoodsSuffice(const Evidence& e) {
    switch (e.descriptors) {
        case 2: return e.matched >= 10 && e.flow >= 92 && e.similarity >= 1100 && e.coresAgree;
        case 3:
            if (e.similarity <= 1000) return false;
            if (e.overlap > 75 && e.matched > 6 && e.flow >= 85 && e.coverageFit > 250 && e.share() > 40)
                return true;
            return e.overlap > 90 && e.matched >= 15 && e.flow >= 83 && e.coverageFit >= 253 &&
                   e.share() > 44;
        case 4:
            if (e.coverageFit >= 252 && e.overlap >= 83 && e.matched >= 18 && e.share() > 43) return true;
            if (e.coverageFit <= 240 || e.overlap <= 80 || e.flow < 82) return false;
            return e.matched > 10 || (e.share() > 35 && e.matched > 4);
        case 5: return e.matched >= 8 && e.similarity > 1035;
        default: return false;
    }
}

/// Agreeing neighbourhoods answer for the minutiae between close matches.
bool closeMatchesConfirmed(const Evidence& e) {
    if (e.descriptors >= 5 && e.share() > 34) return true;
    if (e.descriptors >= 2 && e.matched >= 9 && e.similarity > 930 && e.coverageFit >= 253 && e.coresAgree)
        return true;
    return e.descriptors >= 3 && e.matched >= 7 && e.similarity > 850 && e.coverageFit > 250;
}

/// Whether the leftovers are excused: by strong evidence, or by having near misses in the second print.
bool leftoversExcused(const Overlay& overlay, const Evidence& e) {
    if (e.matched >= 19 && e.coverageFit >= 235 && e.descriptors > 0) return true;
    if (e.share() >= 44 && e.flow >= 98 && e.matched >= 9 && e.similarity > 1400) return true;
    if (e.matched < 10 || e.share() <= 30 || e.overlap < 79 || e.descriptors == 0) return false;

    Share nearly = e.share();
    for (const TaggedMinu& minutia : overlay.first.unmatched) {
        nearly.part += minutia.quality >= 35 && hasSimilarMinu(minutia, overlay.second.set.minu, 20, 10);
    }
    if (nearly > 80 && e.matched >= 11 && e.flow >= 91 && e.coverageFit >= 216) return true;
    if (e.matched < 13) return false;
    if (nearly > 60 && e.flow >= 92 && e.coverageFit >= 238 && e.similarity > 850 && e.qualitiesClose)
        return true;
    return e.coresAgree && e.similarity > 900 && e.flow >= 93 && e.coverageFit > 250;
}

/// What each missing minutia costs, at least 1. A later rule overrides an earlier one.
int costOfMissing(const Evidence& e) {
    int cost = 3;

    // The number of matches, with the ridge flow and the exhaustive search.
    if (e.share() >= 44 && e.flow >= 96 && e.matched >= 7 && e.coverageFit >= 246) cost = 2;
    if (e.share() >= 44 && e.flow >= 93 && e.matched >= 10 && e.coverageFit >= 250) cost = 2;
    if (e.matched <= 5 && e.flow <= 92) cost = 4;
    if (e.matched <= 6 && e.flow < 90) cost = e.share() < 38 ? 5 : 4;
    if (e.similarity > 1350 && e.matched >= 12 && e.share() >= 33) cost = 2;
    if (e.similarity < 350 && e.matched <= 7) cost = 4;
    if (e.descriptors == 0) cost = 5;
    if (e.similarity > 1150 && e.matched >= 15) cost = 4;
    if (e.descriptors == 1 || e.coresAgree) cost = 4;

    // Several neighbourhoods agree.
    if (e.descriptors == 2 && e.share() > 50 && e.similarity > 750 && (e.matched < 8 || e.coresAgree))
        cost = 2;
    if (e.descriptors == 3 && e.flow >= 94) cost = 2;
    if (e.descriptors == 4 && e.flow >= 92 && e.share() > 70) cost = 3;
    if (e.descriptors == 5 && e.share() > 34) cost = 2;
    if (e.descriptors >= 2 && e.similarity > 900 && e.coresAgree && e.flow >= 88 && e.coverageFit > 250)
        --cost;
    if (e.descriptors == 2 && e.similarity < 400 && e.flow < 88) ++cost;

    // Hardly any does, so a low similarity weighs more.
    if (e.descriptors == 0 && e.similarity > 1100 && e.matched >= 9 && e.flow > 90) cost = 4;
    if (e.descriptors == 0 && e.matched >= 18 && e.share() > 45) cost = 4;
    if (e.descriptors <= 1) {
        const bool lowForItsMatches = e.similarity < 900 && e.matched > 12;
        const bool lowAllRound = e.similarity < 650 && e.coverageFit < 235 && e.flow < 95;
        const bool lowAndUnconfirmed = e.similarity < 550 && e.matched >= 7 && e.descriptors == 0;
        if (lowForItsMatches || lowAllRound || lowAndUnconfirmed) ++cost;
        if (e.matched < 10 && e.similarity < 700 && e.flow <= 92 && (e.flow <= 85 || e.share() < 48)) ++cost;
    }

    // The cores, or without them the overlap.
    if (e.coresAgree && e.similarity > 1160 && e.flow > 93) cost = 3;
    if (!e.coresAgree && e.overlap < 70) ++cost;
    if (!e.coresAgree && e.overlap <= 75 && e.flow < 90 && e.share() < 45) ++cost;
    return cost;
}

/// The quality from which an unmatched minutia of a print is taken seriously.
int seriousQuality(const MatchedPrint& print, const Evidence& e) {
    if (print.quality() > 26) return e.descriptors == 0 && e.matched >= 8 && e.share() < 45 ? 28 : 30;
    if (!e.qualitiesClose) return print.quality();
    return print.quality() < 20 ? 20 : 26;
}

/// What it costs that two unmatched minutiae in one place point `turn` steps apart.
int costOfClash(int turn) {
    if (turn >= 80) return 4;
    if (turn >= 40) return 2;
    return turn >= 20 ? 1 : 0;
}

constexpr int kExcellentQuality = 45;

/// The unmatched minutiae of one print that the other print should show and does not.
class AbsentMinutiae {
public:
    /// `margin` is that of pointNearHull for the other print's hull.
    AbsentMinutiae(const MatchedPrint& own, const MatchedPrint& other, int margin)
        : m_own{own}, m_other{other}, m_margin{margin} {}

    [[nodiscard]] int count() const { return static_cast<int>(m_absent.count()); }

    /// Looks around the middle of two matched pairs, which tells how the prints are shifted just there.
    void lookBetween(int a, int b) {
        const Point middle = middleOf(m_own, a, b);
        const Point shift = middleOf(m_other, a, b) - middle;
        for (int i = 0; i < m_own.unmatched.size(); ++i) {
            TaggedMinu minutia = m_own.unmatched[i];
            if (minutia.quality < kExcellentQuality || squaredDistance(minutia.position(), middle) > 40 * 40)
                continue;
            minutia.x = static_cast<int16_t>(minutia.x + shift.x);
            minutia.y = static_cast<int16_t>(minutia.y + shift.y);
            if (!pointNearHull(minutia.position(), m_other.hull, m_margin)) continue;
            if (!hasSimilarMinu(minutia, m_other.unmatched, 23, 25)) m_absent[i] = true;
        }
    }

private:
    static Point middleOf(const MatchedPrint& print, int a, int b) {
        const Point sum = print.matched[a].position() + print.matched[b].position();
        return {sum.x / 2, sum.y / 2};
    }

    const MatchedPrint& m_own;
    const MatchedPrint& m_other;
    int m_margin;
    std::bitset<MinuList::kCapacity> m_absent;
};

/// The unmatched minutiae of both prints, of at least `quality`, that lie inside the hull of their print's
/// matched ones and for which `hasLike(minutia, otherPrint)` fails. 0 when the matches span no area.
int countStrays(const Overlay& overlay, int quality, auto hasLike) {
    HullPoly firstHull;
    HullPoly secondHull;
    if (!hullOfMinuList(overlay.first.matched, firstHull) ||
        !hullOfMinuList(overlay.second.matched, secondHull))
        return 0;

    const auto countIn = [&](const MatchedPrint& own, const HullPoly& hull, const MatchedPrint& other) {
        return static_cast<int>(std::ranges::count_if(own.unmatched, [&](const TaggedMinu& minutia) {
            return minutia.quality >= quality && pointNearHull(minutia.position(), hull, 0) &&
                   !hasLike(minutia, other);
        }));
    };
    return countIn(overlay.first, firstHull, overlay.second) +
           countIn(overlay.second, secondHull, overlay.first);
}

}  // namespace

int unmatchedPenalty(int score, const Overlay& overlay, const Evidence& e) {
    if (e.matched == 0) return 0;
    if (manyMatches(e) || neighbourhoodsSuffice(e)) return score;

    // Many matches that neither their neighbourhoods nor the ridge flow confirm are chance.
    if (e.descriptors == 0 && e.matched >= 7 && e.flow < 83) score -= 2 * e.matched;
    if (e.descriptors < 7) score = unmatchedNearPenalty(score, overlay, e);
    return closeMatchesConfirmed(e) ? score : std::max(missingNearPairsPenalty(score, overlay), 0);
}

int unmatchedNearPenalty(int score, const Overlay& overlay, const Evidence& e) {
    if (leftoversExcused(overlay, e)) return score;

    const int firstSerious = seriousQuality(overlay.first, e);
    const int secondSerious = seriousQuality(overlay.second, e);
    int missing = 0;
    for (const TaggedMinu& ours : overlay.first.unmatched) {
        if (ours.quality < firstSerious) continue;
        bool alone = true;
        for (const TaggedMinu& theirs : overlay.second.unmatched) {
            if (theirs.quality < secondSerious || !closerThan(ours, theirs, 18)) continue;
            alone = false;
            score -= costOfClash(angleBetween(ours, theirs));
        }
        missing += alone;
    }
    if (missing == 0) return std::max(score, 0);

    int cost = costOfMissing(e);
    if (!e.qualitiesClose) cost = std::max(cost + 1, 5);

    // With a handful of matches in poorly agreeing ridge flow, the cost divides the score.
    if ((e.matched < 6 && e.flow < 71) || (e.matched < 5 && e.flow < 85))
        return std::max(score / (missing * cost), 0);
    if (e.share() > 30 && e.flow >= 97 && missing < e.matched && e.similarity > 400) --cost;
    return std::max(score - missing * cost, 0);
}

int missingNearPairsPenalty(int score, const Overlay& overlay) {
    if (!overlay.hasHulls()) return score;
    AbsentMinutiae ofFirst{overlay.first, overlay.second, -1};
    AbsentMinutiae ofSecond{overlay.second, overlay.first, 0};
    for (int a = 0; a < overlay.pairCount(); ++a) {
        for (int b = a + 1; b < overlay.pairCount(); ++b) {
            if (std::min(overlay.pairQuality(a), overlay.pairQuality(b)) < kExcellentQuality) continue;
            if (!overlay.pairsCloserThan(a, b, 40)) continue;
            ofFirst.lookBetween(a, b);
            ofSecond.lookBetween(a, b);
        }
    }
    for (int absent = ofFirst.count() + ofSecond.count(); absent > 0; --absent) score = score * 9 / 10;
    return score;
}

int unmatchedInHullPenalty(int score, const Overlay& overlay) {
    if (std::min(minuListMeanQuality(overlay.first.matched), minuListMeanQuality(overlay.second.matched)) <
        50)
        return score;
    const int strays = countStrays(overlay, 40, [](const TaggedMinu& minutia, const MatchedPrint& other) {
        return hasSimilarMinu(minutia, other.unmatched, 20, 15);
    });
    if (strays < 3) return score;
    return strays < 5 ? score - 5 * strays : score / 2;
}

int unmatchedInHullPenalty2(int score, const Overlay& overlay, const Evidence& e, int threshold) {
    if (e.matched == 0) return 0;
    if (e.matched > 11 || score >= 3 * threshold || e.similarity >= 4 * threshold) return score;
    if (e.coverageFit >= 245 && e.flow >= 95) return score;
    if (e.coverageFit >= 248 && e.flow >= 92 && e.matched > 9) return score;

    const int strays = countStrays(overlay, 30, [](const TaggedMinu& minutia, const MatchedPrint& other) {
        return hasSimilarMinu(minutia, other.set.minu, 20, 20);
    });
    const bool clear = overlay.worseQuality() >= 35;
    if (strays < 3) return score;
    if (strays < 5) return score - (clear ? 5 : 3) * strays;
    return clear && sgAgreement(overlay.first.set.singular, overlay.second.set.singular, 16, 7)
               ? score / 2
               : score * 7 / 10;
}

}  // namespace primary::packed
