/*
 * Connects libFuzzer's entry points to the `seeds()` and `run()` that each target defines.
 * Start-up can write the seeds out as numbered files; after that each input goes straight to
 * `run()`, and a broken promise aborts, which libFuzzer reports as a crash.
 */
#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/files.h"

void fuzz::require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

/// Writes the target's seeds into the corpus folder that QVX_FUZZ_SEEDS names.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    if (const char* corpus = std::getenv("QVX_FUZZ_SEEDS")) {
        int number = 0;
        for (const common::Bytes& seed : fuzz::seeds()) {
            host::writeFile(std::filesystem::path{corpus} / ("seed-" + std::to_string(number++)), seed);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run({data, size});
    return 0;
}
