/*
 * Decodes three templates, compares each with both others in either direction, and fuses what the
 * comparisons agree on. The two directions of a pair are merged into one-to-one pairs and
 * conflicts, and the impression with most undisputed partners becomes the base. Its comparisons
 * have moved the other two into its frame, so their minutiae can be averaged with its own. The
 * matching goes through the context's shared workspace, while a Fusion object on the heap holds
 * the impressions and results.
 */
#include "primary_engine/matching/fusion/merge_tpl.h"

#include <algorithm>
#include <memory>
#include <new>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/matching/fusion/pair_lists.h"
#include "primary_engine/matching/pair_table/match_workspace.h"
#include "primary_engine/matching/pair_table/minu_match.h"

namespace primary {
namespace {

using Templates = std::array<common::ByteSpan, kFusedImpressions>;

/// The two impressions besides `impression`, in order.
std::array<int, 2> othersOf(int impression) { return {impression == 0 ? 1 : 0, impression == 2 ? 1 : 2}; }

/// One run of the fusion. It is too large for the stack.
class Fusion {
public:
    /// Returns the base impression or an error.
    int run(const Templates& tpls, FusionRule rule, const MatchParams& params) {
        for (int k = 0; k < kFusedImpressions; ++k) {
            if (decodeCompactTpl(tpls[k], m_impressions[k]) < 0) return kInvalidTemplate;
        }
        const int leastScore = compareAll(params);
        // The lowest score decides, so one weak comparison among the six rejects the fusion.
        if (rule == FusionRule::kSameFingerOnly && leastScore < params.enrolThreshold) return kNoMatch;
        mergeDirections(0, 1);
        mergeDirections(0, 2);
        mergeDirections(1, 2);

        // Counting has to wait for the merge, which removes the disputed pairs from the lists.
        const int base = bestConfirmed();
        FtrMinutiae fused = fuseMinutiae(linkedTo(base));
        if (rule == FusionRule::kAverage) removeCloseMinutiae(fused);
        sortMinutiaeByY(fused);
        // Replaces only the minutiae and leaves the rest of the base's features for the encoder.
        // It must come after the fusion, which reads the base's own minutiae from here.
        static_cast<FtrMinutiae&>(m_impressions[base]) = fused;
        return base;
    }

    /// After run(), that of the base holds the fused minutiae.
    [[nodiscard]] const FtrSet& impression(int k) const { return m_impressions[k]; }

private:
    struct Comparison : FusionPair {
        PairList conflicts;
    };

    // No impression is compared with itself, so two places per probe suffice: (1, 0) is at [1][0],
    // (1, 2) at [1][1].
    Comparison& comparison(int probe, int gallery) {
        return m_comparisons[probe][gallery < probe ? gallery : gallery - 1];
    }

    /// Returns the least of the six scores.
    int compareAll(const MatchParams& params) {
        int least = INT32_MAX;
        for (int probe = 0; probe < kFusedImpressions; ++probe) {
            for (const int gallery : othersOf(probe)) {
                FusionPair& pair = comparison(probe, gallery);
                pair.probe = &m_impressions[probe];
                // The comparison changes its gallery, and the decoded original is still needed for
                // the other comparisons.
                copyFtrSet(pair.gallery, m_impressions[gallery]);
                least = std::min(least, matchCapturePairs(pair, params.enrolThreshold, params));
            }
        }
        return least;
    }

    // Afterwards both directions hold the same pairs, each seen from its own probe, so either can
    // serve a link.
    void mergeDirections(int first, int second) {
        Comparison& forward = comparison(first, second);
        Comparison& reverse = comparison(second, first);
        mergePairLists(forward.result.pairs, reverse.result.pairs, forward.conflicts, reverse.conflicts);
    }

    // If 0-1 share 20 pairs, 0-2 share 15 and 1-2 share 25, the sums are 35, 45 and 40 and
    // impression 1 is the base. A tie goes to the lower index.
    [[nodiscard]] int bestConfirmed() const {
        const auto partners = [](const std::array<Comparison, 2>& ofProbe) {
            return ofProbe[0].result.pairs.pairCount + ofProbe[1].result.pairs.pairCount;
        };
        return static_cast<int>(std::ranges::max_element(m_comparisons, {}, partners) -
                                m_comparisons.begin());
    }

