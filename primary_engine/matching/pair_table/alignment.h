#pragma once

#include <array>

#include "primary_engine/matching/pair_table/pair_similarity.h"

/// Lays the gallery on the probe: the candidates vote for a rotation, and then for a shift.
namespace primary {

/// The point `p` turned by `rotation` (0..239) about `centre`, to the nearest pixel.
Point rotatedAbout(Point p, Point centre, int rotation);

using RotationVotes = std::array<int32_t, kFullTurn>;
using AcceptedRotations = std::array<bool, kFullTurn>;

/// The rotations from -`window` to below `window`.
AcceptedRotations acceptedRotations(int window);

/// Each candidate votes for the turns that bring the directions of its two minutiae together.
RotationVotes voteForRotation(const MatchArea& probe, const MatchArea& gallery,
                              std::span<const Candidate> candidates);

/// Finds the centre of the strongest accepted peak, turns the gallery's minutiae and pairs by it, and
/// returns it.
int estimateRotation(const RotationVotes& votes, const AcceptedRotations& accepted, MatchArea& gallery);

/// The votes for a shift along one axis.
class ShiftVotes {
public:
    static constexpr int kReach = 1024;  ///< Shifts lie strictly within this.

    void clear();
    void add(int shift, int weight);

    /// The centre of the strongest peak; 0 without votes.
    [[nodiscard]] int peak() const;

private:
    static constexpr int kBins = 2 * kReach;

    std::array<int32_t, kBins> m_bins{};
    int m_first = kBins;  ///< The bins outside m_first..m_last are empty.
    int m_last = -1;
};

struct TranslationVotes {
    ShiftVotes x;
    ShiftVotes y;
};

/// Lets a candidate vote for the mean shift of its two minutiae, if their shifts differ by less than
/// `tolerance` on both axes.
void translationVote(const MatchArea& probe, const MatchArea& gallery, const Candidate& candidate,
                     int tolerance, TranslationVotes& votes);

/// Shifts the gallery's minutiae by the winning shift and returns it.
Point estimateTranslation(const TranslationVotes& votes, FtrMinutiae& gallery);

/// Whether both minutiae of a candidate lie less than `tolerance` from their partners on both axes.
bool pairCompatible(const MatchArea& probe, const MatchArea& gallery, const Candidate& candidate,
                    int tolerance);

}  // namespace primary
