#pragma once

#include "image_library/fixed_math.h"
#include "image_library/tables.h"

/// Ends of digital line segments. `direction` is 0..239 and `index` 0..63, which stands for `index` + 1
/// steps; neither is checked.
namespace imgStd {

struct Segment {
    Point from;
    Point to;
};

inline Point lineOffset(int direction, int index) {
    return {lineDxTable[direction][index], lineDyTable[direction][index]};
}

inline Point dirSegmentFwd(Point start, int direction, int index) {
    return start + lineOffset(direction, index);
}

inline Point dirSegmentBack(Point start, int direction, int index) {
    return start - lineOffset(direction, index);
}

/// The segment through `centre` that runs along the direction.
inline Segment dirSegment(Point centre, int direction, int index) {
    return {dirSegmentBack(centre, direction, index), dirSegmentFwd(centre, direction, index)};
}

/// The segment through `centre` that runs across the direction, starting a quarter turn further on.
inline Segment dirSegmentPerp(Point centre, int direction, int index) {
    const Point along = lineOffset(direction, index);
    const Point across{-along.y, along.x};
    return {centre + across, centre - across};
}

}  // namespace imgStd