    ImpressionLink link(int probe, int gallery) {
        return {probe, gallery, comparison(probe, gallery).result.pairs,
                comparison(probe, gallery).conflicts};
    }

    // Both others come from the base's comparisons, whose gallery copies lie in its frame. The
    // link between them supplies indices only, so it does not matter that its comparison ran in
    // another frame. The pointers are into this object, which has to outlive their use.
    LinkedImpressions linkedTo(int base) {
        const auto [first, second] = othersOf(base);
        LinkedImpressions linked{.links = {link(base, first), link(base, second), link(first, second)}};
        linked.minutiae[base] = &m_impressions[base];
        linked.minutiae[first] = &comparison(base, first).gallery;
        linked.minutiae[second] = &comparison(base, second).gallery;
        return linked;
    }

    std::array<FtrSet, kFusedImpressions> m_impressions;
    std::array<std::array<Comparison, 2>, kFusedImpressions> m_comparisons;  ///< By probe.
};

Templates extentsOf(const uint8_t* const* tpls) {
    // A null array yields spans without data, which fuseTemplates reports as kNullTemplate.
    if (!tpls) return {};
    return {compactTplExtent(tpls[0]), compactTplExtent(tpls[1]), compactTplExtent(tpls[2])};
}

}  // namespace

// Overwrites the workspace's first template, so no gallery may be loaded there.
int matchCapturePairs(FusionPair& pair, int threshold, const MatchParams& params) {
    MatchWorkspace& workspace = *params.workspace;
    workspace.acceptedRotations = acceptedRotations(params.rotationWindow);
    copyFtrSet(workspace.first.features, *pair.probe);
    prepareProbeArea(params, workspace.first, workspace.pairScratch);
    pair.result = {};
    pair.result.score = matchPass(workspace.first, pair.gallery, threshold, &pair.result, params);
    // The aligned minutiae are copied out because the next comparison uses the same workspace.
    // Only they are replaced, not the gallery's other features.
    static_cast<FtrMinutiae&>(pair.gallery) = workspace.aligned.features;
    return pair.result.score;
}

int fuseTemplates(const Templates& tpls, FusionRule rule, uint8_t* out, int* length,
                  AlgContext* context) try {
    context = contextOrDefault(context);
    if (!context) return kNoDefaultContext;
    // A loaded gallery lives in the workspace that the comparisons are about to overwrite.
    if (context->match.galleryLoaded) return kWrongGalleryState;
    if (!tpls[0].data() || !tpls[1].data() || !tpls[2].data() || !out || !length) return kNullTemplate;
    if (!provideWorkspace(context->match)) return kNoWorkspace;

    const auto fusion = std::make_unique<Fusion>();
    const int base = fusion->run(tpls, rule, context->match);
    // On failure `length` and `out` stay as they were.
    if (base >= 0) *length = encodeCompactTpl(fusion->impression(base), out, *context);
    return base;
} catch (const std::bad_alloc&) {
    return kNoWorkspace;
}

int DevAlgMergeTpl(int /*unused*/, const uint8_t* const* tpls, uint8_t* out, int* length,
                   AlgContext* context) {
    return fuseTemplates(extentsOf(tpls), FusionRule::kSameFingerOnly, out, length, context);
}

int DevAlgMergeTplAvg(int /*unused*/, const uint8_t* const* tpls, uint8_t* out, int* length,
                      AlgContext* context) {
    return fuseTemplates(extentsOf(tpls), FusionRule::kAverage, out, length, context);
}

int DevAlgMergeTpl3(int unused, const uint8_t* first, const uint8_t* second, const uint8_t* third,
                    uint8_t* out, int* length, AlgContext* context) {
    const uint8_t* const tpls[] = {first, second, third};
    // The check comes first because the function called would replace a null context by the
    // default one.
    return context ? DevAlgMergeTpl(unused, tpls, out, length, context) : kNoContext;
}

int DevAlgMergeTplAvg3(int unused, const uint8_t* first, const uint8_t* second, const uint8_t* third,
                       uint8_t* out, int* length, AlgContext* context) {
    const uint8_t* const tpls[] = {first, second, third};
    return context ? DevAlgMergeTplAvg(unused, tpls, out, length, context) : kNoContext;
}

}  // namespace primary
