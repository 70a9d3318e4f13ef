#pragma once

#include <array>
#include <cstdint>

#include "common/bytes.h"
#include "primary_engine/common/row_image.h"

namespace primary {

/// The quality 0..100 of `width` x `height` grey pixels, row after row, by how much of the image is ridge. It
/// is 0 when the middle of the image holds no finger, or the image is empty. -1: `image` is null. -21: out of
/// memory.
int32_t DevAlgGetQualitySmall(const uint8_t* image, int32_t width, int32_t height);

struct GreyStats {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t quality = 0;  ///< 0..100
    uint32_t levels = 0;   ///< As greyHistogramLevels counts them.
    uint8_t meanGrey = 0;
    uint8_t darkShare = 0;  ///< The percentage of pixels below 80.
};

/// Fills `stats` with the greyStats of the binary ridge image, and replaces `image` by its enhanced version.
/// When its middle holds no finger, it is only smoothed, `quality` is 0, `meanGrey` is the share of
/// background there (241..255), and the other fields stay. Returns 1, or -21 when out of memory.
int32_t greyQualityStats(RowImage& image, GreyStats& stats);

/// All but the size is 0 for an empty image.
GreyStats greyStats(const RowImage& image);

using GreyHistogram = std::array<uint32_t, 256>;

/// Fills `histogram`, leaving out the levels above black that fewer than 6 pixels have, and returns how many
/// levels above black remain.
uint32_t greyHistogramLevels(common::ByteSpan pixels, GreyHistogram& histogram);

/// The mean of the centred window of half the width and half the height; 255 when that is empty.
uint32_t centralMean(const RowImage& image);

}  // namespace primary
