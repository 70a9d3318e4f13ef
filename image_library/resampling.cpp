/*
 * Cuts turned, shifted or bent patches, line profiles and whole turned images out of a grey
 * source, and shrinks images by averaging blocks. Sampling works backwards: a `Grid` maps each
 * destination pixel to a Q16 source position, a sampler turns that position into a grey value, and
 * `resample` writes it. The methods differ in the axes they build and in the sampler they choose,
 * which also settles what happens near the source's border. Where a method takes a patch size,
 * `preparePatch` must come before sampling, since it lays down the fill and cuts the size to the
 * destination.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

/// The four pixels around a position.
struct Corners {
    int topLeft;
    int topRight;
    int bottomLeft;
    int bottomRight;
};

/// The last row and column stand in for those beyond them.
Corners cornersWithin(ConstImage src, PointQ16 at) {
    const uint8_t* top = src[at.row()];
    const uint8_t* bottom = src[std::min(at.row() + 1, src.rows() - 1)];
    const int right = std::min(at.col() + 1, src.cols() - 1);
    return {top[at.col()], top[right], bottom[at.col()], bottom[right]};
}

/// Rounds down twice, and so can give -1 among black pixels.
int interpolate(Corners grey, PointQ16 at) {
    // `twist` is the share that depends on both fractions. With only the bottom left pixel at 1, a
    // row fraction of 1/4 and a column fraction of 3/4, `fall` is -1, `twist` rounds down to -1,
    // and -49152 + 16384 shifts down to -1.
    const int fall = grey.topLeft - grey.bottomLeft;
    const int twist = (at.rowFraction() * (fall - grey.topRight + grey.bottomRight)) >> 16;
    return grey.topLeft +
           (((twist + grey.topRight - grey.topLeft) * at.colFraction() - fall * at.rowFraction()) >> 16);
}

/// Rounds differently from `interpolate`: down each column first, then between the two.
int interpolateByWeights(Corners grey, PointQ16 at) {
    const auto mix = [](int from, int to, int fraction) {
        return (from * (kOneQ16 - fraction) + to * fraction) >> 16;
    };
    return mix(mix(grey.topLeft, grey.bottomLeft, at.rowFraction()),
               mix(grey.topRight, grey.bottomRight, at.rowFraction()), at.colFraction());
}

uint8_t toGrey(int sample) { return static_cast<uint8_t>(std::max(sample, 0)); }

/// The steps in the source that one row and one column of a patch make.
struct Axes {
    PointQ16 perRow;
    PointQ16 perCol;
};

/// The image's own axes, turned.
constexpr Axes turnedAxes(int32_t sine, int32_t cosine) { return {{cosine, sine}, {-sine, cosine}}; }

/// The same with rows and columns exchanged: each row of the patch runs along the heading.
constexpr Axes transposedAxes(int32_t sine, int32_t cosine) { return {{-sine, cosine}, {cosine, sine}}; }

Axes turnedAxes(Heading heading) { return turnedAxes(heading.sine, heading.cosine); }
Axes transposedAxes(Heading heading) { return transposedAxes(heading.sine, heading.cosine); }

/// Where the pixels of a patch lie in the source: pixel (`row`, `col`) at `anchor`, the others along the
/// axes.
struct Grid {
    Axes axes;
    PointQ16 anchor;
    int row;
    int col;

    [[nodiscard]] PointQ16 at(int y, int x) const {
        return anchor.moved(axes.perRow, y - row).moved(axes.perCol, x - col);
    }
};

template <typename Sample>
void resample(Image dst, RoiRect area, const Grid& grid, Sample sample) {
    // Two opposite corners show that the whole rectangle fits, before the first write. Source
    // positions are not checked here; that is left to the sampler.
    requireArgument(area.empty() ||
                    (dst.contains(area.top, area.left) && dst.contains(area.bottom - 1, area.right - 1)));
    forEachPosition(area, [&](int y, int x) { dst[y][x] = toGrey(sample(grid.at(y, x))); });
}

auto uncheckedSampler(ConstImage src) {
    return [src](PointQ16 at) { return CImgProc::BilinearSample(src, at); };
}

auto checkedSampler(const CImgProc& imgProc, ConstImage src, uint8_t fill) {
    return [&imgProc, src, fill](PointQ16 at) { return imgProc.BilinearSampleChecked(src, at, fill); };
}

/// Samples the patch whose middle pixel lies at `centre`.
template <typename Sample>
void resampleAround(PointQ16 centre, Axes axes, Image dst, PatchSize size, Sample sample) {
    resample(dst, size.area(), {axes, centre, size.halfRows, size.halfCols}, sample);
}

void sampleProfile(ConstImage src, PointQ16 centre, Axes axes, int halfLength, std::span<uint8_t> out,
                   uint8_t fill) {
    // The output is treated as an image of one row. With 8 bytes and a `halfLength` of 5,
    // `preparePatch` cuts the length to 3, so bytes 0 to 6 are sampled and byte 7 keeps the fill.
    // The sampler is unchecked, so the line must stay clear of the source's last row and column.
    const Image line{out.data(), 1, static_cast<int>(out.size())};
    resampleAround(centre, axes, line, preparePatch(line, {0, halfLength}, fill), uncheckedSampler(src));
}

/// Samples a strip whose rows bend with the directions, taking a new bearing every four columns.
/// `axesOf` gives the axes for a direction.
template <typename Sample, typename AxesOf>
int sampleStrip(ConstImage directions, int row, int col, Image dst, PatchSize size, Sample sample,
                AxesOf axesOf) {
    constexpr int kStride = 4;
    if (!directions.contains(row, col) || directions[row][col] >= kDirections) return kBadArgument;
    const Grid middle{axesOf(directions[row][col]), PointQ16::ofPixel(row, col), size.halfRows,
                      size.halfCols};
    const auto sampleColumns = [&](const Grid& grid, int first, int last) {
        const RoiRect patch = size.area();
        resample(dst, {std::max(first, 0), 0, std::min(last + 1, patch.right), patch.bottom}, grid, sample);
    };

    // With `halfCols` 10 the middle is column 10, and this covers columns 6 to 14. To the right
    // follow 15 to 18, then 19 to 22 cut to 20, so no column is sampled twice.
    sampleColumns(middle, middle.col - kStride, middle.col + kStride);
    for (const int side : {-1, 1}) {
        Grid grid = middle;
        for (int reached = kStride; reached < size.halfCols; reached += kStride) {
            // The step uses the bearing of the group before, so the strip stays joined where it
            // bends. `col` must move along, to keep the anchor paired with its patch column.
            grid.anchor = grid.anchor.moved(grid.axes.perCol, side * kStride);
            grid.col += side * kStride;
            // Outside the map there is no bearing to take, so the rest of this side keeps the
            // fill.
            if (!directions.contains(grid.anchor.row(), grid.anchor.col())) break;
            const int direction = directions[grid.anchor.row()][grid.anchor.col()];
            // A pixel without a direction leaves the last bearing in force.
            if (direction < kDirections) grid.axes = axesOf(direction);
            const int first = side < 0 ? grid.col - kStride : grid.col + 1;
            sampleColumns(grid, first, first + kStride - 1);
        }
    }
    return kOk;
}

bool isDirection(int code) { return code >= 0 && code < kDirections; }

}  // namespace

int CImgProc::BilinearSample(ConstImage src, PointQ16 at) {
    // Reads the pixels to the right and below unchecked, so `at` must lie before the last row and
    // column. The row below is found `cols()` bytes on, which needs rows stored without gaps.
    const uint8_t* top = src[at.row()] + at.col();
    const uint8_t* bottom = top + src.cols();
    return interpolate({top[0], top[1], bottom[0], bottom[1]}, at);
}

int CImgProc::BilinearSampleChecked(ConstImage src, PointQ16 at, int fill) const {
    requireImages(src);
    // The rectangle stops one short, so that all four pixels exist: with 100 columns, column 98 is
    // sampled and column 99 gives the fill.
    return RoiRect{0, 0, m_nCols - 1, m_nRows - 1}.contains(at.row(), at.col()) ? BilinearSample(src, at)
                                                                                : fill;
}

void CImgProc::ResamplePatch(ConstImage src, Image dst, int rows, int cols, int firstCol, PointQ16 origin,
                             int32_t sine, int32_t cosine, uint8_t fill) const {
    // `origin` is the source position of pixel (0, `firstCol`), not of column 0. Pixels outside
    // the given columns and rows are left as they were.
    resample(dst, {firstCol, 0, firstCol + cols, rows}, {turnedAxes(sine, cosine), origin, 0, firstCol},
             checkedSampler(*this, src, fill));
}

void CImgProc::ResamplePatchFast(ConstImage src, Image dst, int rows, int cols, int firstCol, PointQ16 origin,
                                 int32_t sine, int32_t cosine) {
    // The rows run along the heading here, and the patch must stay clear of the source's last row
    // and column.
    resample(dst, {firstCol, 0, firstCol + cols, rows}, {transposedAxes(sine, cosine), origin, 0, firstCol},
             uncheckedSampler(src));
}

int CImgProc::RotatePatch(ConstImage src, int row, int col, int direction, PatchSize size, Image dst,
                          uint8_t fill) const {
    requireImages(src);
    // Filling comes before the check of the direction, so a refused call still leaves a filled
    // destination.
    size = preparePatch(dst, size, fill);
    if (!isDirection(direction)) return kBadArgument;
    resampleAround(PointQ16::ofPixel(row, col), turnedAxes(perpSinCos(direction)), dst, size,
                   checkedSampler(*this, src, fill));
    return kOk;
}

int CImgProc::SampleAlongDir(ConstImage src, int row, int col, int direction, PatchSize size, Image dst,
                             uint8_t fill) {
    // A patch of one column is laid down as a row.
    const bool onlyAcross = size.halfCols == 0;
    size = preparePatch(dst, onlyAcross ? PatchSize{0, size.halfRows} : size, fill);
    if (!isDirection(direction)) return kBadArgument;
    const Heading heading = direction == kHalfTurn ? sinCos(direction) : ortSinCos(direction);
    // `turnedAxes` gives its columns the step that `transposedAxes` gives its rows, so the samples
    // are the same, only laid out sideways: a `halfRows` of 5 makes one row of 11 pixels.
    resampleAround(PointQ16::ofPixel(row, col), onlyAcross ? turnedAxes(heading) : transposedAxes(heading),
                   dst, size, uncheckedSampler(src));
    return kOk;
}

void CImgProc::LineProfileQ16(ConstImage src, int row, int col, int direction, int halfLength,
                              std::span<uint8_t> out, uint8_t fill) {
    // At sine 0 and cosine 1 the samples run from left to right; `PerpProfileQ16` exchanges the
    // axes, and its samples run from top to bottom.
    sampleProfile(src, PointQ16::ofPixel(row, col), turnedAxes(sinCos(direction)), halfLength, out, fill);
}

void CImgProc::DualLineProfile(ConstImage srcA, ConstImage srcB, int row, int col, int direction,
                               int halfLength, std::span<uint8_t> outA, std::span<uint8_t> outB,
                               uint8_t fill) {
    LineProfileQ16(srcA, row, col, direction, halfLength, outA, fill);
    LineProfileQ16(srcB, row, col, direction, halfLength, outB, fill);
}

void CImgProc::PerpProfileQ16(ConstImage src, int row, int col, int direction, int halfLength,
                              std::span<uint8_t> out, uint8_t fill) {
    sampleProfile(src, PointQ16::ofPixel(row, col), transposedAxes(sinCos(direction)), halfLength, out, fill);
}

void CImgProc::MultiRotatePatch(std::span<const ConstImage> srcs, int row, int col, int direction,
                                PatchSize size, std::span<const Image> dsts, uint8_t fill) const {
    requireArgument(srcs.size() == dsts.size() && isDirection(direction));
    const PointQ16 last = PointQ16::ofPixel(m_nRows - 1, m_nCols - 1);
    for (size_t i = 0; i < srcs.size(); ++i) {
        requireImages(srcs[i]);
        const auto sample = [&](PointQ16 at) -> int {
            // Compared in Q16, so the last pixel counts but nothing past it: with 100 rows, row 99
            // is sampled and row 99.25 gets the fill. `BilinearSampleChecked` would give the fill
            // for both.
            const bool inside = at.y >= 0 && at.y <= last.y && at.x >= 0 && at.x <= last.x;
            return inside ? interpolateByWeights(cornersWithin(srcs[i], at), at) : fill;
        };
        resampleAround(PointQ16::ofPixel(row, col), turnedAxes(sinCos(direction)), dsts[i],
                       preparePatch(dsts[i], size, fill), sample);
    }
}

int CImgProc::FlowStrip(ConstImage src, ConstImage directions, int row, int col, PatchSize size, Image dst,
                        uint8_t fill) const {
    requireImages(src, directions);
    return sampleStrip(directions, row, col, dst, preparePatch(dst, size, fill),
                       checkedSampler(*this, src, fill),
                       [](int direction) { return transposedAxes(ortSinCos(direction)); });
}

int CImgProc::FlowStripPerp(ConstImage src, ConstImage directions, int row, int col, PatchSize size,
                            Image dst, uint8_t fill) const {
    requireImages(src, directions);
    return sampleStrip(directions, row, col, dst, preparePatch(dst, size, fill),
                       checkedSampler(*this, src, fill),
                       [](int direction) { return turnedAxes(perpSinCos(direction)); });
}

void CImgProc::RotateImage(ConstImage src, Image dst, int centreX, int centreY, double degrees,
                           uint8_t fill) {
    // An infinite angle would turn into NaN, whose conversion to an integer is undefined. `dst`
    // must not share pixels with `src`, since later positions would read what was already written.
    requireArgument(src && dst && dst.rows() == src.rows() && dst.cols() == src.cols() &&
                    std::isfinite(degrees));
    const double angle = degrees / 180 * std::numbers::pi;
    const auto toQ16 = [](double value) { return static_cast<int32_t>(value * kOneQ16 + 0.5); };
    // A turn the other way round from that of the patches.
    const Axes axes = turnedAxes(-toQ16(std::sin(angle)), toQ16(std::cos(angle)));
    const Grid grid{axes, PointQ16::ofPixel(centreY, centreX), centreY, centreX};
    resample(dst, {0, 0, dst.cols(), dst.rows()}, grid, [&](PointQ16 at) -> int {
        // Positions less than one pixel past the last row or column still count, and
        // `cornersWithin` repeats the edge for them.
        return src.contains(at.row(), at.col()) ? interpolate(cornersWithin(src, at), at) : fill;
    });
}

void CImgProc::HalfSample(ConstImage src, Image dst) {
    requireArgument(dst.rows() == src.rows() / 2 && dst.cols() == src.cols() / 2);
    forEachPosition({0, 0, dst.cols(), dst.rows()}, [&](int y, int x) {
        // Adding 2 rounds to nearest: 1, 2, 2 and 2 give 9 >> 2 = 2. An odd last row or column is
        // dropped.
        dst[y][x] = static_cast<uint8_t>((sumOfRect(src, {2 * x, 2 * y, 2 * x + 2, 2 * y + 2}) + 2) >> 2);
    });
}

void CImgProc::BlockMean(ConstImage src, int dstCol, int dstRow, Image dst, int side) {
    requireArgument(side >= 1 && dstRow >= 0 && dstCol >= 0);
    const RoiRect blocks{0, 0, src.cols() / side, src.rows() / side};
    requireArgument(blocks.bottom <= dst.rows() - dstRow && blocks.right <= dst.cols() - dstCol);
    forEachPosition(blocks, [&](int y, int x) {
        // Rounds down, unlike `HalfSample`: a sum of 7 over 2 by 2 pixels gives 1. With 10 columns
        // and a `side` of 4 there are two blocks, and the last two columns are ignored.
        dst[dstRow + y][dstCol + x] = meanOfRect(src, {x * side, y * side, (x + 1) * side, (y + 1) * side});
    });
}

}  // namespace imgStd
