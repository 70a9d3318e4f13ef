#include "second_engine/extraction/stages/orientation_field.h"

#include <cstdlib>

#include "image_library/img_proc.h"
#include "image_library/window_sums.h"
#include "second_engine/extraction/debug/debug_output.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/directional_responses.h"
#include "second_engine/extraction/stages/oriented_smoothing.h"

namespace tevKNL {
namespace {

/// In cells.
constexpr int kFineRadius = 4;
constexpr int kCoarseRadius = 5;

/// Gives each cell the orientation of the responses within `radius`, whose sums stay in `maps`.
void orientCells(ConstImage source, int radius, ResponseMaps& maps, Image cells) {
    directionalResponses(source, maps);
    for (imgStd::PooledIntImage& map : maps.directional) maps.sumWithin(radius, map);
    for (int i = 0; i < cells.rows(); ++i) {
        for (int j = 0; j < cells.cols(); ++j) cells[i][j] = orientationFromResponses(maps.at(i, j));
    }
}

struct RidgedArea {
    int cells = 0;
    int clarity = 0;  ///< summed over them
};

/// Marks the cells that lack contrast or a clear direction as background.
RidgedArea markFlatCells(const ResponseMaps& sums, Image cells) {
    RidgedArea area;
    for (int i = 0; i < cells.rows(); ++i) {
        const int windowRows = imgStd::clippedSide(i, kCoarseRadius, cells.rows());
        for (int j = 0; j < cells.cols(); ++j) {
            const int window = windowRows * imgStd::clippedSide(j, kCoarseRadius, cells.cols());
            int strength = 0;
            for (const int32_t response : sums.at(i, j)) strength += std::abs(response);
            if (sums.contrast[i][j] < 240 * window || strength < 432 * window) {
                cells[i][j] |= kBackgroundBit;
            } else {
                ++area.cells;
                area.clarity += strength / 256;
            }
        }
    }
    return area;
}

/// Makes a cell foreground when most of the 11 x 11 about it are, and background otherwise. `votes` is a
/// map of `maps` to work in.
void voteOnBackground(ResponseMaps& maps, imgStd::PooledIntImage& votes, Image cells) {
    constexpr int kMajority = 61;
    const std::span<uint8_t> orientations = cells.pixels();
    std::ranges::transform(orientations, votes.data(),
                           [](uint8_t cell) { return isBackground(cell) ? 0 : 1; });
    maps.sumWithin(kCoarseRadius, votes);
    std::ranges::transform(orientations, votes.pixels(), cells.data(), [](uint8_t cell, int32_t count) {
        return static_cast<uint8_t>(orientationCode(cell) | (count < kMajority ? kBackgroundBit : 0));
    });
}

/// Black below the average of the 7 x 7 and the 15 x 15 mean, else white.
void binariseAtTwoScales(Image image, Image narrowMean, Image wideMean) {
    const imgStd::CImgProc imgProc{image.rows(), image.cols()};
    imgProc.BoxFilter(image, narrowMean, 3);
    imgProc.BoxFilter(image, wideMean, 7);
    const std::span<uint8_t> pixels = image.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 2 * pixels[i] < narrowMean.data()[i] + wideMean.data()[i] ? kBlack : kWhite;
    }
}

}  // namespace

void orientationFieldWithoutQlt(ConstImage source, OrientationField field) {
    ResponseMaps maps{field.cells.rows(), field.cells.cols()};
    orientCells(source, kFineRadius, maps, field.cells);
    ZoomImage(field.cells, field.pixels, kBackgroundBit);
}

int orientationFieldWithQlt(ConstImage source, OrientationField field) {
    ResponseMaps maps{field.cells.rows(), field.cells.cols()};
    orientCells(source, kCoarseRadius, maps, field.cells);
    maps.sumWithin(kCoarseRadius, maps.contrast);
    const RidgedArea area = markFlatCells(maps, field.cells);
    dumpDebugBmp(field.cells, "mask0 sml.bmp");

    voteOnBackground(maps, maps.contrast, field.cells);
    ZoomImage(field.cells, field.pixels, kBackgroundBit);
    dumpDebugBmp(field.cells, "ZoomImage_m_pShrinkOrt.bmp");
    dumpDebugBmp(field.pixels, "ZoomImage_pOrt.bmp");

    if (area.cells == 0) return 100;
    if (area.cells < 3998 || std::ranges::all_of(field.cells.pixels(), isBackground)) return 12;
    return std::max(roundDiv(area.clarity, area.cells), 100);
}

uint8_t qualityFromClarity(int clarity) {
    const int aboveNoise = clarity > 100 ? std::max(clarity - 96, 100) : clarity;
    return static_cast<uint8_t>(std::clamp(3 * aboveNoise / 28, 1, 100));
}

uint8_t ortImageBy2Stage(ConstImage print, Image enhanced, OrientationField field, Image firstCells,
                         Image scratch1, Image scratch2) {
    dumpDebugBmp(enhanced, "orientationFieldWithQlt_m_pEnhImg.bmp");
    const int clarity = orientationFieldWithQlt(enhanced, field);
    dumpDebugBmp(field.pixels, "orientationFieldWithQlt_m_pOrtImg.bmp");
    firstCells.copyFrom(field.cells);

    enhanced.copyFrom(print);
    ortSmooth(enhanced, field.cells);
    binariseAtTwoScales(enhanced, scratch1, scratch2);

    orientationFieldWithoutQlt(enhanced, {field.cells, scratch1});
    ortMaskAppend(firstCells, field.cells, MaskTarget::kOrientation);
    ortMaskAppend(field.pixels, scratch1, MaskTarget::kMask);
    return qualityFromClarity(clarity);
}

}  // namespace tevKNL
