/*
 * Runs the shared adapter calls, built with 144, through one object that serves seeds and runs.
 */
#include "tests/fuzz/adapter_calls.h"

namespace fuzz {
namespace {

const AdapterCalls& smallSensor() {
    static const AdapterCalls calls{144};
    return calls;
}

}  // namespace

std::vector<common::Bytes> seeds() { return smallSensor().seeds(); }

void run(common::ByteSpan input) { smallSensor().run(input); }

}  // namespace fuzz
