/*
 * Turns a grey image and its finger area into a binary ridge image. Contrast is evened twice: on
 * the input, to feed the orientation estimate and the smoothing along ridges, and again on the
 * smoothed result before it is made binary.
 */
#include "primary_engine/extraction/small_image/front_stages.h"

#include "primary_engine/extraction/small_image/binary_image.h"
#include "primary_engine/extraction/small_image/grey_filters.h"
#include "primary_engine/extraction/small_image/line_smoothing.h"
#include "primary_engine/extraction/small_image/ridge_orientation.h"

namespace primary::small_image {
namespace {

RowImage withEvenContrast(const RowImage& image, const RowImage& field) {
    RowImage result = image;
    boxMean9(result);
    normaliseLocalContrast(result, image, field);
    return result;
}

}  // namespace

BinaryPrint binarisePrint(const RowImage& image, RowImage& field) {
    BinaryPrint print;
    const RowImage normalised = withEvenContrast(image, field);
    RowImage softened = normalised;
    boxMean3(softened);
    // This has to come before the smoothing, which reads the orientations that it writes into
    // `field`. Only the estimate sees the softened copy.
    print.coherence = estimateOrientation(field, softened);

    // The background is never made binary: it keeps these grey values until the majority vote.
    print.binary = smoothAlongOrientation(normalised, field);
    print.enhanced = withEvenContrast(print.binary, field);
    binariseByLocalMeans(field, print.binary, print.enhanced);
    majorityFilter3(print.binary);
    return print;
}

}  // namespace primary::small_image
