#pragma once

#include <array>
#include <optional>

#include "common/bounded_list.h"
#include "primary_engine/common/row_image.h"
#include "primary_engine/extraction/small_image/label_map.h"

/// Finds the middle of a ridge. `ridges` is a grey image whose ridges are darkest along their middle.
namespace primary::small_image {

constexpr int kMaxLinePoints = 50;
using PixelLine = common::BoundedList<Point, kMaxLinePoints>;

/// The pixels from `from` to `to`, both included; of a longer line the first kMaxLinePoints.
PixelLine bresenhamLine(Point from, Point to);

enum class SectionWidth { kNarrow, kWide };

struct CrossSection {
    PixelLine points;
    /// The smoothed grey value at each point. The outermost point at each end, or two of a wide section, have
    /// none.
    std::array<uint8_t, kMaxLinePoints> profile{};
};

/// The line through `centre` at right angles to `dir`, 5 or 9 pixels to each side. Beyond the image it is
/// white.
CrossSection crossSection(Point centre, int dir, SectionWidth width, const RowImage& ridges);

/// The index of the local minimum of the profile that lies nearest to `position`, or -1. The `margin` points
/// at each end are not looked at.
int profileMinimumNear(Point position, const CrossSection& section, int margin);

/// The middle of the ridge that passes `position` along `dir`, if one does so inside the image. With
/// `checkLabels`, a ridge is also taken from further away when it is untraced there.
std::optional<Point> recentre(Point position, int dir, const RowImage& ridges,
                              const LabelMap* checkLabels = nullptr);

}  // namespace primary::small_image
