/*
 * Locates points around which the ridge orientation turns by whole half turns, first coarsely and
 * then to the pixel. blockSingularPoints scans the block grid and keeps blocks where poincareIndex
 * has the same sign on a near and a far ring. refineSingularPoints takes that list, merges
 * touching blocks through takeGroup, moves each group to the peak of orientationVariation and asks
 * coreDirection for its direction. The two stages share only the list, but the second leans on the
 * margin of two blocks that the first keeps, because its pixel windows reach beyond the blocks
 * themselves.
 */
#include "primary_engine/extraction/stages/singular_points.h"

#include <array>
#include <vector>

#include "primary_engine/extraction/stages/pixel_codes.h"

namespace primary {
namespace {

constexpr int kBlockSize = FtrOrtMap::kBlockSize;

// Both clockwise.
constexpr std::array<Point, 8> kNearRing{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
constexpr std::array<Point, 12> kFarRing{{{-1, -2},
                                          {0, -2},
                                          {1, -2},
                                          {2, -1},
                                          {2, 0},
                                          {2, 1},
                                          {1, 2},
                                          {0, 2},
                                          {-1, 2},
                                          {-2, 1},
                                          {-2, 0},
                                          {-2, -1}}};

/// 0 when the ring touches the background.
template <size_t kSize>
int indexAround(const RowImage& blockOrientations, Point block, const std::array<Point, kSize>& offsets) {
    std::array<uint8_t, kSize> ring{};
    for (size_t i = 0; i < kSize; ++i) {
        ring[i] = blockOrientations[block + offsets[i]];
        if (ring[i] == FtrOrtMap::kBackgroundBlock) return 0;
    }
    return poincareIndex(ring);
}

struct SingularBlock {
    Point at;
    int type;
};

/// Takes the first of `blocks` out, with all those that a chain of touching blocks joins to it.
std::vector<SingularBlock> takeGroup(std::vector<SingularBlock>& blocks) {
    std::vector<SingularBlock> group;
    const auto joins = [&](const SingularBlock& block) {
        return group.empty() || std::ranges::any_of(group, [&](const SingularBlock& member) {
                   // Squared distances below 4 are 0, 1 and 2, so blocks that share a side or a
                   // corner join, while two columns apart gives 4 and does not.
                   return squaredDistance(block.at, member.at) < 4;
               });
    };
    // A block passed over early may touch a member added later in the same pass, so passes repeat
    // until one removes nothing. The first block joins the empty group, so a list that is not
    // empty always shrinks.
    for (size_t before = 0; before != blocks.size();) {
        before = blocks.size();
        for (auto block = blocks.begin(); block != blocks.end();) {
            if (joins(*block)) {
                group.push_back(*block);
                block = blocks.erase(block);
            } else {
                ++block;
            }
        }
    }
    return group;
}

/// The first pixel of greatest variation in the group's blocks, then within a block's width of that one.
Point peakOfVariation(const RowImage& field, const std::vector<SingularBlock>& group) {
    Point peak;
    // Below every possible sum, so that a variation of 0 still sets a peak.
    int greatest = -1;
    const auto search = [&](Point corner, int side) {
        for (int y = corner.y; y < corner.y + side; ++y) {
            for (int x = corner.x; x < corner.x + side; ++x) {
                const int variation = orientationVariation(field, {x, y});
                if (variation <= greatest) continue;
                greatest = variation;
                peak = {x, y};
            }
        }
    };
    for (const SingularBlock& block : group)
        search({block.at.x * kBlockSize, block.at.y * kBlockSize}, kBlockSize);
    // The corner is computed from the old peak before the call, so the window stays put while
    // `peak` moves. `greatest` carries over, so only a strictly larger variation displaces the
    // first result.
    search(peak - Point{kBlockSize, kBlockSize}, 2 * kBlockSize + 1);
    return peak;
}

/// The mean angle between `orientation` and the ridges on the way from `from` to `to`.
int meanAngleAlong(const RowImage& field, Point from, Point to, int orientation) {
    int sum = 0;
    int count = 0;
    for (const Point p : lineWalk(from, to)) {
        if (!field.contains(p)) continue;
        sum += ortDiff(orientationOf(field[p]), orientation);
        ++count;
    }
    // A quarter turn is the widest angle between two orientations, so a way wholly outside the
    // field never beats one inside it.
    return count > 0 ? sum / count : kQuarterTurn;
}

}  // namespace

int poincareIndex(std::span<const uint8_t> ring) {
    if (ring.empty()) return 0;
    // Starting from the last element closes the ring: its step to the first element is counted
    // too.
    int heading = ring.back();
    int turned = 0;
    for (const int orientation : ring) {
        // Of the two directions that the orientation stands for, the heading goes on to the nearer.
        const int forwards = dirDiff(orientation, heading);
        const int backwards = dirDiff(orientation + kHalfTurn, heading);
        if (forwards == backwards) return 0;
        const int next = forwards < backwards ? orientation : orientation + kHalfTurn;
        turned += next - heading;
        // Takes the short way past direction 0. From heading 230 to orientation 5 the difference
        // is -225, and adding a full turn of 240 leaves a step of 15.
        if (next - heading < -kHalfTurn) turned += kFullTurn;
        if (next - heading > kHalfTurn) turned -= kFullTurn;
        heading = next;
    }
    // The walk ends on the orientation it began with, or on its opposite, so the division leaves
    // no remainder.
    return turned / kHalfTurn;
}

BlockSingularList blockSingularPoints(const RowImage& blockOrientations) {
    BlockSingularList list;
    // The far ring reaches two blocks out, so this margin keeps its reads inside the grid. A grid
    // under five blocks in either dimension yields nothing.
    for (int row = 2; row < blockOrientations.height() - 2; ++row) {
        for (int col = 2; col < blockOrientations.width() - 2; ++col) {
            const int inner = indexAround(blockOrientations, {col, row}, kNearRing);
            if (inner == 0) continue;
            const int outer = indexAround(blockOrientations, {col, row}, kFarRing);
            // A positive product means that both indices are nonzero and of one sign. The far
            // ring's value becomes the type, and -1 fills the direction until refinement.
            if (inner * outer > 0) list.addSingularPoint(col, row, -1, outer);
        }
    }
    return list;
}

void refineSingularPoints(const RowImage& field, const BlockSingularList& blocks, FtrSingularPoints& points) {
    std::vector<SingularBlock> remaining;
    for (int i = 0; i < blocks.sgCount; ++i) {
        if (blocks.sgType[i] != 0) remaining.push_back({{blocks.sgX[i], blocks.sgY[i]}, blocks.sgType[i]});
    }
    // Cleared only after `blocks` has been copied, since both parameters have the same type and
    // could name one object.
    points.sgCount = 0;
    while (!remaining.empty()) {
        const std::vector<SingularBlock> group = takeGroup(remaining);
        const int type = group.front().type;
        // A group of mixed types is dropped whole. takeGroup has already removed its blocks, so
        // the loop still advances.
        if (std::ranges::any_of(group, [&](const SingularBlock& block) { return block.type != type; }))
            continue;
        const Point peak = peakOfVariation(field, group);
        points.addSingularPoint(peak.x, peak.y, coreDirection(field, peak), type);
    }
}

int orientationVariation(const RowImage& field, Point at) {
    const int own = field[at];
    if (own == kNoOrientation) return 0;
    int variation = 0;
    for (int y = at.y - 2; y <= at.y + 2; ++y) {
        for (int x = at.x - 2; x <= at.x + 2; ++x) {
            if (field[y][x] != kNoOrientation) variation += ortDiff(own, field[y][x]);
        }
    }
    return variation;
}

int coreDirection(const RowImage& field, Point centre) {
    constexpr int kRadius = 40;
    int best = 0;
    int leastAngle = kHalfTurn;
    for (int y = centre.y - kRadius; y <= centre.y + kRadius; ++y) {
        for (int x = centre.x - kRadius; x <= centre.x + kRadius; ++x) {
            // Keeps squared distances from 1561 to 1639, a ring about one pixel wide at radius 40.
            const bool onCircle = std::abs(squaredDistance({x, y}, centre) - kRadius * kRadius) < kRadius;
            if (!onCircle) continue;
            const int dir = lineDir(centre, {x, y});
            // The remainder turns a direction into an orientation: 150 and 30 both compare as 30.
            const int angle = meanAngleAlong(field, {x, y}, centre, dir % kHalfTurn);
            // On a tie the first point in row order wins.
            if (angle >= leastAngle) continue;
            leastAngle = angle;
            best = dir;
        }
    }
    return best;
}

bool nearSingularPoint(const FtrSingularPoints& points, Point at, int radius) {
    for (int i = 0; i < points.sgCount; ++i) {
        if (squaredDistance({points.sgX[i], points.sgY[i]}, at) < radius * radius) return true;
    }
    return false;
}

}  // namespace primary
