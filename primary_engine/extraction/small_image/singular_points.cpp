/*
 * Goes from coarse to fine to find the cores and deltas of an orientation field. Blocks around
 * which the orientation makes half a turn come first, then the pixels in them where a seam ends,
 * scored by how strongly the ridges bend there. A candidate is kept only if singularDirection
 * agrees with the kind of its block. Cores are chosen before deltas, because a lone core decides
 * on which side a delta may lie. Both choosers take their candidates by value, so the ranking they
 * do does not reach the caller's lists.
 */
#include "primary_engine/extraction/small_image/singular_points.h"

#include <algorithm>
#include <array>

#include "primary_engine/extraction/small_image/orientation_map.h"
#include "primary_engine/extraction/small_image/singular_direction.h"

namespace primary::small_image {
namespace {

constexpr int kBlockSide = 8;

/// Both rings run anticlockwise on the screen, from the right.
constexpr std::array<Point, 8> kNeighbours{
    {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
// clang-format off
constexpr std::array<Point, 16> kWideRing{{
    {2, 0}, {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2}, {-2, -1},
    {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}};
// clang-format on

RowImage sampleBlocks(const RowImage& field) {
    // The division drops what is left over: an image 100 pixels wide gives 12 blocks, and its last
    // 4 columns belong to none.
    RowImage blocks{field.width() / kBlockSide, field.height() / kBlockSide};
    for (int row = 0; row < blocks.height(); ++row) {
        const uint8_t* centres = field[row * kBlockSide + kBlockSide / 2] + kBlockSide / 2;
        for (int column = 0; column < blocks.width(); ++column)
            blocks[row][column] = centres[column * kBlockSide];
    }
    return blocks;
}

/// How far the orientation turns on a walk around `cell`: 120 around a core, -120 around a delta.
int poincareIndex(const RowImage& blocks, Point cell) {
    int total = 0;
    // Starting from the last cell of the ring closes the walk, so that the step from there to the
    // first cell counts too. The ring reaches two cells out, and the caller must keep `cell` that
    // far from the border.
    int previous = blocks[cell + kWideRing.back()];
    for (const Point offset : kWideRing) {
        const int current = blocks[cell + offset];
        if (previous != kBackground && current != kBackground) {
            const int turn = previous - current;
            // Orientations repeat after 120, so a step of 60 or more is taken the other way round:
            // from 110 to 5 the difference is 105, which counts as -15.
            total += turn <= -kQuarterTurn  ? turn + kHalfTurn
                     : turn >= kQuarterTurn ? turn - kHalfTurn
                                            : turn;
        }
        previous = current;
    }
    return total;
}

SingularBlocks turningBlocks(const RowImage& blocks) {
    SingularBlocks found;
    for (int row = 2; row < blocks.height() - 2; ++row) {
        for (int column = 2; column < blocks.width() - 2; ++column) {
            const Point cell{column, row};
            if (blocks[cell] == kBackground) continue;
            const int index = poincareIndex(blocks, cell);
            // Over a ring without gaps the steps add up to a multiple of 120. Steps to or from
            // background are left out, so a ring with a gap can end on some other total, and the
            // exact comparison then rejects it.
            if (std::abs(index) == kHalfTurn) found.append({cell, index > 0});
        }
    }
    return found;
}

/// Whether the orientation passes through the vertical, or wraps around, at `p`. The lines where it does so
/// end in the singular points.
bool isOnSeam(Point p, const RowImage& field) {
    // The four neighbours are read without a bounds check. The listed blocks lie at least one
    // block inside the grid, which keeps `p` off the border.
    const int left = field[p.y][p.x - 1];
    const int right = field[p.y][p.x + 1];
    const int above = field[p.y - 1][p.x];
    const int below = field[p.y + 1][p.x];
    // The product is negative when the two lie on opposite sides of 60, as 50 and 70 do, but also
    // for 118 and 2, where the orientation wraps.
    const auto straddle = [](int a, int b) { return (a - kQuarterTurn) * (b - kQuarterTurn) <= 0; };
    // Testing the largest of the five is enough only while background has a higher code than the
    // orientations.
    return hasOrientation(std::max({int{field[p]}, left, right, above, below})) &&
           (straddle(left, right) || straddle(above, below));
}

/// Makes a candidate of each pixel of a block where a seam ends among strongly bent ridges.
void collectSeamEnds(Point cell, const RowImage& field, SingularCandidates& candidates) {
    const Point corner{cell.x * kBlockSide, cell.y * kBlockSide};
    // The extra frame stays false, so neighbours outside the block can be looked up without a
    // check. A seam that crosses the block's edge therefore looks as if it ended there.
    std::array<std::array<bool, kBlockSide + 2>, kBlockSide + 2> framed{};
    const auto seam = [&](Point p) -> bool& { return framed[p.y + 1][p.x + 1]; };
    for (int y = 0; y < kBlockSide; ++y) {
        for (int x = 0; x < kBlockSide; ++x) seam({x, y}) = isOnSeam(corner + Point{x, y}, field);
    }

    const auto branchesAt = [&](Point p) {
        int branches = 0;
        // Counts the runs of seam pixels on the ring, each at its last pixel. A line passing
        // through gives 2, its end gives 1, and a pixel with no seam neighbour, or with eight,
        // gives 0.
        for (int i = 0; i < 8; ++i)
            branches += seam(p + kNeighbours[i]) && !seam(p + kNeighbours[(i + 1) % 8]);
        return branches;
    };
    for (int y = 0; y < kBlockSide; ++y) {
        // Once the list is full, no further pixel is tried, not even one that could replace a
        // weaker candidate. Blocks listed early thus have precedence.
        for (int x = 0; x < kBlockSide && !candidates.full(); ++x) {
            const Point p{x, y};
            if (!seam(p) || branchesAt(p) > 1) continue;
            const int score = meanOrientationDiff(corner + p, field);
            if (score >= 10) mergeSingularCandidate(candidates, {corner + p, score});
        }
    }
}

/// Whether the first listed block that holds `p` is that of a core.
bool liesInCoreBlock(Point p, const SingularBlocks& blocks) {
    const Point cell{p.x / kBlockSide, p.y / kBlockSide};
    // The result is used without a test for the end, so `p` must lie in a listed block. Candidates
    // do, as collectSeamEnds makes them from pixels of those blocks.
    return std::ranges::find(blocks, cell, &SingularBlock::cell)->isCore;
}

/// Puts the best first, and zeroes the score of each that lies within `distance` of a better one.
void rank(SingularCandidates& candidates, int distance) {
    for (int i = 0; i < candidates.size(); ++i) {
        for (int j = i + 1; j < candidates.size(); ++j) {
            if (candidates[j].score > candidates[i].score) std::swap(candidates[i], candidates[j]);
        }
    }
    for (int i = 0; i < candidates.size(); ++i) {
        for (int j = i + 1; j < candidates.size(); ++j) {
            if (squaredDistance(candidates[i].position, candidates[j].position) < distance * distance)
                candidates[j].score = 0;
        }
    }
}

/// The two cores of a whorl face each other.
bool areFacing(const SingularCandidate& first, const SingularCandidate& second) {
    // Two cores that point straight at each other give 120 in both comparisons. The second one
    // rejects a pair in which the first points away from the other.
    return dirDiff(first.dir, second.dir) >= 65 &&
           dirDiff(first.dir, lineDir(second.position, first.position)) >= kQuarterTurn;
}

common::BoundedList<Core, 2> chooseCores(SingularCandidates candidates, const RowImage& field) {
    common::BoundedList<Core, 2> cores;
    if (candidates.empty()) return cores;
    rank(candidates, 10);
    const SingularCandidate& first = candidates[0];
    cores.append({first.position, first.dir});
    if (candidates.size() == 1 || candidates[1].score == 0) return cores;

    const SingularCandidate& second = candidates[1];
    if (areFacing(first, second)) {
        cores.append({second.position, second.dir});
        // So close together, each disturbs the profile of the other.
        if (squaredDistance(first.position, second.position) < 30 * 30) {
            // The circle that singularDirection looks at has a radius of 30, so here it encloses
            // the other core. The line between the two replaces both measured directions, and the
            // second is derived from the first.
            cores[0].dir = lineDir(first.position, second.position);
            cores[1].dir = oppositeDir(cores[0].dir);
        }
    } else if (second.score > 30 && !isNearBackground(second.position, field) &&
               isNearBackground(first.position, field)) {
        // The second candidate takes the place of the first instead of joining it, since only one
        // of two cores that do not face each other is kept.
        cores[0] = {second.position, second.dir};
    }
    return cores;
}

common::BoundedList<Point, 2> chooseDeltas(SingularCandidates candidates,
                                           const common::BoundedList<Core, 2>& cores) {
    rank(candidates, 80);
    common::BoundedList<Point, 2> deltas;
    for (const SingularCandidate& delta : candidates) {
        // The delta of a loop lies on the loop's open side.
        const bool behindCore = cores.size() == 1 && dirDiff(lineDir(cores[0].position, delta.position),
                                                             cores[0].dir) > kQuarterTurn;
        // With a core that opens towards 180, a delta seen from it in direction 100 is 80 off and
        // is dropped. Without a core, or with two, the side is not tested.
        if (delta.score != 0 && !behindCore) deltas.append(delta.position);
    }
    return deltas;
}

}  // namespace

common::BoundedList<Point, 4> SgPointSet::positions() const {
    common::BoundedList<Point, 4> all;
    for (const Core& core : cores) all.append(core.position);
    for (const Point delta : deltas) all.append(delta);
    return all;
}

SingularBlocks poincareBlocks(const RowImage& field) {
    const RowImage blocks = sampleBlocks(field);
    SingularBlocks listed;
    for (const SingularBlock& block : turningBlocks(blocks)) {
        listed.append(block);
        // Takes the first direction in ring order, not the nearest edge. In the middle of a tall,
        // fully covered grid, a block in column 2 gets its upper left neighbour, because {-1, -1}
        // comes before {-1, 0} and column 2 - 3 is outside.
        const auto outwards = std::ranges::find_if(kNeighbours, [&](Point step) {
            const Point beyond = block.cell + Point{3 * step.x, 3 * step.y};
            return !blocks.contains(beyond) || blocks[beyond] == kBackground;
        });
        if (outwards == kNeighbours.end()) continue;
        // From 32 entries on, the first block that would need a neighbour ends the list, and the
        // blocks after it are dropped as well.
        if (listed.size() >= 32) break;
        listed.append({block.cell + *outwards, block.isCore});
    }
    return listed;
}

int meanOrientationDiff(Point point, const RowImage& field) {
    constexpr int kReach = 12;
    const Point begin{std::max(point.x - kReach, 0), std::max(point.y - kReach, 0)};
    // The end is exclusive, so the window spans 24 x 24 pixels, from 12 before the point to 11
    // after it, and less at the border.
    const Point end{std::min(point.x + kReach, field.width()), std::min(point.y + kReach, field.height())};
    const int orientation = field[point];
    int sum = 0;
    for (int y = begin.y; y < end.y; ++y) {
        for (int x = begin.x; x < end.x; ++x) sum += ortDiff(orientation, field[y][x]);
    }
    // Background pixels count in the area too. In a full window of 576 pixels the differences must
    // sum to at least 5760 for the score of 10 that collectSeamEnds asks for.
    return sum / ((end.x - begin.x) * (end.y - begin.y));
}

void mergeSingularCandidate(SingularCandidates& candidates, const SingularCandidate& candidate) {
    for (SingularCandidate& known : candidates) {
        if (squaredDistance(known.position, candidate.position) >= 15 * 15) continue;
        // Only the first known candidate in reach is compared, and on a tie it stays. A
        // replacement brings its own position, which may be closer than 15 pixels to another
        // entry; rank deals with such pairs later.
        if (known.score < candidate.score) known = candidate;
        return;
    }
    candidates.append(candidate);
}

bool isNearBackground(Point point, const RowImage& field) {
    constexpr int kReach = 15;
    // Must come first: it ensures that the 31 x 31 window read below lies inside the image.
    if (!field.contains(point, kReach)) return true;
    for (int y = point.y - kReach; y <= point.y + kReach; ++y) {
        const uint8_t* centre = field[y] + point.x;
        if (!std::all_of(centre - kReach, centre + kReach + 1, hasOrientation)) return true;
    }
    return false;
}

SgPointSet findSingularPoints(const RowImage& field) {
    const SingularBlocks blocks = poincareBlocks(field);
    SingularCandidates candidates;
    for (const SingularBlock& block : blocks) collectSeamEnds(block.cell, field, candidates);

    SingularCandidates cores;
    SingularCandidates deltas;
    for (SingularCandidate& candidate : candidates) {
        candidate.dir = singularDirection(candidate.position, field);
        const bool inCoreBlock = liesInCoreBlock(candidate.position, blocks);
        // Both tests must agree. A direction found in a delta block, or kDeltaLike in a core
        // block, drops the candidate, as kNotSingular does in either.
        if (inCoreBlock && candidate.dir >= 0) cores.append(candidate);
        if (!inCoreBlock && candidate.dir == kDeltaLike) deltas.append(candidate);
    }

    SgPointSet points;
    points.cores = chooseCores(cores, field);
    points.deltas = chooseDeltas(deltas, points.cores);
    return points;
}

TaggedSgList copySgPoints(const SgPointSet& points) {
    TaggedSgList list;
    const auto append = [&](Point p, int dir, bool isCore) {
        // The direction of a core is 0..239 by now, as negative results were filtered out, so it
        // fits into a byte.
        list.append(
            {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<uint8_t>(dir), isCore});
    };
    for (const Core& core : points.cores) append(core.position, core.dir, true);
    for (const Point delta : points.deltas) append(delta, TaggedSgPoint::kNoDir, false);
    return list;
}

}  // namespace primary::small_image
