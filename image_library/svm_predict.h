#pragma once

#include <cstdint>

#include "image_library/image_view.h"

struct svm_model;

namespace imgStd {

/// Classifies each row of bytes, scaled to 0..1, with a libsvm model, and writes one label a row.
///
/// `withProbabilities` makes a classification model also fill `probabilities[row]` with one estimate a
/// class; other models leave those alone. Does nothing when something that it needs is null. Absent from a
/// Windows build that found no libsvm.
void svmPredictRows(ConstImage rows, int32_t* labels, const svm_model* model, double* const* probabilities,
                    bool withProbabilities);

}  // namespace imgStd
