#include "host/sign_in_trial.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/biometric_unit.h"

namespace host {
namespace {

using Impressions = std::vector<const Print*>;

/// An enrolment that asks for more samples than this gets each impression several times, so that some are
/// left to sign in with.
constexpr size_t kImpressionsPerEnrolment = 4;

/// Gives `result` back if it is a success or the one `refusal` that may be expected.
HRESULT expect(const char* action, HRESULT result, HRESULT refusal = S_OK) {
    if (SUCCEEDED(result) || result == refusal) return result;
    std::ostringstream message;
    message << "the engine failed to " << action << ": 0x" << std::hex << static_cast<uint32_t>(result);
    throw std::runtime_error{message.str()};
}

bool accepts(BiometricUnit& unit, const Print& print, WINBIO_BIR_PURPOSE purpose, FingerReport& report) {
    const HRESULT result = unit.acceptSample(captureSample(print), purpose).result;
    if (SUCCEEDED(expect("accept a sample", result, WINBIO_E_BAD_CAPTURE))) return true;
    report.poorQuality.push_back(print.name);
    return false;
}

/// Feeds impressions to a new enrolment until it is complete. Returns those that are left to sign in with.
Impressions collectSamples(BiometricUnit& unit, const Impressions& impressions, FingerReport& report) {
    expect("clear its context", unit.clearContext());
    expect("begin an enrolment", unit.createEnrollment());
    const size_t repeats = (unit.sampleHint() + kImpressionsPerEnrolment - 1) / kImpressionsPerEnrolment;

    Impressions left;
    bool complete = false;
    for (const Print* print : impressions) {
        if (complete) left.push_back(print);
        for (size_t touch = 0; touch < repeats && !complete; ++touch) {
            if (!accepts(unit, *print, WINBIO_PURPOSE_ENROLL, report)) break;
            const HRESULT result =
                expect("enrol a sample", unit.updateEnrollment().result, WINBIO_E_BAD_CAPTURE);
            complete = result == S_OK;
            if (FAILED(result)) {
                left.push_back(print);
                break;
            }
        }
    }
    return left;
}

Enrolment finishEnrolment(BiometricUnit& unit, const std::string& finger) {
    Enrolment outcome = Enrolment::TooFewSamples;
    if (unit.enrollmentStatus().result == S_OK) {
        const Answer duplicate = unit.checkForDuplicate();
        expect("check for a duplicate", duplicate.result);
        outcome = duplicate.found ? Enrolment::Duplicate : Enrolment::Committed;
    }
    expect("end an enrolment", outcome == Enrolment::Committed ? unit.commitEnrollment(identityOf(finger))
                                                               : unit.discardEnrollment());
    return outcome;
}

void signIn(BiometricUnit& unit, const Print& print, FingerReport& report) {
    SignIns& signIns = report.signIns;
    const WINBIO_IDENTITY owner = identityOf(report.finger);
    expect("clear its context", unit.clearContext());

    const auto touched = std::chrono::steady_clock::now();
    if (!accepts(unit, print, WINBIO_PURPOSE_VERIFY | WINBIO_PURPOSE_IDENTIFY, report)) return;
    const Answer identification = unit.identify();
    signIns.time += std::chrono::steady_clock::now() - touched;
    ++signIns.timedTouches;

    expect("identify", identification.result, WINBIO_E_UNKNOWN_ID);
    if (report.enrolment == Enrolment::Committed) signIns.identified.add(identification.identity == owner);
    signIns.impersonated.add(identification.found && identification.identity != owner);

    for (const StoredFinger& claimed : unit.storage.records) {
        const Answer verification = unit.verify(claimed.identity, claimed.subFactor);
        expect("verify", verification.result, WINBIO_E_NO_MATCH);
        const bool own = claimed.identity == owner;
        (own ? signIns.verified : signIns.impersonated).add(verification.found);
        if (own && !verification.found) report.notMatched.push_back(print.name);
    }
}

}  // namespace

int TrialReport::enrolled() const {
    return static_cast<int>(std::ranges::count(fingers, Enrolment::Committed, &FingerReport::enrolment));
}

SignIns TrialReport::total() const {
    SignIns sum;
    for (const FingerReport& finger : fingers) {
        sum.verified += finger.signIns.verified;
        sum.identified += finger.signIns.identified;
        sum.impersonated += finger.signIns.impersonated;
        sum.timedTouches += finger.signIns.timedTouches;
        sum.time += finger.signIns.time;
    }
    return sum;
}

TrialReport runSignInTrial(const WINBIO_ENGINE_INTERFACE& engine, std::span<const Print> prints) {
    std::map<std::string, Impressions> byFinger;
    for (const Print& print : prints) byFinger[std::string{fingerOf(print.name)}].push_back(&print);

    BiometricUnit unit{engine, prints.front().width, prints.front().height};
    expect("attach", unit.attach());
    TrialReport trial{.samplesPerEnrolment = unit.sampleHint(), .fingers = {}};

    for (auto& [finger, impressions] : byFinger) {
        FingerReport& report = trial.fingers.emplace_back(FingerReport{.finger = finger});
        impressions = collectSamples(unit, impressions, report);
        report.enrolment = finishEnrolment(unit, finger);
    }
    for (FingerReport& report : trial.fingers) {
        for (const Print* print : byFinger[report.finger]) signIn(unit, *print, report);
    }
    return trial;
}

}  // namespace host
