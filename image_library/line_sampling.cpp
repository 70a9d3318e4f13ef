#include "image_library/img_proc.h"
#include "image_library/segments.h"

namespace imgStd {
namespace {

/// The offset of `steps` (-64..64) steps along a direction, which runs from down towards right here.
Point along(int direction, int steps) {
    if (steps == 0) return {};
    const Point offset = lineOffset(direction, absInt(steps) - 1);
    return steps > 0 ? Point{offset.y, offset.x} : Point{-offset.y, -offset.x};
}

/// The same, a quarter turn further on.
Point across(int direction, int steps) {
    const Point offset = along(direction, steps);
    return {offset.y, -offset.x};
}

uint8_t pixelAt(ConstImage image, Point at) { return image[at.y][at.x]; }

bool contains(ConstImage image, Point at) { return image.contains(at.y, at.x); }

void copyIfInside(ConstImage src, Point at, uint8_t& out) {
    if (contains(src, at)) out = pixelAt(src, at);
}

bool fitsLineTables(PatchSize size) {
    return size.halfRows <= kMaxLineSteps && size.halfCols <= kMaxLineSteps;
}

/// Sets the middle element of `out` to `sample(0)`, and the others by their signed distance from it.
template <typename Value, typename Sample>
void tabulateProfile(std::span<Value> out, Sample sample) {
    requireArgument(out.size() % 2 == 1 && out.size() / 2 <= kMaxLineSteps);
    int step = -static_cast<int>(out.size() / 2);
    for (Value& value : out) value = sample(step++);
}

}  // namespace

void CImgProc::LineProfile(ConstImage src, int row, int col, int direction, std::span<uint8_t> out) {
    tabulateProfile(out, [&](int step) { return pixelAt(src, Point{col, row} + across(direction, step)); });
}

void CImgProc::LineProfileT(ConstImage src, int row, int col, int direction, std::span<uint8_t> out) {
    tabulateProfile(out, [&](int step) { return pixelAt(src, Point{col, row} - along(direction, step)); });
}

void CImgProc::AveragedProfile(ConstImage src, int row, int col, int direction, int halfAlong,
                               std::span<int32_t> out) {
    requireArgument(halfAlong >= 0 && halfAlong <= kMaxLineSteps);
    tabulateProfile(out, [&](int step) {
        const Point middle = Point{col, row} + across(direction, step);
        int sum = 0;
        for (int i = -halfAlong; i <= halfAlong; ++i) sum += pixelAt(src, middle + along(direction, i));
        return sum / (2 * halfAlong + 1);
    });
}

int CImgProc::MultiPatch(std::span<const ConstImage> srcs, int row, int col, int direction, PatchSize size,
                         std::span<const Image> dsts, uint8_t fill) const {
    requireArgument(srcs.size() == dsts.size() && direction >= 0);
    const int orientation = direction % kOrientations;
    int code = kOk;
    for (size_t i = 0; i < srcs.size(); ++i) {
        requireImages(srcs[i]);
        const PatchSize fitted = preparePatch(dsts[i], size, fill);
        if (!srcs[i].contains(row, col) || !fitsLineTables(fitted)) {
            code = kBadArgument;
            continue;
        }
        forEachPosition(fitted.area(), [&](int y, int x) {
            const Point onAxis = Point{col, row} + across(orientation, y - fitted.halfRows);
            if (!contains(srcs[i], onAxis)) return;
            copyIfInside(srcs[i], onAxis - along(orientation, x - fitted.halfCols), dsts[i][y][x]);
        });
    }
    return code;
}

int CImgProc::FlowPatch(ConstImage src, ConstImage directions, int row, int col, PatchSize size, Image dst,
                        uint8_t fill) const {
    constexpr int kStepsPerBearing = 5;
    requireImages(src, directions);
    size = preparePatch(dst, size, fill);
    if (!src.contains(row, col) || directions[row][col] >= kDirections || !fitsLineTables(size))
        return kBadArgument;

    for (const int side : {1, -1}) {
        Point base{col, row};
        int orientation = pixelAt(directions, base) % kOrientations;
        for (int walked = 0, steps = 0; walked <= size.halfCols; ++walked, ++steps) {
            const Point at = base + along(orientation, side * steps);
            if (!contains(src, at)) break;
            for (int i = -size.halfRows; i <= size.halfRows; ++i) {
                copyIfInside(src, at + across(orientation, i),
                             dst[size.halfRows + i][size.halfCols + side * walked]);
            }
            if (steps >= kStepsPerBearing && pixelAt(directions, at) < kDirections) {
                base = at;
                orientation = pixelAt(directions, at) % kOrientations;
                steps = 0;
            }
        }
    }
    return kOk;
}

}  // namespace imgStd
