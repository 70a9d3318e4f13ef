#pragma once

#include <algorithm>
#include <array>

namespace common {

/// A list with room for `Capacity` items in place. It allocates nothing, and leaves the room that it does not
/// use uninitialised.
template <typename T, int Capacity>
class BoundedList {
public:
    static constexpr int kCapacity = Capacity;

    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] bool full() const { return m_size == Capacity; }

    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }

    [[nodiscard]] const T& back() const { return m_items[m_size - 1]; }

    T* begin() { return m_items.data(); }
    T* end() { return begin() + m_size; }
    [[nodiscard]] const T* begin() const { return m_items.data(); }
    [[nodiscard]] const T* end() const { return begin() + m_size; }

    [[nodiscard]] bool contains(const T& item) const { return std::find(begin(), end(), item) != end(); }

    /// Does nothing when the list is full.
    void append(const T& item) {
        if (!full()) m_items[m_size++] = item;
    }

    void clear() { m_size = 0; }
    void truncate(int size) { m_size = std::min(m_size, size); }

    /// Keeps the items that `keep` accepts. It sees each of them once, in order, and may edit it.
    template <typename Keep>
    void keepIf(Keep keep) {
        int kept = 0;
        for (T& item : *this) {
            if (keep(item)) m_items[kept++] = item;
        }
        m_size = kept;
    }

private:
    int m_size = 0;
    std::array<T, Capacity> m_items;
};

}  // namespace common
