/*
 * Fills connected pixels run by run along the rows, and reports on the way what the different
 * methods measure or mark. `scanFill` checks the start and hands over to `fillFrom`, which fills a
 * whole run and then calls itself for matching pixels directly above and below it. Each method
 * supplies a test for pixels and an observer, which is held by value and passes results out
 * through references. Counts and boxes that the caller passes in are added to, not reset, so their
 * starting values matter.
 */
#include <algorithm>

#include "image_library/img_proc.h"

namespace imgStd {
namespace {

// Bounds the use of the stack. The `depth` that a caller passes is the starting level, so 1990
// leaves ten levels below the first run.
constexpr int kMaxDepth = 2000;

/// What a scanline fill tells of each run, in this order. An observer hides the calls that it wants.
struct Observer {
    void filled(Run /*run*/) {}

    /// The pixel above or below column `x` of the run holds `neighbour`, which does not match.
    void touches(Run /*run*/, int /*x*/, uint8_t /*neighbour*/) {}

    /// The row above or below the run is outside the region.
    void liesOnEdge(Run /*run*/) {}

    void finished(Run /*run*/) {}
};

/// All that the recursion shares, which keeps its frames small.
template <typename Matches, typename Observing>
struct ScanFiller {
    Image image;
    RoiRect region;
    Matches matches;
    uint8_t newValue;
    Observing observer;

    int fillFrom(int row, int col, int depth) {
        uint8_t* pixels = image[row];
        Run run{row, col, col + 1};
        while (run.begin > region.left && matches(pixels[run.begin - 1])) --run.begin;
        while (run.end < region.right && matches(pixels[run.end])) ++run.end;
        // Filling comes before the recursion: the new value does not match, so no run is entered
        // twice.
        std::fill(pixels + run.begin, pixels + run.end, newValue);
        observer.filled(run);
        // At the limit the run is filled and reported, but its neighbours are not visited and
        // `finished` is not called.
        if (depth >= kMaxDepth) return kTooDeep;

        for (int y = row - 1; y <= row + 1; y += 2) {
            if (y < region.top || y >= region.bottom) {
                observer.liesOnEdge(run);
                continue;
            }
            for (int x = run.begin; x < run.end; ++x) {
                // Tested afresh for each column, because a deeper call may just have filled it.
                // `touches` therefore also reports pixels that already hold the new value, such as
                // those of the run that led here.
                if (matches(image[y][x])) {
                    fillFrom(y, x, depth + 1);
                } else {
                    observer.touches(run, x, image[y][x]);
                }
            }
        }
        observer.finished(run);
        return kOk;
    }
};

template <typename Matches, typename Observing>
int scanFill(Image image, RoiRect region, int row, int col, Matches matches, uint8_t newValue, int depth,
             Observing observer) {
    // A new value that matches would be found again and again. The start pixel itself is not
    // tested, and is filled whatever it holds.
    if (!region.contains(row, col) || matches(newValue)) return kBadArgument;
    return ScanFiller<Matches, Observing>{image, region, matches, newValue, observer}.fillFrom(row, col,
                                                                                               depth);
}

auto equalTo(uint8_t value) {
    return [value](uint8_t pixel) { return pixel == value; };
}

/// An observer of nothing but the runs.
template <typename Filled>
auto onRun(Filled filled) {
    struct RunObserver : Observer {
        Filled filled;
    };
    // The member `filled` hides the method of that name in `Observer`, so the filler's call
    // reaches the lambda.
    return RunObserver{{}, filled};
}

void growBox(RoiRect& box, Run run) {
    // The right and bottom ends are exclusive: columns 3 to 8 of row 7 turn {5, 5, 6, 6} into {3,
    // 5, 9, 8}.
    box = {std::min(box.left, run.begin), std::min(box.top, run.y), std::max(box.right, run.end),
           std::max(box.bottom, run.y + 1)};
}

struct BorderMarker {
    Image image;
    uint8_t newValue;
    uint8_t border;
    int& borderCount;
    int& count;

    void filled(Run run) { count += run.length(); }

    void touches(Run run, int x, uint8_t neighbour) {
        if (neighbour != newValue && neighbour != border) mark(run.y, x);
    }

