#pragma once

#include <array>
#include <span>

#include "second_engine/matching/matcher/comparison.h"

/// The steps by which CFtrMatch::Merge makes one record of several samples.
namespace tevKNL::matcher {

/// One sample, growing by what the others add.
struct MergedRecord {
    explicit MergedRecord(const FtrRecord& sample);

    FtrRecord record;
    std::array<int, kMaxMinutiae> qualitySums{};  ///< of each minutia, over the samples that show it
};

/// Takes in side B of a comparison in which `merged` was side A: its paired minutiae confirm their partners,
/// and the others are added where they fall inside the image. Without final pairs nothing is known about
/// where it lies, and it adds nothing.
void mergeAddMinu(MergedRecord& merged, const Comparison& comparison);

/// Negative when `first` is the better minutia, positive when `second` is.
int cmpMinuQuality(const FtrMinu& first, const FtrMinu& second);

/// Gives each minutia its mean quality over all samples, and keeps at most `maxMinutiae` good ones, best
/// first.
void keepBestMinutiae(MergedRecord& merged, int sampleCount, size_t maxMinutiae);

/// Finds the minutiae of `sample` (b) again among the `merged` ones (a).
PairList buildNbrTable(std::span<const FtrMinu> sample, std::span<const FtrMinu> merged);

/// Writes the features of `merged` in the frame of `sample`, with that one's cells and as much of its
/// neighbour lists as still applies. `out` is neither of the two.
void mergeRebase(const FtrRecord& merged, const FtrRecord& sample, FtrRecord& out);

}  // namespace tevKNL::matcher
