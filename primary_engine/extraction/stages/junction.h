#pragma once

#include <array>

#include "primary_engine/extraction/stages/skeleton.h"

/// The branches that leave a junction of the skeleton.
namespace primary {

enum class BranchEvent {
    Ending,
    Long,      ///< Nothing happened within Trail::kCapacity pixels.
    Junction,  ///< It reaches another junction, or an earlier branch of its own.
    Tangle,    ///< It reaches a place where four or more ridges meet.
    Edge,      ///< It comes within two pixels of the edge of the image.
};

struct BranchTrace {
    Trail trail;  ///< From the junction itself to the pixel of the event.
    BranchEvent event = BranchEvent::Long;
    int dir = 0;  ///< From the first pixel to the last.
};

struct JunctionRecord {
    static constexpr int kBranches = 3;

    Point centre;
    std::array<BranchTrace, kBranches> branches;
    int branchCount = 0;  ///< The branches beyond it have no pixels.

    /// The angle between two branches, 0..120.
    [[nodiscard]] int angleBetween(int a, int b) const { return dirDiff(branches[a].dir, branches[b].dir); }
};

/// Traces up to three branches from `centre`. Their pixels stay in the skeleton only if `keep` is set.
JunctionRecord traceJunction(RowImage& skeleton, Point centre, bool keep);

enum class JunctionShape { Other = -1, T = 1, Y = 2 };

JunctionShape classifyJunction(const JunctionRecord& junction);

}  // namespace primary
