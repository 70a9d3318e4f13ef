// Loads the engine adapter, enrols some fingers and signs them in.

#include <algorithm>
#include <cstdio>
#include <exception>

#include "host/engine_library.h"
#include "host/sign_in_trial.h"
#include "host/synthetic_finger.h"

namespace host {
namespace {

/// Five people who sign in, one of whom once barely touches the sensor, and a sixth who walks away from the
/// enrolment.
std::vector<Print> demoPrints() {
    std::vector<Print> prints = syntheticPrints(5, 6);
    Print& grazed = prints[10];
    std::fill(grazed.pixels.begin() + grazed.width * grazed.height / 8, grazed.pixels.end(), 245);
    prints.push_back(syntheticPrint(6, 1));
    return prints;
}

const char* describe(Enrolment enrolment) {
    switch (enrolment) {
        case Enrolment::Committed: return "enrolled";
        case Enrolment::TooFewSamples: return "too few samples";
        case Enrolment::Duplicate: return "duplicate";
    }
    return "";
}

std::string describe(Tally tally) {
    if (tally.attempts == 0) return "-";
    return std::to_string(tally.succeeded) + " of " + std::to_string(tally.attempts);
}

std::string describeRefusals(const FingerReport& report) {
    std::string text;
    const auto list = [&text](const char* reason, const std::vector<std::string>& prints) {
        if (prints.empty()) return;
        text.append(text.empty() ? "  " : "; ").append(reason).append(":");
        for (const std::string& name : prints) text.append(" ").append(name);
    };
    list("poor quality", report.poorQuality);
    list("no match", report.notMatched);
    return text;
}

std::string describeTime(const SignIns& signIns) {
    if (signIns.timedTouches == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", signIns.time.count() / signIns.timedTouches);
    return text;
}

void printReport(const TrialReport& trial) {
    constexpr const char* kRow = "%-7s %-16s %9s %11s %11s %8s%s\n";
    std::printf(kRow, "finger", "enrolment", "verified", "identified", "as another", "time", "  refused");
    for (const FingerReport& report : trial.fingers) {
        const SignIns& signIns = report.signIns;
        std::printf(kRow, report.finger.c_str(), describe(report.enrolment),
                    describe(signIns.verified).c_str(), describe(signIns.identified).c_str(),
                    describe(signIns.impersonated).c_str(), describeTime(signIns).c_str(),
                    describeRefusals(report).c_str());
    }

    const SignIns total = trial.total();
    std::printf("\nFingers enrolled:  %d of %zu, from %zu samples each\n", trial.enrolled(),
                trial.fingers.size(), trial.samplesPerEnrolment);
    std::printf("False rejects:     %d of %d\n", total.verified.failed(), total.verified.attempts);
    std::printf("False accepts:     %d of %d\n", total.impersonated.succeeded, total.impersonated.attempts);
    std::printf("Touch to identity: %s\n", describeTime(total).c_str());
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("usage: demo [DIR]   DIR holds FINGER_IMPRESSION.pgm files and a file dpi\n", stderr);
        return 2;
    }
    try {
        const std::vector<host::Print> prints = argc == 2 ? host::readPrints(argv[1]) : host::demoPrints();
        const host::EngineLibrary library;
        const host::TrialReport trial = host::runSignInTrial(library.slots(), prints);
        std::printf("%zu %sprints of %d x %d pixels at %d dpi\n\n", prints.size(),
                    argc == 2 ? "" : "synthetic ", prints[0].width, prints[0].height, prints[0].dpi);
        host::printReport(trial);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo: %s\n", error.what());
        return 1;
    }
}
