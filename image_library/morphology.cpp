#include <algorithm>
#include <array>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

struct Brightest {
    static constexpr uint8_t pick(uint8_t a, uint8_t b) { return std::max(a, b); }
};

struct Darkest {
    static constexpr uint8_t pick(uint8_t a, uint8_t b) { return std::min(a, b); }
};

/// The running extreme along `Lanes` lines that lie side by side, each of `length` pixels `step` apart.
///
/// The windows of 2 * radius + 1 neighbouring pixels have one pixel in common. Running outwards from it,
/// first back and then forth, gives the two halves of them all, so the radius does not affect the cost.
template <typename Extreme, size_t Lanes>
void filterLines(const uint8_t* src, uint8_t* dst, int length, ptrdiff_t step, int radius) {
    using Pixels = std::array<uint8_t, Lanes>;
    const auto load = [step](const uint8_t* lines, int position) {
        Pixels pixels;
        std::copy_n(lines + position * step, Lanes, pixels.begin());
        return pixels;
    };
    const auto store = [=](int position, const Pixels& pixels) {
        std::copy_n(pixels.begin(), Lanes, dst + position * step);
    };
    const auto source = [&](int position) { return load(src, std::clamp(position, 0, length - 1)); };
    const auto pick = [](Pixels a, const Pixels& b) {
        for (size_t lane = 0; lane < Lanes; ++lane) a[lane] = Extreme::pick(a[lane], b[lane]);
        return a;
    };

    radius = std::min(radius, length);
    for (int first = 0; first < length; first += 2 * radius + 1) {
        const int last = first + 2 * radius;
        Pixels backwards = source(first + radius);
        Pixels forwards = backwards;
        for (int position = last; position >= first; --position) {
            backwards = pick(backwards, source(position - radius));
            if (position < length) store(position, backwards);
        }
        for (int position = first + 1; position <= std::min(last, length - 1); ++position) {
            forwards = pick(forwards, source(position + radius));
            store(position, pick(load(dst, position), forwards));
        }
    }
}

template <typename Extreme>
void filterRows(ConstImage src, Image dst, RoiRect region, int radius) {
    requireArgument(radius >= 0);
    for (int y = region.top; y < region.bottom; ++y) {
        filterLines<Extreme, 1>(src[y] + region.left, dst[y] + region.left, region.width(), 1, radius);
    }
}

template <typename Extreme>
void filterColumns(ConstImage src, Image dst, RoiRect region, int radius) {
    constexpr int kLanes = 32;
    requireArgument(radius >= 0);
    if (region.empty()) return;
    int x = region.left;
    for (; x + kLanes <= region.right; x += kLanes) {
        filterLines<Extreme, kLanes>(src[region.top] + x, dst[region.top] + x, region.height(), src.cols(),
                                     radius);
    }
    for (; x < region.right; ++x) {
        filterLines<Extreme, 1>(src[region.top] + x, dst[region.top] + x, region.height(), src.cols(),
                                radius);
    }
}

}  // namespace

void CImgProc::DilateRow(ConstImage src, Image dst, int radius) const {
    requireImages(src, dst);
    filterRows<Brightest>(src, dst, m_roi, radius);
}

void CImgProc::DilateCol(ConstImage src, Image dst, int radius) const {
    requireImages(src, dst);
    filterColumns<Brightest>(src, dst, m_roi, radius);
}

void CImgProc::ErodeRow(ConstImage src, Image dst, int radius) const {
    requireImages(src, dst);
    filterRows<Darkest>(src, dst, m_roi, radius);
}

void CImgProc::ErodeCol(ConstImage src, Image dst, int radius) const {
    requireImages(src, dst);
    filterColumns<Darkest>(src, dst, m_roi, radius);
}

void CImgProc::Dilate(Image image, Image scratch, int radius) const {
    DilateRow(image, scratch, radius);
    DilateCol(scratch, image, radius);
}

void CImgProc::Erode(Image image, Image scratch, int radius) const {
    ErodeRow(image, scratch, radius);
    ErodeCol(scratch, image, radius);
}

}  // namespace imgStd
