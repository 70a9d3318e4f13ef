#include "host/engine_library.h"
#include "host/sign_in_trial.h"
#include "tests/support/shared_data.h"

namespace host {
namespace {

struct PrintSet {
    const char* name;
    size_t samplesPerEnrolment;
    int falseRejectsAllowed;
};

void PrintTo(const PrintSet& set, std::ostream* out) { *out << set.name; }

class RealPrints : public support::SharedDataTest, public testing::WithParamInterface<PrintSet> {};

TEST_P(RealPrints, SignInThroughTheLoadedLibrary) {
    const PrintSet& set = GetParam();
    const EngineLibrary library;
    const TrialReport trial = runSignInTrial(library.slots(), support::realPrints(set.name));
    const SignIns total = trial.total();
    EXPECT_EQ(trial.samplesPerEnrolment, set.samplesPerEnrolment);
    EXPECT_GE(trial.enrolled(), 9);
    // Two sign-ins a finger at least, so that the bounds below say something.
    EXPECT_GE(total.verified.attempts, 20);
    EXPECT_LE(total.verified.failed(), set.falseRejectsAllowed);
    EXPECT_LE(total.identified.failed(), set.falseRejectsAllowed);
    EXPECT_EQ(total.impersonated.succeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(EachSet, RealPrints,
                         testing::Values(PrintSet{"fvc2002-db1", 3, 1}, PrintSet{"fvc2002-db2", 3, 1},
                                         PrintSet{"fvc2002-db3", 3, 1}, PrintSet{"fvc2002-db1-192x256", 3, 3},
                                         PrintSet{"fvc2002-db1-160x160", 8, 6}));

}  // namespace
}  // namespace host
