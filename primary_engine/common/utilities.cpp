/*
 * Keeps one atomic flag for the process and crops images in place, without a second buffer.
 */
#include "primary_engine/common/utilities.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace primary {
namespace {

constinit std::atomic<uint32_t> flag = 0;

}  // namespace

bool setEngineFlag() {
    flag = 1;
    return true;
}

uint32_t engineFlag() { return flag; }

int cropCentre(common::MutableByteSpan image, int width, int height, int cropWidth, int cropHeight) {
    if (cropWidth < 0 || cropWidth > width || cropHeight < 0 || cropHeight > height) return -1;
    const size_t stride = width;
    if (stride * height > image.size()) return -1;

    const size_t corner = (height - cropHeight) / 2 * stride + (width - cropWidth) / 2;
    uint8_t* target = image.data();
    for (int row = 0; row < cropHeight && cropWidth > 0; ++row, target += cropWidth) {
        // The target offset, row * cropWidth, never passes the source offset, so going from the
        // top down no row is overwritten before it is moved. The two may overlap, hence memmove.
        std::memmove(target, &image[corner + row * stride], cropWidth);
    }
    std::fill(target, image.data() + stride * height, 0);
    return 0;
}

}  // namespace primary
