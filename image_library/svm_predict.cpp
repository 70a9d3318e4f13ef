/*
 * Turns each row of bytes into a libsvm feature list and stores the prediction cut to a whole
 * number, so 2.7 becomes 2.
 */
#include "image_library/svm_predict.h"

#include <vector>

#include <libsvm/svm.h>

namespace imgStd {

void svmPredictRows(ConstImage rows, int32_t* labels, const svm_model* model, double* const* probabilities,
                    bool withProbabilities) {
    if (!rows || !labels || !model || (withProbabilities && !probabilities)) return;
    const int type = svm_get_svm_type(model);
    const bool estimates = withProbabilities && (type == C_SVC || type == NU_SVC);

    // libsvm reads features up to index -1. This mark survives in the last entry, since each row
    // overwrites only the first `cols()` entries, with indexes from 1.
    constexpr svm_node kEndOfFeatures{-1, 0};
    std::vector<svm_node> features(rows.cols() + 1, kEndOfFeatures);
    for (int row = 0; row < rows.rows(); ++row) {
        for (int col = 0; col < rows.cols(); ++col) features[col] = {col + 1, rows[row][col] * (1.0 / 255)};
        const double label = estimates ? svm_predict_probability(model, features.data(), probabilities[row])
                                       : svm_predict(model, features.data());
        labels[row] = static_cast<int32_t>(label);
    }
}

}  // namespace imgStd
