/*
 * Copies a feature record part by part: minutiae and singular points up to their counts, the
 * orientation map whole.
 */
#include "primary_engine/extraction/ftr_set.h"

namespace primary {

void copyFtrSet(FtrSet& destination, const FtrSet& source) {
    destination.ridgeRatio = source.ridgeRatio;
    destination.minuCount = source.minuCount;
    for (int i = 0; i < source.minuCount; ++i) destination.setMinutia(i, source.minutia(i));
    // addSingularPoint appends, so the count must restart at 0.
    destination.sgCount = 0;
    for (int i = 0; i < source.sgCount; ++i) {
        destination.addSingularPoint(source.sgX[i], source.sgY[i], source.sgDir[i], source.sgType[i]);
    }
    static_cast<FtrOrtMap&>(destination) = source;
}

}  // namespace primary
