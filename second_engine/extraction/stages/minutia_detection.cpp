/*
 * Finds the endings and bifurcations of a one-pixel-wide skeleton and collects them in a list. A
 * first pass labels the special pixels in place, a second traces the ridges that leave them and
 * records those with long enough branches, and a third looks at each recorded bifurcation for a
 * thin bridge to cut. All passes share the skeleton and change it, so each one sees the erasures
 * made before it. Cuts are made in the binary print as well, so that the two images keep agreeing.
 */
#include "second_engine/extraction/stages/minutia_detection.h"

#include <bit>
#include <optional>

#include "image_library/img_proc.h"
#include "second_engine/extraction/debug/debug_output.h"
#include "second_engine/extraction/stages/neighbourhood.h"
#include "second_engine/extraction/stages/tracing.h"

namespace tevKNL {
namespace {

constexpr int kTraceLength = 9;

// Counts the separate runs of ridge pixels around the point, by keeping only the bits whose lower
// neighbour, cyclically, is clear. The ring 00110001 has three neighbours but only two runs, so it
// is a plain ridge. Both an empty and a full ring have no run and erase the point. This works only
// if kHeadingSteps goes round the point in order.
SkeletonLabel classify(ConstImage skeleton, Point point) {
    uint8_t ring = 0;
    for (const Point step : kHeadingSteps) {
        ring = static_cast<uint8_t>(ring << 1 | (labelAt(skeleton, point + step) != kNoRidge));
    }
    const int ridges = std::popcount(static_cast<uint8_t>(ring & ~std::rotl(ring, 1)));
    if (ridges == 2) return kPlainRidge;
    const int neighbours = std::popcount(ring);
    if (ridges == 0 || neighbours > 4) return kNoRidge;
    if (ridges == 1) return kEndingPoint;
    return neighbours == 3 ? kBifurcationPoint : kComplexPoint;
}

bool isShort(const RidgePath& branch) { return branch.length() < 4; }

void erasePoints(Image skeleton, std::span<const Point> points) {
    for (const Point point : points) skeleton[point.y][point.x] = kNoRidge;
}

void recordEnding(ConstImage skeleton, Point point, RawMinuList& list) {
    Branches branches;
    traceBranches(skeleton, point, 1, kTraceLength, branches);
    if (isShort(branches[0])) return;
    list.append(RawMinu::at(point, FtrMinu::kEnding, directionTowards(point, branches[0].last())));
}

void recordBifurcation(Image skeleton, Point point, RawMinuList& list) {
    Branches branches;
    traceBranches(skeleton, point, 3, kTraceLength, branches);
    const auto shortBranches = std::ranges::count_if(branches, isShort);
    // With three short branches this is rend(), which must not be dereferenced. The test below
    // checks that case first and returns, so every later use has a long branch.
    const auto lastLong = std::find_if_not(branches.rbegin(), branches.rend(), isShort);

    // A speck, or the frayed end of a ridge that runs on.
    if (shortBranches == 3 || (shortBranches == 2 && lastLong->length() > kTraceLength)) {
        for (const RidgePath& branch : branches) {
            if (isShort(branch)) erasePoints(skeleton, branch.points());
        }
        return;
    }
    // This direction is provisional; DeleteFalseMinutiea computes it afresh.
    list.append(RawMinu::at(point, FtrMinu::kBifurcation, directionTowards(point, lastLong->last())));
}

/// The neighbourhoods in which a ridge is one pixel wide, with white on both sides.
constexpr CodeSet kNecks =
    codeSet({23,  27,  29,  51,  55,  57,  59,  61,  71,  78,  79,  92,  94,  95,  99,  102,
             103, 108, 110, 111, 113, 115, 116, 118, 119, 121, 123, 125, 141, 147, 151, 153,
             155, 157, 177, 179, 183, 185, 187, 189, 197, 198, 204, 205, 206, 209, 211, 215,
             216, 217, 219, 220, 221, 222, 228, 229, 230, 236, 237, 238, 244, 245, 246});

// Points into the caller's Branches, which must outlive it.
struct Neck {
    const RidgePath* branch;
    int index;
};

/// The neck among the first four points of a branch, if just one branch has any.
std::optional<Neck> findOnlyNeck(ConstImage binary, const Branches& branches) {
    const imgStd::RoiRect examined{2, 2, binary.cols() - 1, binary.rows() - 1};
    std::optional<Neck> neck;
    for (const RidgePath& branch : branches) {
        for (int i = 0; i < std::min(branch.length(), 4); ++i) {
            const Point point = branch[i];
            if (!examined.contains(point.y, point.x) || !kNecks[neighbourCode(binary, point.y, point.x)])
                continue;
            // The break below leaves a branch at its first neck, so a neck already found belongs
            // to another branch, and it is unclear which one to cut.
            if (neck) return std::nullopt;
            neck = Neck{&branch, i};
            break;
        }
    }
    return neck;
}

}  // namespace

int MarkMinutia(Image skeleton, ConstImage mask) {
    dumpDebugBmp(skeleton, "MarkMinutia_pSktImg.bmp");
    dumpDebugBmp(mask, "MarkMinutia_m_pMskImg.bmp");
    int count = 0;
    for (int y = 0; y < skeleton.rows(); ++y) {
        for (int x = 0; x < skeleton.cols(); ++x) {
            if (skeleton[y][x] != kPlainRidge || mask[y][x] == 0) continue;
            skeleton[y][x] = classify(skeleton, {x, y});
            // Relies on the labels of special points being numbered above kPlainRidge. Pixels
            // outside the mask keep their label and still count as ridge for their neighbours.
            if (skeleton[y][x] > kPlainRidge) ++count;
        }
    }
    return count;
}

void recordMinu(Image skeleton, Image binary, ConstImage mask, RawMinuList& list) {
    MarkMinutia(skeleton, mask);
    dumpDebugBmp(skeleton, "MarkMinutia_pSkt.bmp");

    for (int y = 0; y < skeleton.rows(); ++y) {
        for (int x = 0; x < skeleton.cols(); ++x) {
            const uint8_t label = skeleton[y][x];
            // The label is read afresh for each pixel, so points erased along with an earlier
            // short branch are passed over here.
            if (label <= kPlainRidge || list.isFull()) continue;
            if (label == kEndingPoint) recordEnding(skeleton, {x, y}, list);
            if (label == kBifurcationPoint) recordBifurcation(skeleton, {x, y}, list);
        }
    }
    // Waits until all points are recorded, since the cuts alter the skeleton that the recording
    // traces. An entry is replaced in place, possibly by an ending.
    for (RawMinu& minutia : list.entries()) {
        if (!minutia.isEnding()) minutia = checkBifurcation(skeleton, binary, minutia);
    }
}

RawMinu checkBifurcation(Image skeleton, Image binary, RawMinu bifurcation) {
    Branches branches;
    traceBranches(skeleton, bifurcation.position(), 3, kTraceLength, branches);
    const std::optional<Neck> neck = findOnlyNeck(binary, branches);
    if (!neck) return bifurcation;

    const RidgePath& branch = *neck->branch;
    const Point cut = branch[neck->index];
    binary[cut.y][cut.x] = kWhite;
    skeleton[cut.y][cut.x] = kNoRidge;
    // Removes the stub between the bifurcation and the cut. A neck at index 2 erases points 1 and
    // 2, while one at index 0 erases nothing more than the cut above.
    erasePoints(skeleton, branch.points().subspan(1, neck->index));

    if (neck->index + 1 < branch.length()) {
        const Point ending = branch[neck->index + 1];
        RidgePath rest;
        // The cut has to be made before this, or the trace could head back through it towards the
        // bifurcation.
        traceBranch(skeleton, ending, firstHeading(skeleton, ending), kTraceLength, rest);
        if (rest.length() >= 3) {
            return RawMinu::at(ending, FtrMinu::kEnding, directionTowards(ending, rest[rest.length() - 2]));
        }
    }
    // What lies beyond the cut is too short to be a ridge of its own, so neither a bifurcation nor
    // an ending is kept.
    bifurcation.markDeleted();
    return bifurcation;
}

}  // namespace tevKNL
