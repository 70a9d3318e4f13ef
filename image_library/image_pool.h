#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "image_library/containers.h"
#include "image_library/image_view.h"

namespace imgStd {

/// A fixed number of equally sized images in one allocation, lent out without touching the heap.
///
///     ImagePool pool{rows, cols, 2};
///     const PooledImage smooth = pool.Acquire();
///     imgProc.BoxFilter(image, smooth, 3);
///
/// A block is never cleared: it starts uninitialised and later holds what its last user left. The pool
/// must outlive its leases and serves one thread at a time.
template <typename T>
class CBlockMemBuff {
public:
    /// An image that goes back to its pool when the lease ends. A default lease is the null image.
    class Lease : public ImageView<T> {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept { swap(other); }
        Lease& operator=(Lease&& other) noexcept {
            Lease{std::move(other)}.swap(*this);
            return *this;
        }
        ~Lease() {
            if (m_pool && m_pool->hasLent(*this)) m_pool->m_inUse[m_block] = false;
        }

        /// Gives the image back now, if there is one.
        void reset() noexcept { *this = Lease{}; }

    private:
        friend CBlockMemBuff;

        Lease(CBlockMemBuff& pool, size_t block)
            : ImageView<T>{pool.image(block)},
              m_pool{&pool},
              m_block{block},
              m_generation{pool.m_generation} {}

        void swap(Lease& other) noexcept {
            std::swap<ImageView<T>>(*this, other);
            std::swap(m_pool, other.m_pool);
            std::swap(m_block, other.m_block);
            std::swap(m_generation, other.m_generation);
        }

        CBlockMemBuff* m_pool = nullptr;
        size_t m_block = 0;
        uint64_t m_generation = 0;
    };

    CBlockMemBuff() = default;
    CBlockMemBuff(int rows, int cols, int blocks = 1) { Init(rows, cols, blocks); }
    CBlockMemBuff(const CBlockMemBuff&) = delete;
    CBlockMemBuff& operator=(const CBlockMemBuff&) = delete;

    /// Makes room for `blocks` images, after `FreeAll`. On `std::bad_alloc`, which negative sizes and more
    /// than 2^31 - 1 elements give too, the pool is left empty.
    void Init(int rows, int cols, int blocks) {
        FreeAll();
        auto data = std::make_unique_for_overwrite<T[]>(elementCount(elementCount(rows, cols), blocks));
        m_inUse.resize(blocks);
        m_pData = std::move(data);
        m_nRows = rows;
        m_nCols = cols;
    }

    /// Lends the first free block. Throws `std::bad_alloc` when there is none.
    [[nodiscard]] Lease Acquire() {
        const auto unused = std::find(m_inUse.begin(), m_inUse.end(), false);
        if (unused == m_inUse.end()) throw std::bad_alloc{};
        *unused = true;
        return Lease{*this, static_cast<size_t>(unused - m_inUse.begin())};
    }

    /// `Acquire`, which also tells the address of the image's first element.
    [[nodiscard]] Lease AcquireWithData(T*& data) {
        Lease lease = Acquire();
        data = lease.data();
        return lease;
    }

    /// Ends a lease early. Throws `std::bad_alloc` when it does not hold a block of this pool.
    void Release(Lease& lease) {
        if (!hasLent(lease)) throw std::bad_alloc{};
        lease.reset();
    }

    /// Frees every block. Leases still held may be reset or destroyed, but their pixels are gone.
    void FreeAll() noexcept {
        m_pData.reset();
        m_inUse.clear();
        m_nRows = m_nCols = 0;
        ++m_generation;
    }

    /// Forgets every block. As nobody else can have freed them, that is the same as `FreeAll`.
    void Clear() noexcept { FreeAll(); }

private:
    [[nodiscard]] ImageView<T> image(size_t block) const {
        return {m_pData.get() + block * m_nRows * m_nCols, m_nRows, m_nCols};
    }

    [[nodiscard]] bool hasLent(const Lease& lease) const {
        return lease.m_pool == this && lease.m_generation == m_generation;
    }

    std::unique_ptr<T[]> m_pData;
    std::vector<bool> m_inUse;
    int m_nRows = 0;
    int m_nCols = 0;
    uint64_t m_generation = 0;  ///< Tells the leases of the present blocks from those of freed ones.
};

using ImagePool = CBlockMemBuff<uint8_t>;
using IntImagePool = CBlockMemBuff<int32_t>;
using PooledImage = ImagePool::Lease;
using PooledIntImage = IntImagePool::Lease;

}  // namespace imgStd
