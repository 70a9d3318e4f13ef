#pragma once

#include "primary_engine/matching/pair_table/alignment.h"
#include "primary_engine/matching/pair_table/candidate_groups.h"
#include "primary_engine/matching/pair_table/match_area.h"

namespace primary {

/// All the memory of the pair-table matcher. Its lists grow on demand and never shrink, so that later
/// comparisons allocate nothing.
struct MatchWorkspace {
    MatchArea first;    ///< The first template, or the loaded gallery template.
    MatchArea second;   ///< The second template.
    MatchArea aligned;  ///< A copy of one of them, which a pass turns and shifts onto the other.

    PairScratch pairScratch;
    std::vector<Candidate> candidates;
    AcceptedRotations acceptedRotations{};
    TranslationVotes translationVotes;
    CandidateGroups groups;
};

/// A new workspace, or null when memory is short.
MatchWorkspace* allocMatchWorkspace();
void freeMatchWorkspace(MatchWorkspace* workspace);

/// Gives `params` a workspace if it has none. Returns false when memory is short.
[[nodiscard]] bool provideWorkspace(MatchParams& params);

}  // namespace primary
