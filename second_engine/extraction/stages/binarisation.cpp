#include "second_engine/extraction/stages/binarisation.h"

#include <array>

#include "image_library/image_pool.h"
#include "image_library/img_proc.h"

namespace tevKNL {
namespace {

constexpr std::array<int, 3> kRadii{3, 5, 7};

/// The index of the radius that suits a ridge width.
int windowFor(uint8_t width) { return (width >= 72) + (width >= 120); }

}  // namespace

void Binarization(Image image, ConstImage widthMap) {
    const imgStd::CImgProc imgProc{image.rows(), image.cols()};
    imgStd::IntImagePool pool{image.rows(), image.cols(), kRadii.size()};
    std::array<imgStd::PooledIntImage, kRadii.size()> sums;
    for (size_t window = 0; window < kRadii.size(); ++window) {
        sums[window] = pool.Acquire();
        imgProc.BoxSum(image, sums[window], kRadii[window]);
    }

    const auto isDark = [&](int y, int x) {
        const int window = windowFor(widthMap[y][x]);
        const int radius = kRadii[window];
        const int count = clippedWindow(y, radius, image.rows()) * clippedWindow(x, radius, image.cols());
        return count * image[y][x] < sums[window][y][x];
    };
    for (int y = 0; y < image.rows(); ++y) {
        for (int x = 0; x < image.cols(); ++x)
            image[y][x] = widthMap[y][x] != 0 && isDark(y, x) ? kBlack : kWhite;
    }
}

void deleteSmallHole(Image binary) {
    constexpr int kMinValleyPixels = 30;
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
    for (uint8_t& pixel : binary.pixels()) pixel = pixel == kBlack ? kBlack : kWhite;
}

}  // namespace tevKNL
