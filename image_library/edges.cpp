#include <algorithm>

#include "image_library/fixed_math.h"
#include "image_library/img_proc.h"

namespace imgStd {
namespace {

/// The first step of a digital line, as a distance in memory. Directions run from down towards right here.
ptrdiff_t stepAlong(int direction, int cols) {
    return lineDxTable[direction][0] * cols + lineDyTable[direction][0];
}

/// The rise in grey across a ridge, between two lines of three pixels that run along it.
int slopeAcross(const uint8_t* pixel, int orientation, int cols) {
    const ptrdiff_t along = stepAlong(orientation, cols);
    const ptrdiff_t across = stepAlong(orientation + kQuarterTurn, cols);
    const auto lineSum = [along](const uint8_t* centre) {
        return centre[-along] + centre[0] + centre[along];
    };
    const int stepInTenths = 10 * lineLenTable[orientation][0] + lineLenTenthsTable[orientation][0];
    return (lineSum(pixel + across) - lineSum(pixel - across)) * 14 / stepInTenths;
}

/// The rise in grey over two steps of `across`, weighted 1, 2, 1 over three lines `along` apart.
int sobel(const uint8_t* pixel, ptrdiff_t across, ptrdiff_t along) {
    const auto rise = [across](const uint8_t* centre) { return centre[across] - centre[-across]; };
    return rise(pixel - along) + 2 * rise(pixel) + rise(pixel + along);
}

/// A null mask admits every pixel.
void writeGradients(ConstImage src, ConstImage mask, RoiRect region, int noise, Image magnitude,
                    Image direction) {
    magnitude.fill(0);
    direction.fill(kNoDirection);
    forEachPosition(region.inset(1), [&](int y, int x) {
        if (mask && mask[y][x] == 0) return;
        const int rightwards = sobel(&src[y][x], 1, src.cols());
        const int downwards = sobel(&src[y][x], src.cols(), 1);
        const auto length = static_cast<int>(lutSqrt((rightwards * rightwards + downwards * downwards) >> 4));
        if (length <= noise) return;
        magnitude[y][x] = static_cast<uint8_t>(std::min(length, 255) - noise);
        direction[y][x] = lutAtan2(rightwards, downwards);
    });
}

/// How the codes of an image pick the neighbour that lies ahead.
struct Compass {
    int codes;
    int rowSign;
};

constexpr Compass kByDirection{kDirections, 1};
constexpr Compass kByOrientation{kOrientations, -1};

/// Copies the magnitudes that exceed the neighbour ahead and reach the one behind, and counts them. A
/// neighbour counts only if it `competes`.
template <typename Competes>
int keepCrests(ConstImage magnitude, ConstImage codes, Compass compass, RoiRect area, int threshold,
               Image out, Competes competes) {
    constexpr int kSector = kDirections / 8;
    out.fill(0);
    int kept = 0;
    forEachPosition(area, [&](int y, int x) {
        const uint8_t height = magnitude[y][x];
        if (height < threshold || codes[y][x] >= compass.codes) return;
        const int sector = (codes[y][x] + kSector / 2) % compass.codes / kSector;
        const Point here{x, y};
        const Point step{nbr8Dx[sector], compass.rowSign * nbr8Dy[sector]};
        const Point ahead = here + step;
        const Point behind = here - step;
        if (height <= magnitude[ahead.y][ahead.x] && competes(here, ahead)) return;
        if (height < magnitude[behind.y][behind.x] && competes(here, behind)) return;
        out[y][x] = height;
        ++kept;
    });
    return kept;
}

constexpr auto kAllCompete = [](Point, Point) { return true; };

constexpr RoiRect withoutLastRow(RoiRect area) { return {area.left, area.top, area.right, area.bottom - 1}; }

}  // namespace

void CImgProc::DirFromOrt(ConstImage src, ConstImage orientation, ConstImage mask, Image strength,
                          Image direction) const {
    requireImages(src, orientation, mask, strength, direction);
    strength.fill(0);
    direction.fill(kNoDirection);
    forEachPosition(m_roi.inset(2), [&](int y, int x) {
        const int along = orientation[y][x];
        if (mask[y][x] == 0 || along >= kOrientations) return;
        const int slope = slopeAcross(&src[y][x], along, m_nCols);
        if (absInt(slope) < 24) return;
        direction[y][x] = mod240Table[along + kQuarterTurn + (slope < 0 ? kHalfTurn : 0)];
        strength[y][x] = static_cast<uint8_t>(std::min(absInt(slope) / 3, 255));
    });
}

void CImgProc::GradDirection(ConstImage src, ConstImage mask, Image magnitude, Image direction) const {
    requireImages(src, mask, magnitude, direction);
    writeGradients(src, mask, m_roi, 1, magnitude, direction);
}

void CImgProc::GradDirectionAll(ConstImage src, Image magnitude, Image direction) const {
    requireImages(src, magnitude, direction);
    writeGradients(src, {}, m_roi, 2, magnitude, direction);
}

int CImgProc::NonMaxSuppress(ConstImage magnitude, ConstImage direction, Image out, int threshold) const {
    requireImages(magnitude, direction, out);
    return keepCrests(magnitude, direction, kByDirection, withoutLastRow(m_roi.inset(1)), threshold, out,
                      kAllCompete);
}

int CImgProc::NonMaxSuppress4(ConstImage magnitude, ConstImage orientation, Image out, int threshold) const {
    requireImages(magnitude, orientation, out);
    return keepCrests(magnitude, orientation, kByOrientation, withoutLastRow(m_roi.inset(1)), threshold, out,
                      kAllCompete);
}

int CImgProc::NonMaxSuppressDir(ConstImage magnitude, ConstImage direction, ConstImage orientation,
                                int threshold, Image out) const {
    requireImages(magnitude, direction, orientation, out);
    return keepCrests(magnitude, orientation, kByOrientation, m_roi.inset(1), threshold, out,
                      [&](Point a, Point b) {
                          // From the table's start, which leaves room for `kNoDirection`.
                          return angleDiffTable[absInt(direction[a.y][a.x] - direction[b.y][b.x])] < 45;
                      });
}

}  // namespace imgStd
