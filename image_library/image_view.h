#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace imgStd {

/// An image in someone else's memory: rows x cols elements in one block, the top row first. It is passed
/// by value and read as `image[y][x]`, without bounds checks. A default view is the null image.
template <typename T>
class ImageView {
public:
    constexpr ImageView() = default;
    constexpr ImageView(T* data, int rows, int cols) : m_data{data}, m_rows{rows}, m_cols{cols} {}

    /// A writable image serves wherever a read-only one is asked for.
    template <typename Writable>
    requires std::is_same_v<const Writable, T>
    constexpr ImageView(const ImageView<Writable>& image)
        : ImageView{image.data(), image.rows(), image.cols()} {}

    [[nodiscard]] constexpr T* data() const { return m_data; }
    [[nodiscard]] constexpr int rows() const { return m_rows; }
    [[nodiscard]] constexpr int cols() const { return m_cols; }
    constexpr explicit operator bool() const { return m_data != nullptr; }

    [[nodiscard]] constexpr bool contains(int y, int x) const {
        return y >= 0 && y < m_rows && x >= 0 && x < m_cols;
    }

    constexpr T* operator[](int y) const { return m_data + static_cast<ptrdiff_t>(y) * m_cols; }
    [[nodiscard]] constexpr std::span<T> row(int y) const {
        return {(*this)[y], static_cast<size_t>(m_cols)};
    }
    [[nodiscard]] constexpr std::span<T> pixels() const {
        return {m_data, static_cast<size_t>(m_rows) * m_cols};
    }

    void fill(std::remove_const_t<T> value) const { std::fill_n(m_data, pixels().size(), value); }

    /// Takes the pixels of another image of the same size.
    void copyFrom(ImageView<const T> source) const { std::copy_n(source.data(), pixels().size(), m_data); }

private:
    T* m_data = nullptr;
    int m_rows = 0;
    int m_cols = 0;
};

using Image = ImageView<uint8_t>;
using ConstImage = ImageView<const uint8_t>;
using IntImage = ImageView<int32_t>;
using ConstIntImage = ImageView<const int32_t>;

}  // namespace imgStd
