#pragma once

#include <ctime>
#include <vector>

#include "common/bytes.h"

namespace fuzz {

/// Defined by each target: valid inputs to start from, made from synthetic fingers.
std::vector<common::Bytes> seeds();

/// Defined by each target: runs one input.
void run(common::ByteSpan input);

/// Ends the run as a finding when `promise`, made by the code under test, does not hold.
void require(bool holds, const char* promise);

/// What a second of CPU time in an optimised build takes here. The sanitizers and the coverage counters make
/// the engines some 25 times slower: the second engine's costliest comparison, of a record that holds 200
/// minutiae at one place with itself, takes 0.2 s optimised and 4.6 s here.
constexpr std::clock_t kOptimisedSecond = 30 * CLOCKS_PER_SEC;

/// Runs `comparison` and ends the run as a finding when it takes more than a second, as above.
template <class Comparison>
void requireQuick(Comparison comparison) {
    const std::clock_t start = std::clock();
    comparison();
    require(std::clock() - start < kOptimisedSecond, "a comparison takes less than a second");
}

}  // namespace fuzz
