#pragma once

#include <array>
#include <cstdint>

#include "primary_engine/matching/packed/pair_vote.h"
#include "primary_engine/matching/packed/pass_side.h"

/// From the votes to the one rigid transform that lays the first print on the second.
namespace primary::packed {

/// The candidates that agree with the transform as far as it is known, in the order of the vote.
using CandidateList = common::BoundedList<VoteCandidate, 500>;

/// The weight behind each shift of -400..399 pixels.
struct ShiftHistograms {
    static constexpr int kZeroBin = 400;
    using Axis = std::array<int, 2 * kZeroBin>;

    Axis x{};
    Axis y{};
};

/// The rotation at the peak of the votes; 230 when there is hardly a peak. Turns the minutiae, the singular
/// points and the pairs of `first` by it about `centre`.
int estimateRotation(Point centre, const RotationHistogram& votes, PassSide& first);

/// Adds a candidate's weight to the shift that it asks for, if both its ends ask for about the same.
void translationVote(const VoteCandidate& candidate, const PassSide& first, const PassSide& second,
                     ShiftHistograms& shifts);

/// The candidates whose lines are parallel now that `first` has been turned.
CandidateList rotationConsistent(const PairVote& vote, const PassSide& first, const PassSide& second);

/// The sum of the best weight that each second record has in `candidates`.
int sumOfBestWeights(const CandidateList& candidates);

/// The shift at the peak of the votes. Moves the minutiae and the singular points of `first` by it.
Point estimateTranslation(const ShiftHistograms& shifts, TaggedFtrSet& first);

}  // namespace primary::packed