    void liesOnEdge(Run run) {
        for (int x = run.begin; x < run.end; ++x) mark(run.y, x);
    }

    void finished(Run run) {
        for (const int x : {run.begin, run.end - 1}) {
            if (image[run.y][x] != border) mark(run.y, x);
        }
    }

    // `borderCount` counts marks: a pixel with foreign neighbours both above and below adds 2.
    // `finished` skips ends that are marked already, which also keeps a run of one pixel from
    // being marked there twice.
    void mark(int y, int x) {
        image[y][x] = border;
        ++borderCount;
    }
};

struct ContactCounter {
    RoiRect region;
    uint8_t label;
    int& contacts;
    int& area;

    void filled(Run run) { area += run.length(); }
    void touches(Run /*run*/, int /*x*/, uint8_t neighbour) { contacts += neighbour != label ? 1 : 0; }
    void liesOnEdge(Run run) { contacts += run.length(); }
    // Adds the left and right sides of the run, except in the first and last row of the region. A
    // lone pixel between those rows gets 2 from `touches` and 2 here, so 4 contacts.
    void finished(Run run) { contacts += run.y > region.top && run.y < region.bottom - 1 ? 2 : 0; }
};

}  // namespace

int CImgProc::ScanFillIf(Image image, int row, int col, uint8_t target, PixelTest test, uint8_t newValue,
                         int depth) const {
    requireImages(image);
    requireArgument(test != nullptr);
    const auto matches = [=](uint8_t pixel) { return test(pixel, target); };
    return scanFill(image, m_roi, row, col, matches, newValue, depth, Observer{});
}

int CImgProc::ScanFill(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, int depth) const {
    requireImages(image);
    return scanFill(image, m_roi, row, col, equalTo(oldValue), newValue, depth, Observer{});
}

int CImgProc::ScanFillDual(Image image, Image second, int row, int col, uint8_t oldValue, uint8_t newValue,
                           uint8_t secondValue, int depth) const {
    requireImages(image, second);
    return scanFill(image, m_roi, row, col, equalTo(oldValue), newValue, depth, onRun([=](Run run) {
                        std::fill_n(second[run.y] + run.begin, run.length(), secondValue);
                    }));
}

int CImgProc::ScanFillBox(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, RoiRect& box,
                          int depth) const {
    int count = 0;
    return ScanFillBoxCount(image, row, col, oldValue, newValue, box, count, depth);
}

int CImgProc::ScanFillBoxCount(Image image, int row, int col, uint8_t oldValue, uint8_t newValue,
                               RoiRect& box, int& count, int depth) const {
    int narrowRuns = 0;
    return ScanFillShape(image, row, col, oldValue, newValue, box, count, narrowRuns, depth);
}

int CImgProc::ScanFillShape(Image image, int row, int col, uint8_t oldValue, uint8_t newValue, RoiRect& box,
                            int& area, int& narrowRuns, int depth) const {
    requireImages(image);
    return scanFill(image, m_roi, row, col, equalTo(oldValue), newValue, depth, onRun([&](Run run) {
                        growBox(box, run);
                        area += run.length();
                        // Looks at the box so far, not at the run, so the count stops for good
                        // once the box is 40 wide.
                        if (box.width() < 40) ++narrowRuns;
                    }));
}

int CImgProc::ScanFillBorder(Image image, int row, int col, uint8_t oldValue, uint8_t newValue,
                             uint8_t border, int& borderCount, int& count, int depth) const {
    requireImages(image);
    // Marked pixels would otherwise match again and be filled a second time.
    if (border == oldValue) return kBadArgument;
    return scanFill(image, m_roi, row, col, equalTo(oldValue), newValue, depth,
                    BorderMarker{image, newValue, border, borderCount, count});
}

int CImgProc::LabelRegion(Image image, int row, int col, uint8_t label, int& contacts, int& area,
                          int depth) const {
    requireImages(image);
    // Since only pixels of 255 match, `scanFill` refuses 255 as a label.
    return scanFill(image, m_roi, row, col, equalTo(255), label, depth,
                    ContactCounter{m_roi, label, contacts, area});
}

}  // namespace imgStd
