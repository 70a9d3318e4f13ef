/*
 * Checks the search for candidate pairs and the scoring of the candidates found. Random features
 * are prepared into pair tables, searched with findCandidates, and compared with a plain double
 * loop that must give the same pairs with the same similarities. CandidateGroups is fed handmade
 * candidates, because there the outcome depends on which of them share a probe or gallery pair.
 */
#include <gtest/gtest.h>

#include "primary_engine/matching/pair_table/candidate_groups.h"
#include "primary_engine/matching/pair_table/pair_similarity.h"
#include "tests/support/feature_sets.h"

namespace primary {
namespace {

using Found = std::vector<std::tuple<int, int, int>>;

/// Compares each pair with every other.
Found plainCandidates(const MatchArea& probe, const MatchArea& gallery, const MatchParams& params) {
    Found found;
    for (int p = 0; p < probe.pairCount(); ++p) {
        for (int g = 0; g < gallery.pairCount(); ++g) {
            const int atI = dirDiff(probe.pairs[p].angleI, gallery.pairs[g].angleI);
            const int atJ = dirDiff(probe.pairs[p].angleJ, gallery.pairs[g].angleJ);
            const int length = std::abs(probe.pairs[p].length - gallery.pairs[g].length);
            if (std::max(atI, atJ) >= params.pairAngleTol || length >= params.pairDistTol) continue;
            // Integer arithmetic: tolerances of 5 and 30 give 35 * 6 / 10 = 21, from which the
            // combined difference is taken.
            const int similarity =
                (params.pairAngleTol + params.pairDistTol) * 6 / 10 - tableHypot3(atI, atJ, length);
            if (similarity > 0) found.emplace_back(p, g, similarity);
        }
    }
    return found;
}

TEST(Candidates, TheSieveLosesNoneAlsoAmongPairsLongerThanAByte) {
    for (int seed = 0; seed < 20; ++seed) {
        MatchParams params;
        params.pairAngleTol = 5 + seed;
        params.pairDistTol = 30 - seed;
        params.pairDistMin = 10 * seed;
        params.pairDistMax = 400;
        MatchArea probe;
        MatchArea gallery;
        probe.features = support::randomFeatures(seed, 30);
        gallery.features = support::randomFeatures(seed + 100, 70);
        PairScratch scratch;
        // The probe comes first, since preparing the gallery takes the probe area as input.
        prepareProbeArea(params, probe, scratch);
        prepareGalleryArea(params, gallery, probe, scratch);

        std::vector<Candidate> candidates;
        findCandidates(probe, gallery, params, candidates);
        Found found;
        for (const Candidate& c : candidates) found.emplace_back(c.probePair, c.galleryPair, c.similarity);
        // The plain loop yields ascending probe and gallery pairs, so the result is sorted before
        // the two are compared.
        std::ranges::sort(found);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found, plainCandidates(probe, gallery, params)) << seed;
    }
}

TEST(Candidates, RivalsForAPairCountOnce) {
    std::vector<Candidate> crowd;
    // All 300 share probe pair 0, so a single group would score 5; the expected 10 means that they
    // are split in two.
    for (uint16_t galleryPair = 0; galleryPair < 300; ++galleryPair) crowd.push_back({5, 0, galleryPair});
    const std::pair<std::vector<Candidate>, int> cases[] = {
        {{{3, 0, 0}, {4, 1, 1}}, 3 + 4},                                       // no rivals
        {{{3, 0, 0}, {9, 0, 1}, {4, 1, 1}}, 9},                                // a small group: its best
        {{{3, 0, 0}, {9, 0, 1}, {4, 1, 1}, {2, 1, 2}}, 9 + 4},                 // by probe pair
        {{{3, 0, 0}, {9, 1, 0}, {4, 1, 1}, {2, 2, 1}, {7, 3, 5}}, 9 + 4 + 7},  // by gallery pair
        {crowd, 5 + 5},                                                        // too many for one group
    };
    CandidateGroups groups;
    for (const auto& [candidates, expected] : cases) EXPECT_EQ(groups.score(candidates, 4, 300), expected);
}

}  // namespace
}  // namespace primary
