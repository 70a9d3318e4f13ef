#include "primary_engine/matching/pair_table/ort_map_agreement.h"

#include <algorithm>

#include "primary_engine/matching/pair_table/alignment.h"

namespace primary {
namespace {

constexpr int kBlockSize = FtrOrtMap::kBlockSize;
constexpr uint8_t kBackground = FtrOrtMap::kBackgroundBlock;

uint8_t cellAt(const FtrOrtMap& map, int column, int row) {
    const bool inside = column >= 0 && column < map.blkCols && row >= 0 && row < map.blkRows;
    return inside ? map.blkOrt[row][column] : kBackground;
}

int nearestBlocks(int pixels) { return (pixels + (pixels < 0 ? -kBlockSize : kBlockSize) / 2) / kBlockSize; }

/// Small differences are noise, and large ones as bad as a right angle.
int disagreement(int a, int b) {
    const int angle = ortDiff(a, b);
    if (angle < 5) return 0;
    return angle > 50 ? kQuarterTurn : angle;
}

}  // namespace

void rotateOrtMap(Point centre, int rotation, FtrOrtMap& map) {
    const FtrOrtMap source = map;
    const int back = turnBetween(rotation, 0);
    map.blkCols = map.blkRows = std::max(map.blkCols, map.blkRows);
    for (int row = 0; row < map.blkRows; ++row) {
        for (int column = 0; column < map.blkCols; ++column) {
            const Point from = rotatedAbout({column * kBlockSize, row * kBlockSize}, centre, back);
            const uint8_t cell = cellAt(source, from.x / kBlockSize, from.y / kBlockSize);
            map.blkOrt[row][column] =
                cell == kBackground ? cell : static_cast<uint8_t>((cell + rotation) % kHalfTurn);
        }
    }
}

void translateOrtMap(Point shift, FtrOrtMap& map) {
    const FtrOrtMap source = map;
    const Point blocks{nearestBlocks(shift.x), nearestBlocks(shift.y)};
    for (int row = 0; row < map.blkRows; ++row) {
        for (int column = 0; column < map.blkCols; ++column) {
            map.blkOrt[row][column] = cellAt(source, column - blocks.x, row - blocks.y);
        }
    }
}

MapAgreement mapAgreement(const FtrOrtMap& a, const FtrOrtMap& b) {
    if (a.blkCols == 0 && a.blkRows == 0 && b.blkRows == 0) return {1, 1};
    MapAgreement agreement;
    for (int row = 0; row < a.blkRows; ++row) {
        for (int column = 0; column < a.blkCols; ++column) {
            const uint8_t mine = a.blkOrt[row][column];
            const uint8_t theirs = cellAt(b, column, row);
            if (mine == kBackground || theirs == kBackground) continue;
            agreement.sum += kQuarterTurn - disagreement(mine, theirs);
            agreement.total += kQuarterTurn;
        }
    }
    agreement.total = std::max(agreement.total, 1);
    return agreement;
}

}  // namespace primary
