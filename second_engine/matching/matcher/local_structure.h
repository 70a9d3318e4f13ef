#pragma once

#include "second_engine/matching/matcher/match_side.h"

namespace tevKNL::matcher {

/// Fills the ridge counts of either side from its record's neighbour lists, where its level has them.
void buildRidgeCnt(MatchSide& side);

/// Describes each minutia by up to 16 neighbours nearer than `radius` (at most kMaxNeighbourRadius). Where
/// there are more, it spreads its choice around the minutia. Needs the ridge counts.
void buildLocal(MatchSide& side, int radius);

/// As `buildLocal`, but it chooses the nearest neighbours.
void buildLocalNearest(MatchSide& side, int radius);

/// Builds the ridge counts and the local structures anew, with a radius of 120.
void rebuildLocal(MatchSide& side);

}  // namespace tevKNL::matcher
