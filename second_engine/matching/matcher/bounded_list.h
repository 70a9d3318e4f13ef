#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace tevKNL::matcher {

/// A list that lives where it is declared, and costs nothing for the room it does not use.
template <typename Item, size_t kCapacity>
class BoundedList {
public:
    [[nodiscard]] int size() const { return static_cast<int>(m_size); }
    [[nodiscard]] bool empty() const { return m_size == 0; }

    [[nodiscard]] Item* begin() { return m_items.data(); }
    [[nodiscard]] Item* end() { return begin() + m_size; }
    [[nodiscard]] const Item* begin() const { return m_items.data(); }
    [[nodiscard]] const Item* end() const { return begin() + m_size; }

    Item& operator[](int index) { return m_items[index]; }
    const Item& operator[](int index) const { return m_items[index]; }

    /// There must be room.
    void append(const Item& item) { m_items[m_size++] = item; }

    void clear() { m_size = 0; }

    template <typename Predicate>
    void removeIf(Predicate predicate) {
        m_size = std::remove_if(begin(), end(), predicate) - begin();
    }

private:
    size_t m_size = 0;
    std::array<Item, kCapacity> m_items;
};

/// The best few of the items it is offered. Once its places are taken, a better item replaces the first of
/// the worst and inherits its place; the resulting order decides ties later on.
template <typename Item, size_t kMaxPlaces>
class BestOf {
public:
    /// `places` is 1..kMaxPlaces.
    explicit BestOf(int places = kMaxPlaces) : m_places{places} {}

    void offer(const Item& item, int merit) {
        if (m_items.size() < m_places) {
            m_items.append(item);
            m_merits.append(merit);
            if (m_items.size() < m_places) return;
        } else if (merit > m_merits[m_worst]) {
            m_items[m_worst] = item;
            m_merits[m_worst] = merit;
        } else {
            return;
        }
        m_worst = static_cast<int>(std::ranges::min_element(m_merits) - m_merits.begin());
    }

    [[nodiscard]] const BoundedList<Item, kMaxPlaces>& items() const { return m_items; }

private:
    int m_places;
    int m_worst = 0;
    BoundedList<Item, kMaxPlaces> m_items;
    BoundedList<int, kMaxPlaces> m_merits;
};

}  // namespace tevKNL::matcher
