#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "host/print.h"
#include "platform/winbio.h"

namespace host {

enum class Enrolment { Committed, TooFewSamples, Duplicate };

/// How many of some attempts succeeded.
struct Tally {
    int succeeded = 0;
    int attempts = 0;

    void add(bool success) { *this += {success ? 1 : 0, 1}; }
    void operator+=(Tally other) {
        succeeded += other.succeeded;
        attempts += other.attempts;
    }
    [[nodiscard]] int failed() const { return attempts - succeeded; }
};

/// What became of the touches that were not spent on an enrolment.
struct SignIns {
    Tally verified;      ///< As the finger's owner.
    Tally identified;    ///< As the finger's owner.
    Tally impersonated;  ///< Verified or identified as anyone else: the false accepts.
    int timedTouches = 0;
    std::chrono::duration<double, std::milli> time{};  ///< From each good sample to its identification.
};

struct FingerReport {
    std::string finger;
    Enrolment enrolment = Enrolment::TooFewSamples;
    SignIns signIns{};
    std::vector<std::string> poorQuality{};  ///< The prints that the engine refused to work with.
    std::vector<std::string> notMatched{};   ///< The prints that failed to verify: the false rejects.
};

struct TrialReport {
    size_t samplesPerEnrolment = 0;
    std::vector<FingerReport> fingers;

    [[nodiscard]] int enrolled() const;
    [[nodiscard]] SignIns total() const;
};

/// Drives the engine as the service would. Each finger is enrolled from its first accepted impressions,
/// checked for a duplicate and committed. Every other impression is then identified, and verified against
/// every enrolled finger, its own and the strangers'.
///
/// The sensor has the size of the first print. Throws std::runtime_error when a slot fails unexpectedly.
TrialReport runSignInTrial(const WINBIO_ENGINE_INTERFACE& engine, std::span<const Print> prints);

}  // namespace host
