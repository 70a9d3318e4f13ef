#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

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
        const int filled = m_items.size();
        if (filled < m_places) {
            // A later item of equal merit leaves the first of the worst where it is.
            if (filled == 0 || merit < m_merits[m_worst]) m_worst = filled;
            m_items.append(item);
            m_merits[filled] = merit;
        } else if (merit > m_merits[m_worst]) {
            m_items[m_worst] = item;
            m_merits[m_worst] = merit;
            m_worst = firstOfTheWorst();
        }
    }

    /// Whether an item of this merit would be kept, were it offered now.
    [[nodiscard]] bool admits(int merit) const {
        return m_items.size() < m_places || merit > m_merits[m_worst];
    }

    [[nodiscard]] const BoundedList<Item, kMaxPlaces>& items() const { return m_items; }

private:
    [[nodiscard]] int firstOfTheWorst() const {
        const auto merits = std::span{m_merits}.first(m_items.size());
        return static_cast<int>(std::ranges::min_element(merits) - merits.begin());
    }

    int m_places;
    int m_worst = 0;  ///< the first place of the least merit
    BoundedList<Item, kMaxPlaces> m_items;
    std::array<int, kMaxPlaces> m_merits;  ///< of the items in the same places
};

}  // namespace tevKNL::matcher
