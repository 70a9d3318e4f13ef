/*
 * Trains a small model in memory and runs `svmPredictRows` on two rows of bytes, checking the
 * labels, the estimates and the calls that must leave them alone. The fixture's arrays start at
 * zero for each test, so an output that was not written still reads 0.
 */
#include "image_library/svm_predict.h"

#include <libsvm/svm.h>

#include "tests/image_library/test_images.h"

namespace imgStd {
namespace {

/// A model of two features in 0..1: label 7 where the first is above one half, and -3 where it is below.
class TinyModel {
public:
    explicit TinyModel(int type) {
        std::vector<svm_node*> rows;
        std::vector<double> labels;
        // Even samples get a first feature of 0.7 to 0.89, odd ones 0.105 to 0.295. The second
        // feature takes the same five values equally often in both groups, so it does not hint at
        // the label. Index -1 ends a row.
        for (int i = 0; i < std::ssize(m_samples); ++i) {
            const bool high = i % 2 == 0;
            m_samples[i] = {{{1, (high ? 0.7 : 0.1) + i / 200.0}, {2, i % 5 / 4.0}, {-1, 0}}};
            rows.push_back(m_samples[i].data());
            labels.push_back(high ? 7 : -3);
        }
        const svm_problem problem{static_cast<int>(rows.size()), labels.data(), rows.data()};
        svm_parameter parameters{};
        parameters.svm_type = type;
        parameters.kernel_type = LINEAR;
        parameters.cache_size = 1;
        parameters.eps = 0.001;
        parameters.C = 10;
        parameters.probability = 1;
        svm_set_print_string_function([](const char*) {});
        m_model = svm_train(&problem, &parameters);
    }
    // A copy would free the same model twice.
    TinyModel(const TinyModel&) = delete;
    TinyModel& operator=(const TinyModel&) = delete;
    ~TinyModel() { svm_free_and_destroy_model(&m_model); }

    [[nodiscard]] const svm_model* get() const { return m_model; }

private:
    std::array<std::array<svm_node, 3>, 40> m_samples{};  // The model points into them.
    svm_model* m_model;
};

class SvmPredictRows : public testing::Test {
protected:
    // Divided by 255 the first bytes are 0.78 and 0.24, on either side of one half; unscaled, both
    // would lie far above it.
    const Grey m_rows{{200, 10}, {60, 250}};
    std::array<int32_t, 2> m_labels{};
    std::array<std::array<double, 2>, 2> m_estimates{};
    const std::array<double*, 2> m_probabilities = {m_estimates[0].data(), m_estimates[1].data()};
};

TEST_F(SvmPredictRows, ClassifiesScaledBytesWithEstimatesOnRequest) {
    const TinyModel model{C_SVC};
    svmPredictRows(m_rows, m_labels.data(), nullptr, nullptr, false);
    svmPredictRows(m_rows, m_labels.data(), model.get(), nullptr, true);
    EXPECT_EQ(m_labels, (std::array{0, 0}));

    svmPredictRows(m_rows, m_labels.data(), model.get(), m_probabilities.data(), false);
    EXPECT_EQ(m_labels, (std::array{7, -3}));
    EXPECT_EQ(m_estimates[0][0], 0);

    m_labels = {};
    svmPredictRows(m_rows, m_labels.data(), model.get(), m_probabilities.data(), true);
    EXPECT_EQ(m_labels, (std::array{7, -3}));
    // libsvm orders classes by their first appearance in training. Sample 0 has label 7, so column
    // 0 belongs to 7 and column 1 to -3.
    EXPECT_GT(m_estimates[0][0], 0.8);
    EXPECT_GT(m_estimates[1][1], 0.8);
}

TEST_F(SvmPredictRows, GivesARegressionNoEstimates) {
    // The temporary model lives until the end of the full expression, so its pointer outlasts the
    // call.
    svmPredictRows(m_rows, m_labels.data(), TinyModel{EPSILON_SVR}.get(), m_probabilities.data(), true);
    EXPECT_THAT(m_labels, testing::ElementsAre(testing::Ge(5), testing::Le(-1)));
    EXPECT_EQ(m_estimates[0][0], 0);
}

}  // namespace
}  // namespace imgStd
