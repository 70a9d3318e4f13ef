/*
 * Joins two encoded templates, one below the other, and reads the lists of minutiae back out. Each
 * part is filled with its own mark, so every cell and point in the result shows which part it came
 * from. The parts are encoded, joined as raw bytes and decoded again, so the checks cover the
 * format's limits as well as the join.
 */
#include "primary_engine/extraction/small_image/tagged_operations.h"

#include <gmock/gmock.h>

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/tagged_tpl.h"

namespace primary {
namespace {

using testing::Each;

/// Every cell holds `mark`, which is also the density and the x of every point. Point i lies at y = 2 i.
TaggedTpl part(uint8_t mark, int columns, int rows, int singularPoints, int minutiae) {
    TaggedFtrSet set;
    set.magic = TaggedFtrSet::kMagic;
    set.headerLen = TaggedFtrSet::kHeaderLen;
    set.width = static_cast<int16_t>(16 * columns);
    set.height = static_cast<int16_t>(16 * rows);
    set.ridgeDensity = mark;
    set.grid = {static_cast<uint8_t>(columns), static_cast<uint8_t>(rows)};
    // Must follow the assignment above, which replaces the whole grid, cells included.
    set.grid.ortGrid.fill(mark);
    for (int i = 0; i < singularPoints; ++i) set.singular.append({mark, static_cast<int16_t>(2 * i)});
    for (int i = 0; i < minutiae; ++i)
        set.minu.append({.x = mark, .y = static_cast<int16_t>(2 * i), .quality = 40});
    TaggedTpl tpl{};
    encodeTaggedTpl(set, tpl);
    return tpl;
}

TaggedFtrSet join(TaggedTpl upper, const TaggedTpl& lower, uint16_t offsetY) {
    // The output is the upper part's own buffer, so the join has to work in place. The parameter
    // is taken by value to leave the caller's template unchanged.
    EXPECT_EQ(DevAlgJoinTagged(upper.data(), lower.data(), offsetY, upper.data()), 1);
    return decodeTaggedTpl(upper);
}

std::vector<uint8_t> cells(const TaggedFtrSet& set, int begin, int end) {
    return {set.grid.ortGrid.begin() + begin, set.grid.ortGrid.begin() + end};
}

TEST(DevAlgJoinTagged, PutsTheLowerPartBelowTheUpperOne) {
    // The upper part is 6 * 16 = 96 rows high, which is the offset. Five singular points are cut
    // to 4 and sixty minutiae to 50, the upper ones first. The last one kept is the lower part's
    // number 19, at 96 + 2 * 19 = 134.
    const TaggedFtrSet set = join(part(16, 10, 6, 3, 30), part(48, 10, 4, 2, 30), 96);
    ASSERT_TRUE(checkTaggedFtrSet(set));
    EXPECT_EQ(set.height, 160);
    EXPECT_EQ(set.ridgeDensity, 16);
    EXPECT_EQ(set.grid.gridRows, 10);
    EXPECT_THAT(cells(set, 0, 60), Each(16));
    EXPECT_THAT(cells(set, 60, 100), Each(48));
    ASSERT_EQ(set.singular.size(), 4);
    EXPECT_EQ(set.singular.sp[2].position(), (Point{16, 4}));
    EXPECT_EQ(set.singular.sp[3].position(), (Point{48, 96}));
    ASSERT_EQ(set.minu.size(), 50);
    EXPECT_EQ(set.minu[29].position(), (Point{16, 58}));
    EXPECT_EQ(set.minu[49].position(), (Point{48, 96 + 38}));
}

TEST(DevAlgJoinTagged, LeavesOutWhatTheFormatCannotHold) {
    // The full height would be 509 + 320 = 829 but stops at 510, and the grid keeps 26 of 40 rows.
    // Lower points land at 509, 511, 513 and so on, and only the first two fit.
    const TaggedFtrSet set = join(part(16, 24, 20, 0, 5), part(48, 24, 20, 3, 10), 509);
    EXPECT_EQ(set.height, 510);
    EXPECT_EQ(set.grid.gridRows, 26);
    EXPECT_THAT(cells(set, 480, 624), Each(48));
    EXPECT_EQ(set.singular.size(), 2);
    ASSERT_EQ(set.minu.size(), 7);
    EXPECT_EQ(set.minu[6].position(), (Point{48, 511}));
    // In 16 bits, 65535 + 2 would wrap to 1 and look like a valid row. No lower point may slip in
    // that way.
    EXPECT_EQ(join(part(16, 4, 4, 0, 5), part(48, 4, 4, 3, 10), 65535).minu.size(), 5);
}

TEST(DevAlgJoinTagged, KeepsOnlyTheUpperOrientationsWhenTheGridsDifferInWidth) {
    // The joined grid has six columns, so each upper row of four cells is followed by two empty
    // ones. The lower rows stay empty throughout.
    const TaggedFtrSet set = join(part(16, 4, 2, 0, 3), part(48, 8, 2, 0, 3), 32);
    EXPECT_EQ((Point{set.grid.gridCols, set.grid.gridRows}), (Point{6, 4}));
    EXPECT_THAT(cells(set, 0, 10), testing::ElementsAre(16, 16, 16, 16, 255, 255, 16, 16, 16, 16));
    EXPECT_THAT(cells(set, 10, 24), Each(TaggedGrid::kNone));
}

TEST(DevAlgGetTaggedMinu, HandsOutTheListAndItsLength) {
    const TaggedTpl tpl = part(16, 4, 4, 1, 7);
    MinuList list;
    DevAlgGetTaggedMinu(tpl.data(), &list);
    EXPECT_EQ(list.size(), 7);
    EXPECT_EQ(list.meanQuality, 40);
    EXPECT_EQ(list[6].position(), (Point{16, 12}));

    int32_t count = 0;
    // The count is handed out twice, as the return value and through the pointer.
    EXPECT_EQ(DevAlgGetTaggedMinuCount(tpl.data(), &count), 7);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(DevAlgGetTaggedMinuCount(nullptr, &count), kNullArgument);
}

}  // namespace
}  // namespace primary
