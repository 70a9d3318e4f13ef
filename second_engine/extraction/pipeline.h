#pragma once

#include <utility>

#include "second_engine/common/ftr_record.h"
#include "second_engine/extraction/pipeline_dumps.h"
#include "second_engine/extraction/work_images.h"

namespace tevKNL {

/// One run of the stages over one image, in the pieces of which the four extractions are put together.
class Pipeline : private WorkImages {
public:
    Pipeline(WorkImages images, PipelineKind kind) : WorkImages{std::move(images)}, m_kind{kind} {}

    /// Moves the print one pixel to the right.
    void shiftRows();

    /// Finds the background, the orientation and the width of the ridges, and filters the grey print to bring
    /// them out. Returns its quality, 1..100.
    uint8_t enhanceGreyPrint();

    /// Replaces the print by one that the caller has enhanced.
    void supplyEnhanced(imgStd::ConstImage enhanced);

    /// In place of enhanceGreyPrint: measures the ridge width on the caller's images.
    void measureRidgeWidth(imgStd::ConstImage enhanced, imgStd::ConstImage orientation);

    void binarise();

    /// Measures and filters the binary print as it did the grey one, and binarises it again.
    void refineBinaryPrint();

    /// Fills the pores and thins the ridges to lines.
    void thin();

    /// Replaces the orientation image, of which only the background still matters, by the caller's.
    void supplyOrientation(imgStd::ConstImage orientation);

    void findMinutiae(FtrRecord& record);

private:
    void dump(After place) const { dumpImages(*this, m_kind, place); }

    PipelineKind m_kind;
};

/// Rates the print of `images` 1..100, from its first orientation field.
uint8_t ratePrint(const WorkImages& images);

}  // namespace tevKNL
