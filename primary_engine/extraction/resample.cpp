#include "primary_engine/extraction/resample.h"

namespace primary {
namespace {

void resampleRow(const uint8_t* source, int sourceWidth, uint8_t* target, int targetWidth) {
    if (sourceWidth == targetWidth) {
        std::copy_n(source, targetWidth, target);
        return;
    }
    // x * sourceWidth / targetWidth, kept as a whole part and a remainder.
    const int wholeStep = sourceWidth / targetWidth;
    const int remainderStep = sourceWidth % targetWidth;
    int column = 0;
    int64_t remainder = 0;
    for (int x = 0; x < targetWidth; ++x) {
        target[x] = source[column];
        column += wholeStep;
        remainder += remainderStep;
        if (remainder >= targetWidth) {
            remainder -= targetWidth;
            ++column;
        }
    }
}

}  // namespace

void resampleFlatToFlat(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* target,
                        int targetWidth, int targetHeight) {
    if (sourceWidth < 1 || sourceHeight < 1 || targetWidth < 1) return;
    for (int64_t y = 0; y < targetHeight; ++y) {
        resampleRow(source + y * sourceHeight / targetHeight * sourceWidth, sourceWidth,
                    target + y * targetWidth, targetWidth);
    }
}

}  // namespace primary
