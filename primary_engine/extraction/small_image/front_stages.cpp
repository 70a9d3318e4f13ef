#include "primary_engine/extraction/small_image/front_stages.h"

#include "primary_engine/extraction/small_image/binary_image.h"
#include "primary_engine/extraction/small_image/grey_filters.h"
#include "primary_engine/extraction/small_image/line_smoothing.h"
#include "primary_engine/extraction/small_image/ridge_orientation.h"

namespace primary::small_image {
namespace {

RowImage withEvenContrast(const RowImage& image, const RowImage& field) {
    RowImage result = boxMean9(image);
    normaliseLocalContrast(result, image, field);
    return result;
}

}  // namespace

BinaryPrint binarisePrint(const RowImage& image, RowImage& field) {
    BinaryPrint print;
    const RowImage normalised = withEvenContrast(image, field);
    print.coherence = estimateOrientation(field, boxMean3(normalised));
    RowImage smooth = smoothAlongOrientation(normalised, field);
    print.enhanced = withEvenContrast(smooth, field);
    binariseByLocalMeans(field, smooth, print.enhanced);
    print.binary = majorityFilter3(smooth);
    return print;
}

}  // namespace primary::small_image
