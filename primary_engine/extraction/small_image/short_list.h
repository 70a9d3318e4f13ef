#pragma once

#include <algorithm>
#include <array>

namespace primary::small_image {

/// A list of at most `Capacity` items that allocates nothing.
template <typename Item, int Capacity>
class ShortList {
public:
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] bool full() const { return m_size == Capacity; }

    Item& operator[](int index) { return m_items[index]; }
    const Item& operator[](int index) const { return m_items[index]; }
    [[nodiscard]] const Item& back() const { return m_items[m_size - 1]; }

    Item* begin() { return m_items.data(); }
    Item* end() { return begin() + m_size; }
    [[nodiscard]] const Item* begin() const { return m_items.data(); }
    [[nodiscard]] const Item* end() const { return begin() + m_size; }

    [[nodiscard]] bool contains(const Item& item) const { return std::find(begin(), end(), item) != end(); }

    /// Does nothing when the list is full.
    void append(const Item& item) {
        if (!full()) m_items[m_size++] = item;
    }

    /// Drops the first item when the list is full.
    void appendSliding(const Item& item) {
        if (full()) {
            std::shift_left(begin(), end(), 1);
            --m_size;
        }
        append(item);
    }

    void truncate(int size) { m_size = std::min(m_size, size); }

private:
    int m_size = 0;
    std::array<Item, Capacity> m_items{};
};

}  // namespace primary::small_image
