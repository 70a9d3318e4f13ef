#include "second_engine/extraction/stages/oriented_enhancement.h"

#include "image_library/image_pool.h"
#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/cell_grid.h"
#include "second_engine/extraction/stages/kernels.h"

namespace tevKNL {
namespace {

const EnhancingKernel& kernelFor(uint8_t orientation, uint8_t width) {
    const int direction = (orientationCode(orientation) + 1) / 3;
    const int widthClass = std::clamp((width - 17) / 32, 0, kWidthClasses - 1);
    return kEnhancingKernels[widthClass][direction < kEnhancingDirections ? direction : 0];
}

/// `response` is in 256ths of a grey level.
uint8_t greyLevel(int response) { return static_cast<uint8_t>(std::clamp(127 + (response >> 8), 0, 255)); }

/// Filters the cell whose top left pixel is `corner`, and whose taps all lie inside the image.
void filterInside(ConstImage source, Point corner, const EnhancingKernel& kernel, Image image) {
    for (int y = corner.y; y < corner.y + kCellPixels; ++y) {
        const uint8_t* const pixels = source[y] + corner.x;
        std::array<int, kCellPixels> responses;
        for (int x = 0; x < kCellPixels; ++x) responses[x] = 256 * pixels[x];
        for (const KernelTap tap : kernel) {
            const ptrdiff_t offset = tap.dy * ptrdiff_t{source.cols()} + tap.dx;
            for (int x = 0; x < kCellPixels; ++x)
                responses[x] += tap.weight * (pixels[x + offset] + pixels[x - offset]);
        }
        std::ranges::transform(responses, image[y] + corner.x, greyLevel);
    }
}

/// Gives the same for any cell, as a tap outside the image sees no difference.
void filterAtBorder(ConstImage source, Point corner, const EnhancingKernel& kernel, Image image) {
    for (int y = corner.y; y < corner.y + kCellPixels; ++y) {
        for (int x = corner.x; x < corner.x + kCellPixels; ++x) {
            const auto difference = [&](int dy, int dx) {
                return source.contains(y + dy, x + dx) ? source[y + dy][x + dx] - source[y][x] : 0;
            };
            int response = 0;
            for (const KernelTap tap : kernel) {
                response += tap.weight * (difference(tap.dy, tap.dx) + difference(-tap.dy, -tap.dx));
            }
            image[y][x] = greyLevel(response);
        }
    }
}

}  // namespace

void ortEnhance(Image image, ConstImage orientation, ConstImage widthMap) {
    imgStd::ImagePool pool{image.rows(), image.cols()};
    const imgStd::PooledImage source = pool.Acquire();
    source.copyFrom(image);

    const imgStd::RoiRect inner =
        imgStd::RoiRect{0, 0, image.cols(), image.rows()}.inset(kEnhancingReach + 1);
    for (int i = 0; i < cellsAlong(image.rows()); ++i) {
        for (int j = 0; j < cellsAlong(image.cols()); ++j) {
            const Point corner{cellStart(j), cellStart(i)};
            const uint8_t width = widthMap[corner.y][corner.x];
            if (width == 0) continue;
            const EnhancingKernel& kernel = kernelFor(orientation[corner.y][corner.x], width);
            if (inner.contains(cellCentre(i), cellCentre(j))) {
                filterInside(source, corner, kernel, image);
            } else {
                filterAtBorder(source, corner, kernel, image);
            }
        }
    }
}

}  // namespace tevKNL
