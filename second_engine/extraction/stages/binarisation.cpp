/*
 * Turns a grey print into black ridges on white by comparing pixels with their local mean, and
 * fills small white holes in the result. The ridge width at a pixel picks one of three window
 * sizes, and the passes for these combine their results in the same output image.
 */
#include "second_engine/extraction/stages/binarisation.h"

#include <vector>

#include "image_library/image_pool.h"
#include "image_library/img_proc.h"
#include "image_library/window_sums.h"

namespace tevKNL {
namespace {

/// The window over which ridges of some widths are compared with their surroundings.
struct Scale {
    // The width ranges are inclusive and meet without gap or overlap, so a pixel is judged at one
    // scale at most. Width 0 belongs to none and stays white.
    uint8_t minWidth;
    uint8_t maxWidth;
    int radius;
};

constexpr Scale kScales[] = {{1, 71, 3}, {72, 119, 5}, {120, 255, 7}};

void blackenDarkPixels(ConstImage grey, ConstImage widthMap, Scale scale, Image binary) {
    const int cols = grey.cols();
    const auto greyRow = [grey](int y) { return grey[y]; };
    imgStd::WindowSums<int32_t, decltype(greyRow)> windows{grey.rows(), cols, scale.radius, scale.radius,
                                                           greyRow};
    std::vector<uint8_t> windowCols(cols);
    for (int x = 0; x < cols; ++x)
        windowCols[x] = static_cast<uint8_t>(imgStd::clippedSide(x, scale.radius, cols));

    for (int y = 0; y < grey.rows(); ++y) {
        // Each call moves the window down one row, so it must be made once per y, in order.
        const auto sums = windows.nextRow();
        const int windowRows = imgStd::clippedSide(y, scale.radius, grey.rows());
        const uint8_t* const across = windowCols.data();
        for (int x = 0; x < cols; ++x) {
            // Sums of up to 15 x 15 pixels fit 16 bits, which doubles what one vector holds.
            const bool isDark =
                static_cast<uint16_t>(windowRows * across[x] * grey[y][x]) < static_cast<uint16_t>(sums[x]);
            const bool atScale = widthMap[y][x] >= scale.minWidth && widthMap[y][x] <= scale.maxWidth;
            // ANDing keeps what another scale has blackened. The strict comparison above leaves an
            // evenly grey area white.
            binary[y][x] &= isDark && atScale ? kBlack : kWhite;
        }
    }
}

}  // namespace

void Binarization(Image image, ConstImage widthMap) {
    imgStd::ImagePool pool{image.rows(), image.cols()};
    const imgStd::PooledImage grey = pool.Acquire();
    grey.copyFrom(image);
    // The passes can only turn white into black, so they must start from white, after the grey
    // levels have been copied.
    image.fill(kWhite);
    for (const Scale scale : kScales) blackenDarkPixels(grey, widthMap, scale, image);
}

void deleteSmallHole(Image binary) {
    constexpr int kMinValleyPixels = 30;
    // Marks a region as counted, so that its remaining pixels do not start another count. It must
    // differ from both kBlack and kWhite.
    constexpr uint8_t kMeasured = 2;
    const imgStd::CImgProc imgProc{binary.rows(), binary.cols()};
    for (int y = 0; y < binary.rows(); ++y) {
        for (int x = 0; x < binary.cols(); ++x) {
            if (binary[y][x] != kWhite) continue;
            int pixels = 0;
            imgProc.FloodFillCount(binary, y, x, kWhite, kMeasured, &pixels);
            if (pixels < kMinValleyPixels) imgProc.FloodFillCount(binary, y, x, kMeasured, kBlack);
        }
    }
    // Regions that were large enough still hold kMeasured and become white again here.
    for (uint8_t& pixel : binary.pixels()) pixel = pixel == kBlack ? kBlack : kWhite;
}

}  // namespace tevKNL
