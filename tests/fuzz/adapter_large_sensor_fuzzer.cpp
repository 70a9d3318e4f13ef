/*
 * Runs the shared adapter calls, built with 200, through one object that serves seeds and runs.
 */
#include "tests/fuzz/adapter_calls.h"

namespace fuzz {
namespace {

const AdapterCalls& largeSensor() {
    static const AdapterCalls calls{200};
    return calls;
}

}  // namespace

std::vector<common::Bytes> seeds() { return largeSensor().seeds(); }

void run(common::ByteSpan input) { largeSensor().run(input); }

}  // namespace fuzz
