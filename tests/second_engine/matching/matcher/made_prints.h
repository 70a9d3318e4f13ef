#pragma once

#include <gtest/gtest.h>

#include "second_engine/matching/matcher/comparison.h"
#include "second_engine/matching/matcher/ftr_match.h"
#include "tests/support/second_engine.h"

/// Records made by hand, so that each shows one thing that no extracted record shows plainly.
namespace tevKNL::matcher {

constexpr uint8_t kMadeQuality = 40;

/// 35 minutiae of quality 40 on a jittered lattice of a 256 x 360 image, moved by `shift`. Each `seed` is
/// another finger.
inline FtrRecord madePrint(Point shift = {}, uint32_t seed = 7) {
    std::vector<FtrMinu> minutiae;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            seed = seed * 1103515245 + 12345;
            minutiae.push_back({.x = static_cast<int16_t>(30 + col * 45 + (seed >> 16) % 15 + shift.x),
                                .y = static_cast<int16_t>(30 + row * 45 + (seed >> 8) % 15 + shift.y),
                                .direction = static_cast<uint8_t>((seed >> 4) % kFullTurn),
                                .quality = kMadeQuality,
                                .type = static_cast<uint8_t>(1 + (seed >> 20) % 2)});
        }
    }
    return support::recordWith(minutiae);
}

/// Every minutia knows the ridge count to each one within 100 pixels: one for each 12 pixels.
inline void addRidgeCounts(FtrRecord& record) {
    record.header.level = kLevelNeighbours;
    const auto minutiae = record.usedMinutiae();
    for (size_t i = 0; i < minutiae.size(); ++i) {
        int slot = 0;
        for (size_t j = 0; j < minutiae.size(); ++j) {
            const int distance = lengthOf(positionOf(minutiae[j]) - positionOf(minutiae[i]));
            if (i == j || distance >= 100 || slot == FtrNbrs::kSlots) continue;
            record.neighbours[i].indices[slot] = static_cast<uint8_t>(j);
            record.neighbours[i].ridgeCounts[slot++] = static_cast<uint8_t>(distance / 12);
        }
    }
}

/// A grid of cells over the whole image, all of one orientation and weight.
inline void addCells(FtrRecord& record, uint8_t orientation = 30, uint8_t weight = 40) {
    record.header.level = std::max<int32_t>(record.header.level, kLevelCells);
    record.header.gridCols = gridSideFor(record.header.width);
    record.header.gridRows = gridSideFor(record.header.height);
    for (const Cell cell : gridOf(record.header).cells())
        cellIn(record, cell) = {.kind = 2, .orientation = orientation, .weight = weight};
}

/// What the matcher found out about two records, to be changed at will.
inline Comparison comparisonOf(const FtrRecord& a, const FtrRecord& b) {
    CFtrMatch matcher;
    TevMatchArgs args;
    args.maxRotation = kFullTurn;
    matcher.SetParams(&args);
    FtrMatchResult result;
    EXPECT_EQ(matcher.Match(&a, &b, &result), kMatch);
    return *matcher.lastComparison();
}

}  // namespace tevKNL::matcher
