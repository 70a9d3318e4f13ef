#include "second_engine/extraction/stages/oriented_enhancement.h"

#include "image_library/image_pool.h"
#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/kernels.h"

namespace tevKNL {
namespace {

const EnhancingKernel& kernelFor(uint8_t orientation, uint8_t width) {
    const int direction = (orientationCode(orientation) + 1) / 3;
    const int widthClass = std::clamp((width - 17) / 32, 0, kWidthClasses - 1);
    return kEnhancingKernels[widthClass][direction < kEnhancingDirections ? direction : 0];
}

/// The kernel's response, in 256ths of a grey level.
int respondInside(ConstImage source, int y, int x, const EnhancingKernel& kernel) {
    const uint8_t* const centre = source[y] + x;
    int response = 256 * *centre;
    for (const KernelTap tap : kernel) {
        const int offset = tap.dy * source.cols() + tap.dx;
        response += tap.weight * (centre[offset] + centre[-offset]);
    }
    return response;
}

/// The same for a kernel that reaches out of the image, where its taps see no difference.
int respondAtBorder(ConstImage source, int y, int x, const EnhancingKernel& kernel) {
    const auto difference = [&](int dy, int dx) {
        return source.contains(y + dy, x + dx) ? source[y + dy][x + dx] - source[y][x] : 0;
    };
    int response = 0;
    for (const KernelTap tap : kernel) {
        response += tap.weight * (difference(tap.dy, tap.dx) + difference(-tap.dy, -tap.dx));
    }
    return response;
}

}  // namespace

void ortEnhance(Image image, ConstImage orientation, ConstImage widthMap) {
    imgStd::ImagePool pool{image.rows(), image.cols()};
    const imgStd::PooledImage copy = pool.Acquire();
    copy.copyFrom(image);
    const ConstImage source = copy;

    const imgStd::RoiRect inner = imgStd::RoiRect{0, 0, image.cols(), image.rows()}.inset(kEnhancingReach);
    for (int y = 0; y < image.rows(); ++y) {
        for (int x = 0; x < image.cols(); ++x) {
            if (widthMap[y][x] == 0) continue;
            const EnhancingKernel& kernel = kernelFor(orientation[y][x], widthMap[y][x]);
            const int response = inner.contains(y, x) ? respondInside(source, y, x, kernel)
                                                      : respondAtBorder(source, y, x, kernel);
            image[y][x] = static_cast<uint8_t>(std::clamp(127 + (response >> 8), 0, 255));
        }
    }
}

}  // namespace tevKNL
