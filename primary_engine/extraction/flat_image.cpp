/*
 * Crops, binarises and finds a threshold for plain grey buffers; the functions share no state.
 */
#include "primary_engine/extraction/flat_image.h"

#include <algorithm>
#include <array>

namespace primary {

int cropImage(const uint8_t* source, uint8_t* target, int sourceStride, int x, int y, int width, int height) {
    for (int64_t row = 0; row < height; ++row) {
        std::copy_n(source + (y + row) * sourceStride + x, width, target + row * width);
    }
    return 1;
}

int binarizeFlat(uint8_t* image, int threshold, int width, int height) {
    // Without the clamp two negative sides would give a positive size: -2 x -3 is 6.
    const int64_t size = int64_t{std::max(width, 0)} * height;
    for (int64_t i = 0; i < size; ++i) image[i] = image[i] < threshold ? 0 : 255;
    return 0;
}

int otsuThreshold(const uint8_t* image, int width, int height) {
    std::array<int64_t, 256> histogram{};
    for (int64_t y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) ++histogram[image[y * width + x]];
    }

    struct Class {
        double count = 0;
        double sum = 0;

        void add(int level, int64_t pixels) {
            count += static_cast<double>(pixels);
            sum += static_cast<double>(level * pixels);
        }
    };
    Class dark;
    Class light;
    for (int level = 0; level < 256; ++level) light.add(level, histogram[level]);

    int threshold = 1;
    double greatest = 0;
    for (int level = 0; level < 256; ++level) {
        dark.add(level, histogram[level]);
        // A negative count takes the level out of the light class, so each split updates both
        // classes without summing the histogram again.
        light.add(level, -histogram[level]);
        if (dark.count == 0 || light.count == 0) continue;
        const double gap = dark.sum / dark.count - light.sum / light.count;
        const double separation = dark.count * light.count * gap * gap;
        // A tie keeps the lowest level: with half the pixels at 50 and half at 200, every split
        // from 50 to 199 separates equally and 50 is returned. Level 50 itself is then dark,
        // whereas binarizeFlat makes pixels equal to its threshold 255.
        if (separation <= greatest) continue;
        greatest = separation;
        threshold = level;
    }
    return threshold;
}

}  // namespace primary
