#include <algorithm>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

/// Two values with which a filter can label components while it works.
struct Labels {
    uint8_t first;
    uint8_t second;
};

Labels labelsBesides(uint8_t value, uint8_t other) {
    const auto firstFree = [=](uint8_t label) {
        while (label == value || label == other) ++label;
        return label;
    };
    return {firstFree(0), firstFree(firstFree(0) + 1)};
}

/// Calls `relabel` with the first pixel of each component; it must give the component another value.
template <typename Relabel>
void forEachComponent(ConstImage image, RoiRect region, uint8_t value, Relabel relabel) {
    forEachPosition(region, [&](int y, int x) {
        if (image[y][x] == value) relabel(y, x);
    });
}

void replaceValue(Image image, RoiRect region, uint8_t from, uint8_t to) {
    mapPixels(image, region, [=](uint8_t pixel) { return pixel == from ? to : pixel; });
}

struct Component {
    int row = 0;
    int col = 0;
    int count = 0;  ///< 0 for no component.
};

/// Turns the chosen components from `label` back to `value`, and the rest of the region to `other`.
void keepOnly(const CImgProc& imgProc, Image image, std::initializer_list<Component> chosen, uint8_t label,
              uint8_t value, uint8_t other) {
    if (chosen.begin()->count == 0) throwImageError(kNothingSelected, "");
    for (const Component& component : chosen) {
        if (component.count > 0) imgProc.FloodFillCount(image, component.row, component.col, label, value);
    }
    mapPixels(image, imgProc.GetROI(), [=](uint8_t pixel) { return pixel == value ? value : other; });
}

/// Replaces the runs of `value` below `minLength` in a line of `length` pixels that lie `step` apart.
void replaceShortRuns(uint8_t* line, int length, ptrdiff_t step, uint8_t value, uint8_t newValue,
                      int minLength) {
    for (int begin = 0, end = 0; begin < length; begin = end + 1) {
        for (end = begin; end < length && line[end * step] == value;) ++end;
        if (end - begin >= minLength) continue;
        for (int i = begin; i < end; ++i) line[i * step] = newValue;
    }
}

void replaceShortRowRuns(Image image, RoiRect region, uint8_t value, uint8_t newValue, int minLength) {
    for (int y = region.top; y < region.bottom; ++y) {
        replaceShortRuns(image[y] + region.left, region.width(), 1, value, newValue, minLength);
    }
}

}  // namespace

void CImgProc::FilterComponents(Image image, int minCount, uint8_t value, uint8_t other, ConstImage stats,
                                int minMean) const {
    requireImages(image, stats);
    const Labels labels = labelsBesides(value, other);
    bool anyKept = false;
    forEachComponent(image, m_roi, value, [&](int y, int x) {
        int count = 0;
        int mean = 0;
        FloodFillStats(image, stats, y, x, value, labels.first, &count, &mean);
        if (mean >= minMean && count >= minCount) {
            anyKept = true;
        } else {
            FloodFillCount(image, y, x, labels.first, labels.second);
        }
    });
    if (!anyKept) throwImageError(kNothingSelected, "");
    replaceValue(image, m_roi, labels.second, other);
    replaceValue(image, m_roi, labels.first, value);
}

void CImgProc::KeepTwoLargest(Image image, int minCount, uint8_t value, uint8_t other, ConstImage stats,
                              int minMean) const {
    requireImages(image, stats);
    const uint8_t label = labelsBesides(value, other).first;
    Component largest;
    Component second;
    forEachComponent(image, m_roi, value, [&](int y, int x) {
        Component found{y, x};
        int mean = 0;
        FloodFillStats(image, stats, y, x, value, label, &found.count, &mean);
        // The fainter a component is, the larger it must be.
        if (mean < minMean && found.count < minCount) return;
        if (2 * mean < minMean && found.count < int64_t{20} * minCount) return;

        if (found.count > largest.count) {
            second = largest;
            largest = found;
        } else if (found.count == largest.count || found.count > second.count) {
            second = found;
        }
    });
    keepOnly(*this, image, {largest, second}, label, value, other);
}

void CImgProc::KeepLargest(Image image, uint8_t value, uint8_t other) const {
    requireImages(image);
    const uint8_t label = labelsBesides(value, other).first;
    Component largest;
    forEachComponent(image, m_roi, value, [&](int y, int x) {
        Component found{y, x};
        FloodFillCount(image, y, x, value, label, &found.count);
        if (found.count > largest.count) largest = found;
    });
    keepOnly(*this, image, {largest}, label, value, other);
}

void CImgProc::FilterThinComponents(Image image, uint8_t value, uint8_t other) const {
    requireImages(image);
    if (value == other) return;
    const Labels labels = labelsBesides(value, other);
    forEachComponent(image, m_roi, value, [&](int y, int x) {
        RoiRect box{x, y, x + 1, y + 1};
        int area = 0;
        int narrowRuns = 0;
        ScanFillShape(image, y, x, value, labels.first, box, area, narrowRuns);
        if (box.height() < 2) return;
        if (area / box.height() < 30) {
            ScanFill(image, y, x, labels.first, other);
        } else if (10 * narrowRuns > box.height()) {
            ScanFill(image, y, x, labels.first, labels.second);
        }
    });
    replaceValue(image, m_roi, labels.first, value);
    replaceShortRowRuns(image, m_roi, labels.second, other, 50);
    replaceValue(image, m_roi, labels.second, value);
}

void CImgProc::RemoveShortRuns(Image image, uint8_t value, uint8_t newValue, int minLength) const {
    requireImages(image);
    if (m_roi.empty()) return;
    replaceShortRowRuns(image, m_roi, value, newValue, minLength);
    for (int x = m_roi.left; x < m_roi.right; ++x) {
        replaceShortRuns(image[m_roi.top] + x, m_roi.height(), m_nCols, value, newValue, minLength);
    }
}

}  // namespace imgStd
