#include "second_engine/extraction/stages/directional_responses.h"

#include <utility>
#include <vector>

#include "image_library/containers.h"
#include "image_library/img_proc.h"
#include "second_engine/extraction/stages/cell_grid.h"

namespace tevKNL {
namespace {

/// Measures how the grey level changes over `step`: from a cell's middle pixel, which counts twice, and from
/// two pixels beside it, and likewise from their mirror images in the opposite direction.
struct Probe {
    Point step;
    std::array<Point, 2> beside;
};

/// Ridges run in a direction when the grey level changes more across it than along it.
struct Detector {
    Probe across;
    Probe along;
    int gain;            ///< In 32nds. It makes up for the length of the steps.
    bool givesContrast;  ///< The probes of two of the detectors are spread evenly enough for that.
};

constexpr Point kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

constexpr std::array<Detector, 4> kDetectors{{
    {{{0, 2}, {kLeft, kRight}}, {{2, 0}, {kUp, kDown}}, 48, false},
    {{{-1, 2}, {kLeft, kRight}}, {{2, 1}, {kUp, kDown}}, 43, true},
    {{{-2, 2}, {kRight, kUp}}, {{2, 2}, {kUp, kLeft}}, 34, false},
    {{{-2, 1}, {kUp, kDown}}, {{1, 2}, {kLeft, kRight}}, 43, true},
}};

/// An image with the pixels of each row sorted by column modulo 3. The pixels at one offset from the middles
/// of a row of cells then lie side by side, and the loops over them vectorise.
class PhasedImage {
public:
    explicit PhasedImage(ConstImage image)
        : m_storage{image.rows() * kCellPixels, image.cols() / kCellPixels}, m_phases{m_storage.rows()} {
        const Image phases = m_phases;
        for (int y = 0; y < image.rows(); ++y) {
            for (int phase = 0; phase < kCellPixels; ++phase) {
                const uint8_t* const pixels = image[y] + phase;
                uint8_t* const sorted = phases[y * kCellPixels + phase];
                for (int j = 0; j < phases.cols(); ++j) sorted[j] = pixels[j * kCellPixels];
            }
        }
    }

    /// Element j is the pixel at `offset`, at most 2 each way, from the middle of cell j.
    [[nodiscard]] const uint8_t* at(int cellRow, Point offset) const {
        const int y = cellCentre(cellRow) + offset.y;
        const int x = cellCentre(0) + offset.x;
        return m_phases[y * kCellPixels + x % kCellPixels] + x / kCellPixels;
    }

private:
    imgStd::matrixPtr<uint8_t> m_storage;
    Image m_phases;
};

uint8_t distance(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::max(a, b) - std::min(a, b)); }

/// What a probe measures at each of the `count` cells of a row.
void measure(const PhasedImage& image, int cellRow, const Probe& probe, int count, int16_t* __restrict out) {
    const auto change = [&](Point from) {
        const Point to = from + probe.step;
        return [a = image.at(cellRow, from), b = image.at(cellRow, to),
                mirrorA = image.at(cellRow, Point{} - from), mirrorB = image.at(cellRow, Point{} - to)](
                   int j) { return distance(a[j], b[j]) + distance(mirrorA[j], mirrorB[j]); };
    };
    const auto middle = change({0, 0});
    const auto oneSide = change(probe.beside[0]);
    const auto otherSide = change(probe.beside[1]);
    for (int j = 0; j < count; ++j) out[j] = static_cast<int16_t>(2 * middle(j) + oneSide(j) + otherSide(j));
}

}  // namespace

ResponseMaps::ResponseMaps(int cellRows, int cellCols) : m_pool{cellRows, cellCols, 6} {
    for (imgStd::PooledIntImage& map : directional) map = m_pool.Acquire();
    contrast = m_pool.Acquire();
}

void ResponseMaps::sumWithin(int radius, imgStd::PooledIntImage& map) {
    imgStd::PooledIntImage sums = m_pool.Acquire();
    imgStd::CImgProc{map.rows(), map.cols()}.BoxSumInt(map, sums, radius);
    map = std::move(sums);
}

void directionalResponses(ConstImage source, const ResponseMaps& maps) {
    const PhasedImage image{source};
    const int count = maps.contrast.cols();
    std::vector<int16_t> across(count);
    std::vector<int16_t> along(count);

    for (int i = 0; i < maps.contrast.rows(); ++i) {
        const std::span<int32_t> contrast = maps.contrast.row(i);
        std::ranges::fill(contrast, 0);
        for (size_t k = 0; k < kDetectors.size(); ++k) {
            const Detector detector = kDetectors[k];
            measure(image, i, detector.across, count, across.data());
            measure(image, i, detector.along, count, along.data());
            int32_t* const response = maps.directional[k][i];
            for (int j = 0; j < count; ++j)
                response[j] = roundDiv(detector.gain * (across[j] - along[j]), 32);
            if (!detector.givesContrast) continue;
            for (int j = 0; j < count; ++j) contrast[j] += across[j] + along[j];
        }
        for (int32_t& sum : contrast) sum = (sum + 2) >> 2;
    }
}

uint8_t orientationFromResponses(const Responses& responses) {
    // The eight directions cut the half turn into sectors. Where they lie, in quarters of an orientation
    // step:
    static constexpr std::array<int, 9> kBounds{0, 71, 120, 169, 240, 311, 360, 409, 480};

    // The responses all the way round, with the last repeated before and the first two behind.
    const auto [a, b, c, d] = responses;
    const std::array<int32_t, 11> ring{-d, a, b, c, d, -a, -b, -c, -d, a, b};
    const int32_t* const around = &ring[1];

    int sector = 0;
    int32_t strongest = a + b;
    for (int k = 1; k < 8; ++k) {
        const int32_t strength = around[k] + around[k + 1];
        if (strength > strongest) sector = k;
        strongest = std::max(strongest, strength);
    }

    // The peak lies where the slope, taken between the sector's two ends, passes through zero.
    const int32_t rise = around[sector + 1] - around[sector - 1];
    const int32_t bend = rise + around[sector] - around[sector + 2];
    const int width = kBounds[sector + 1] - kBounds[sector];
    const int quarters = kBounds[sector] + imgStd::safeDiv(width * rise + bend / 2, bend);
    return static_cast<uint8_t>((quarters + 2) / 4 % imgStd::kOrientations);
}

}  // namespace tevKNL
