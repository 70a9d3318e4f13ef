#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "image_library/img_proc.h"

namespace imgStd {

/// An image in a heap block of exactly its size, so that the sanitizers see any overrun.
template <typename T>
struct Pixels {
    int rows = 0;
    int cols = 0;
    std::vector<T> values;

    Pixels(int rowCount, int colCount, T value = 0)
        : rows{rowCount}, cols{colCount}, values(rows * cols, value) {}

    Pixels(std::initializer_list<std::initializer_list<T>> lines)
        : rows{static_cast<int>(lines.size())}, cols{static_cast<int>(lines.begin()->size())} {
        for (const auto& line : lines) values.insert(values.end(), line);
    }

    operator ImageView<T>() { return {values.data(), rows, cols}; }
    operator ImageView<const T>() const { return {values.data(), rows, cols}; }
    T* operator[](int y) { return values.data() + y * cols; }
    const T* operator[](int y) const { return values.data() + y * cols; }
    [[nodiscard]] RoiRect whole() const { return {0, 0, cols, rows}; }
    bool operator==(const Pixels&) const = default;

    friend void PrintTo(const Pixels& image, std::ostream* out) {
        for (int y = 0; y < std::min(image.rows, 40); ++y) {
            *out << '\n';
            for (int x = 0; x < std::min(image.cols, 40); ++x) *out << +image[y][x] << ' ';
        }
    }
};

using Grey = Pixels<uint8_t>;
using Ints = Pixels<int32_t>;

template <typename PixelAt>
Grey greyOf(int rows, int cols, PixelAt pixelAt) {
    Grey image(rows, cols);
    forEachPosition(image.whole(), [&](int y, int x) { image[y][x] = static_cast<uint8_t>(pixelAt(y, x)); });
    return image;
}

/// One character a pixel: a digit is its value, '.' is 0 and '#' is 255.
inline Grey drawn(const std::vector<std::string_view>& lines) {
    return greyOf(static_cast<int>(lines.size()), static_cast<int>(lines[0].size()), [&](int y, int x) {
        const char symbol = lines[y][x];
        return symbol == '.' ? 0 : (symbol == '#' ? 255 : symbol - '0');
    });
}

/// The same numbers on every platform.
class Random {
public:
    int between(int least, int greatest) {
        return least + static_cast<int>(m_engine() % (greatest - least + 1));
    }

    /// An image size with a region, which is often whole, thin or empty.
    CImgProc geometry(int largestSide) {
        const int rows = between(1, largestSide);
        const int cols = between(1, largestSide);
        CImgProc imgProc{rows, cols};
        if (between(0, 2) == 0) return imgProc;
        const int top = between(0, rows / between(1, 4));
        const int left = between(0, cols / between(1, 4));
        const int bottom = between(top, rows);
        imgProc.SetROIBounds(top, bottom, left, between(left, cols));
        return imgProc;
    }

    Grey grey(const CImgProc& size, int least = 0, int greatest = 255) {
        return greyOf(size.rows(), size.cols(), [&](int, int) { return between(least, greatest); });
    }

    /// Pixels of `value`, of a random density, on 0.
    Grey speckles(const CImgProc& size, uint8_t value) {
        const int density = between(30, 97);
        return greyOf(size.rows(), size.cols(),
                      [&](int, int) { return between(0, 99) < density ? value : 0; });
    }

private:
    std::mt19937 m_engine{1};
};

/// Matches an operation that throws `CLogicError` with this code and text.
inline auto Raises(int code, const std::string& text) {
    return testing::Throws<CLogicError>(
        testing::AllOf(testing::Property(&CLogicError::GetErrorCode, code),
                       testing::Property(&CLogicError::what, testing::StrEq(text))));
}

inline auto IsRejected() { return Raises(3, "A "); }

}  // namespace imgStd
