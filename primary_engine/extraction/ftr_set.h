#pragma once

#include <array>
#include <cstdint>

/// The primary engine's feature record. Positions are pixels at 500 dpi, with y growing downwards.
/// Directions are 0..239 and orientations 0..119, in steps of 1.5 degrees from +x towards +y.
namespace primary {

/// One entry of FtrMinutiae, as a value.
struct FtrMinutia {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;
    int32_t type = 0;
    int32_t dev = -1;
    int32_t matched = 0;

    bool operator==(const FtrMinutia&) const = default;
};

/// The first `minuCount` entries of the arrays describe one minutia each; the others mean nothing.
struct FtrMinutiae {
    static constexpr int kMaxMinutiae = 128;
    static constexpr int kEnding = 0;
    static constexpr int kBifurcation = 1;
    static constexpr int kUnknownDev = -1;
    using Column = std::array<int32_t, kMaxMinutiae>;

    int32_t minuCount = 0;
    Column minuX{};
    Column minuY{};
    Column minuDir{};      ///< While the extractor runs, a negative value marks a deleted minutia.
    Column minuType{};     ///< A standard record's "other" is -1, which a CompactTpl hands back as 3.
    Column minuDev{};      ///< How much the orientations around it disagree, 0..255, or kUnknownDev.
    Column minuMatched{};  ///< 1 when the enrolment fusion found it in another impression.

    [[nodiscard]] FtrMinutia minutia(int i) const {
        return {minuX[i], minuY[i], minuDir[i], minuType[i], minuDev[i], minuMatched[i]};
    }

    void setMinutia(int i, const FtrMinutia& minutia) {
        minuX[i] = minutia.x;
        minuY[i] = minutia.y;
        minuDir[i] = minutia.dir;
        minuType[i] = minutia.type;
        minuDev[i] = minutia.dev;
        minuMatched[i] = minutia.matched;
    }

    /// Appends `minutia`, or drops it when the arrays are full.
    void addMinutia(const FtrMinutia& minutia) {
        if (minuCount < kMaxMinutiae) setMinutia(minuCount++, minutia);
    }
};

/// The first `sgCount` entries of the arrays describe one singular point each.
struct FtrSingularPoints {
    static constexpr int kMaxSingularPoints = 8;
    static constexpr int kCore = 1;
    static constexpr int kDoubleCore = 2;
    static constexpr int kDelta = -1;

    int32_t sgCount = 0;
    std::array<int32_t, kMaxSingularPoints> sgX{};
    std::array<int32_t, kMaxSingularPoints> sgY{};
    std::array<int32_t, kMaxSingularPoints> sgDir{};   ///< -1 while not yet determined.
    std::array<int32_t, kMaxSingularPoints> sgType{};  ///< The Poincare index; others than the named occur.

    /// Appends a point, or drops it when the arrays are full.
    void addSingularPoint(int x, int y, int dir, int type) {
        if (sgCount == kMaxSingularPoints) return;
        sgX[sgCount] = x;
        sgY[sgCount] = y;
        sgDir[sgCount] = dir;
        sgType[sgCount] = type;
        ++sgCount;
    }
};

/// The ridge orientation of each block of the image. Cells outside `blkCols` x `blkRows` mean nothing.
struct FtrOrtMap {
    static constexpr int kBlockSize = 16;  ///< Pixels.
    static constexpr int kMaxBlocks = 128;
    static constexpr uint8_t kUndefinedBlock = 127;  ///< Foreground without a clear orientation.
    static constexpr uint8_t kBackgroundBlock = 255;

    int32_t blkCols = 0;
    int32_t blkRows = 0;
    std::array<std::array<uint8_t, kMaxBlocks>, kMaxBlocks> blkOrt{};  ///< [row][column]

    /// Makes every cell background, also those outside the dimensions.
    void clearBlocks() {
        for (auto& row : blkOrt) row.fill(kBackgroundBlock);
    }
};

/// Everything the engine knows of one print. An operation that needs only one part takes that base.
struct FtrSet : FtrMinutiae, FtrSingularPoints, FtrOrtMap {
    /// The share, 0..255, of foreground pixels that lie on the edge of a ridge.
    uint8_t ridgeRatio = 0;
};

/// Copies all of `source` that means something. Entries beyond its counts stay as they were.
void copyFtrSet(FtrSet& destination, const FtrSet& source);

}  // namespace primary
