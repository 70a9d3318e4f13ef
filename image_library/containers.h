#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>

#include "image_library/image_view.h"

namespace imgStd {

/// The number of elements in `rows` x `cols`. Throws `std::bad_alloc` when either is negative or the
/// product does not fit an int.
inline int elementCount(int rows, int cols) {
    if (rows < 0 || cols < 0 || int64_t{rows} * cols > std::numeric_limits<int>::max())
        throw std::bad_alloc{};
    return rows * cols;
}

/// An owned array whose elements start uninitialised. Access checks that there is storage, not the index.
template <typename T>
class arrayPtr {
public:
    arrayPtr() = default;
    explicit arrayPtr(int size) { alloc(size); }

    /// Replaces the array. On `std::bad_alloc`, which a negative size gives too, it is left empty.
    void alloc(int size) {
        release();
        m_pData = std::make_unique_for_overwrite<T[]>(elementCount(1, size));
        m_nSize = size;
    }

    void release() noexcept {
        m_pData.reset();
        m_nSize = 0;
    }

    [[nodiscard]] int size() const { return m_nSize; }

    /// The elements. Both throw `std::range_error` when there are none.
    [[nodiscard]] T* data() const {
        if (!m_pData || m_nSize < 1) throw std::range_error{"Array range error"};
        return m_pData.get();
    }
    [[nodiscard]] std::span<T> span() const { return {data(), static_cast<size_t>(m_nSize)}; }

private:
    std::unique_ptr<T[]> m_pData;
    int m_nSize = 0;
};

/// An owned matrix in one block, whose elements start uninitialised. Every access throws
/// `std::range_error` when the matrix has no such row; columns are not checked.
template <typename T>
class matrixPtr {
public:
    matrixPtr() = default;
    matrixPtr(int rows, int cols) { alloc(rows, cols); }

    /// Replaces the matrix. On `std::bad_alloc`, which a negative size gives too, it is left empty.
    void alloc(int rows, int cols) {
        release();
        m_pData = std::make_unique_for_overwrite<T[]>(elementCount(rows, cols));
        m_nRows = rows;
        m_nCols = cols;
    }

    void release() noexcept {
        m_pData.reset();
        m_nRows = m_nCols = 0;
    }

    T* operator[](int row) const {
        if (!m_pData || row < 0 || row >= m_nRows) throw std::range_error{"Matrix range error"};
        return m_pData.get() + row * m_nCols;
    }

    [[nodiscard]] T* firstRow() const { return (*this)[0]; }

    /// All rows, as an image: checked once here, and free of checks afterwards.
    [[nodiscard]] ImageView<T> rows() const { return {firstRow(), m_nRows, m_nCols}; }

private:
    std::unique_ptr<T[]> m_pData;
    int m_nRows = 0;
    int m_nCols = 0;
};

}  // namespace imgStd
