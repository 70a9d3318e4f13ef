#include "second_engine/extraction/stages/tracing.h"

namespace tevKNL {
namespace {

/// How many eighths of a turn (0..4) a heading is from the way back.
int turnFromBack(int heading, int arrival) {
    const int turn = (heading - arrival + 4) & 7;
    return std::min(turn, kHeadings - turn);
}

}  // namespace

int firstHeading(ConstImage skeleton, Point point) {
    int heading = 0;
    while (heading < kHeadings && labelAt(skeleton, point + kHeadingSteps[heading]) == kNoRidge) ++heading;
    return heading;
}

uint8_t traceBranch(ConstImage skeleton, Point start, int arrival, int maxLength, RidgePath& path) {
    path.append(start);
    uint8_t label = labelAt(skeleton, start);
    for (int length = 1; length < maxLength && label == kPlainRidge; ++length) {
        // The first step also shuns the pixels beside the way back: they start the minutia's other branches.
        const int minTurn = length == 1 ? 2 : 1;
        int best = 0;
        label = kNoRidge;
        for (int heading = 0; heading < kHeadings; ++heading) {
            const uint8_t neighbour = labelAt(skeleton, path.last() + kHeadingSteps[heading]);
            if (neighbour <= label || turnFromBack(heading, arrival) < minTurn) continue;
            label = neighbour;
            best = heading;
        }
        if (label != kNoRidge) path.append(path.last() + kHeadingSteps[best]);
        arrival = best;
    }
    return label;
}

int traceBranches(ConstImage skeleton, Point minutia, int wanted, int maxLength, Branches& branches) {
    int count = 0;
    for (int heading = 0; heading < kHeadings && count < wanted; ++heading) {
        const Point start = minutia + kHeadingSteps[heading];
        if (labelAt(skeleton, start) == kNoRidge) continue;
        RidgePath& branch = branches[count++];
        branch.append(minutia);
        traceBranch(skeleton, start, heading, maxLength, branch);
    }
    return count;
}

}  // namespace tevKNL
