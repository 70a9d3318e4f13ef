#pragma once

#include <vector>

#include "primary_engine/matching/pair_table/pair_similarity.h"

namespace primary {

/// Adds up the candidates that fit the final alignment without counting a pair several times: those that
/// compete for a pair form a group, which counts for no more than it could assign one to one.
///
/// The time is linear in the number of candidates, of which a lattice of minutiae can have a million.
class CandidateGroups {
public:
    /// `probePairs` and `galleryPairs` are the sizes of the two pair tables. Can throw std::bad_alloc.
    int score(std::span<const Candidate> candidates, int probePairs, int galleryPairs);

private:
    /// The candidates of each pair of one side, as queues in list order.
    class Queues {
    public:
        static constexpr int32_t kEmpty = INT32_MAX;

        explicit Queues(uint16_t Candidate::*pair) : m_pair{pair} {}
        void fill(std::span<const Candidate> candidates, int pairCount);

        /// The first candidate still queued for the pair of `member`.
        [[nodiscard]] int32_t front(const Candidate& member) const { return m_front[member.*m_pair]; }
        void pop(const Candidate& member) { m_front[member.*m_pair] = m_next[front(member)]; }

    private:
        uint16_t Candidate::*m_pair;
        std::vector<int32_t> m_front;
        std::vector<int32_t> m_next;
    };

    /// Makes m_group of `seed` and all that is linked to it through shared pairs.
    void gather(std::span<const Candidate> candidates, int seed);
    int scoreGroup();

    Queues m_byProbePair{&Candidate::probePair};
    Queues m_byGalleryPair{&Candidate::galleryPair};
    std::vector<bool> m_taken;
    std::vector<Candidate> m_group;
};

}  // namespace primary
