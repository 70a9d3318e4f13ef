#include "primary_engine/extraction/small_image/finger_area.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

constexpr int kBandRows = 16;

/// The contrast along an axis, with an entry for every fourth pixel.
using Profile = std::vector<int>;
constexpr int kPitch = 4;

Profile emptyProfile(int side) { return Profile((side + kPitch - 1) / kPitch); }

/// From `begin` up to but excluding `end`; empty when that is no larger.
struct Extent {
    int begin = 0;
    int end = 0;
};

/// The sum of the distances from their mean of `Count` pixels that lie `stride` bytes apart.
template <int Count>
int contrastOf(const uint8_t* first, ptrdiff_t stride) {
    int sum = 0;
    for (int i = 0; i < Count; ++i) sum += first[i * stride];
    int contrast = 0;
    for (int i = 0; i < Count; ++i) contrast += std::abs(first[i * stride] - sum / Count);
    return contrast;
}

struct BandContrast {
    std::vector<Profile> bands;  ///< Smoothed. A last band too low to be measured holds zeros.
    Profile columns;             ///< The sum of all bands, unsmoothed.
};

BandContrast measureBands(const RowImage& image) {
    BandContrast contrast{{}, emptyProfile(image.width())};
    for (int top = 0; top < image.height(); top += kBandRows) {
        Profile& band = contrast.bands.emplace_back(emptyProfile(image.width()));
        if (top + 14 >= image.height()) break;
        for (size_t i = 0; i < band.size(); ++i) {
            band[i] = contrastOf<8>(image[top] + i * kPitch, 2 * ptrdiff_t{image.width()});
            contrast.columns[i] += band[i];
        }
        movingMean5(band);
    }
    return contrast;
}

Profile measureRows(const RowImage& image, const BandContrast& contrast, Extent columns) {
    Profile rows = emptyProfile(image.height());
    for (int y = 0; y < image.height(); y += kPitch) {
        for (int x = columns.begin; x <= columns.end && x + 8 < image.width(); x += 8)
            rows[y / kPitch] +=
                contrastOf<4>(image[y] + x, 2) + contrast.bands[y / kBandRows][x / kPitch] / 4;
    }
    return rows;
}

/// The first entry above `threshold`, or the number of entries.
int firstAbove(std::span<const int> profile, int threshold) {
    return static_cast<int>(std::ranges::find_if(profile, [=](int value) { return value > threshold; }) -
                            profile.begin());
}

/// The last entry above `threshold`, or -1.
int lastAbove(std::span<const int> profile, int threshold) {
    int index = static_cast<int>(profile.size()) - 1;
    while (index >= 0 && profile[index] <= threshold) --index;
    return index;
}

/// Where the finger ends when `index` is its last entry of `profile`.
int endAt(int index, const Profile& profile, int side) {
    const bool reachesEdge = index + 1 == std::ssize(profile);
    return std::clamp(index * kPitch + (reachesEdge ? kPitch - 1 : 0), 0, side);
}

Extent fingerColumns(const Profile& columns, int width) {
    const int peak = std::ranges::max(columns);
    const int threshold = peak > 2000 ? std::max(peak / 5, 1000) : peak / 5;
    return {firstAbove(columns, threshold) * kPitch, endAt(lastAbove(columns, threshold), columns, width)};
}

Extent fingerRows(const Profile& rows, int height) {
    const int peak = std::ranges::max(rows);
    const int topThreshold = std::min(peak / 7, 1000);
    const int bottomThreshold = peak > 3000 ? std::max(peak / 5, 1600) : peak / 5;
    // A lone line of contrast below the finger does not count: the band above it must have some too.
    const auto isBottom = [&](int i) {
        return rows[i] > bottomThreshold && (i < 5 || rows[i - 4] > bottomThreshold);
    };
    int bottom = static_cast<int>(rows.size()) - 1;
    while (bottom >= 0 && !isBottom(bottom)) --bottom;
    return {firstAbove(rows, topThreshold) * kPitch, endAt(bottom, rows, height)};
}

Extent fingerColumnsOfBand(const Profile& band, Extent columns) {
    const int first = columns.begin / kPitch;
    const int last = std::min(columns.end / kPitch, static_cast<int>(band.size()) - 1);
    const std::span entries = std::span{band}.subspan(first, last - first + 1);
    const int threshold = std::max(std::ranges::max(entries) / 5, 70);
    return {(first + firstAbove(entries, threshold)) * kPitch,
            std::min((first + lastAbove(entries, threshold)) * kPitch + 1, columns.end)};
}

}  // namespace

void movingMean5(std::span<int> values) {
    const std::vector<int> input(values.begin(), values.end());
    const int size = static_cast<int>(input.size());
    for (int i = 0; i < size; ++i) {
        const int first = std::max(i - 2, 0);
        const int end = std::min(i + 3, size);
        values[i] = std::accumulate(input.begin() + first, input.begin() + end, 0) / (end - first);
    }
}

RowImage segmentFingerArea(const RowImage& image) {
    RowImage field{image.width(), image.height(), kBackground};
    if (image.pixels().empty()) return field;

    const BandContrast contrast = measureBands(image);
    const Extent columns = fingerColumns(contrast.columns, image.width());
    if (columns.begin >= columns.end) return field;
    const Extent rows = fingerRows(measureRows(image, contrast, columns), image.height());

    Extent finger;
    for (int y = rows.begin; y < rows.end; ++y) {
        if (y == rows.begin || y % kBandRows == 0)
            finger = fingerColumnsOfBand(contrast.bands[y / kBandRows], columns);
        if (finger.begin < finger.end) std::fill(field[y] + finger.begin, field[y] + finger.end, 0);
    }
    return field;
}

}  // namespace primary::small_image
