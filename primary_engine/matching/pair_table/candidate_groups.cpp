/*
 * Scores candidates by a flood fill in which two are linked when they share a probe pair or a
 * gallery pair. score first threads the candidates of each pair into queues; gather then draws
 * linked candidates from them, so that each one lands in exactly one group, and scoreGroup values
 * that group.
 */
#include "primary_engine/matching/pair_table/candidate_groups.h"

#include <algorithm>
#include <utility>

namespace primary {
namespace {

// Once a group is full, the candidates still linked to it stay untaken and go to later groups.
constexpr size_t kMaxGroupSize = 255;
constexpr size_t kMaxSmallGroupSize = 3;

struct BestPerPair {
    int pairs = 0;
    int sum = 0;
};

/// How many pairs of one side a group involves, and the sum of their best similarities. Reorders `group`.
BestPerPair bestPerPair(std::span<Candidate> group, uint16_t Candidate::*pair) {
    std::ranges::sort(group, [pair](const Candidate& a, const Candidate& b) {
        return a.*pair != b.*pair ? a.*pair < b.*pair : a.similarity > b.similarity;
    });
    BestPerPair best;
    for (size_t k = 0; k < group.size(); ++k) {
        if (k > 0 && group[k].*pair == group[k - 1].*pair) continue;
        ++best.pairs;
        best.sum += group[k].similarity;
    }
    return best;
}

}  // namespace

void CandidateGroups::Queues::fill(std::span<const Candidate> candidates, int pairCount) {
    m_front.assign(pairCount, kEmpty);
    m_next.resize(candidates.size());
    // Going backwards leaves the lowest index in front: candidates 0, 2 and 5 of one pair chain as
    // 0, 2, 5, kEmpty.
    for (auto k = static_cast<int32_t>(candidates.size()) - 1; k >= 0; --k) {
        m_next[k] = std::exchange(m_front[candidates[k].*m_pair], k);
    }
}

int CandidateGroups::score(std::span<const Candidate> candidates, int probePairs, int galleryPairs) {
    m_byProbePair.fill(candidates, probePairs);
    m_byGalleryPair.fill(candidates, galleryPairs);
    m_taken.assign(candidates.size(), false);
    int sum = 0;
    for (int seed = 0; seed < std::ssize(candidates); ++seed) {
        if (m_taken[seed]) continue;
        gather(candidates, seed);
        sum += scoreGroup();
    }
    return sum;
}

void CandidateGroups::gather(std::span<const Candidate> candidates, int seed) {
    m_group.assign(1, candidates[seed]);
    m_taken[seed] = true;
    for (size_t k = 0; k < m_group.size(); ++k) {
        // A copy, since push_back can move the elements.
        const Candidate member = m_group[k];
        while (m_group.size() < kMaxGroupSize) {
            // kEmpty is the largest int32_t, so it is picked only when both queues are empty.
            Queues& queue =
                m_byProbePair.front(member) < m_byGalleryPair.front(member) ? m_byProbePair : m_byGalleryPair;
            const int32_t rival = queue.front(member);
            if (rival == Queues::kEmpty) break;
            queue.pop(member);
            if (!m_taken[rival]) m_group.push_back(candidates[rival]);
            m_taken[rival] = true;
        }
    }
}

int CandidateGroups::scoreGroup() {
    if (m_group.size() <= kMaxSmallGroupSize)
        return std::ranges::max(m_group, {}, &Candidate::similarity).similarity;
    const BestPerPair probe = bestPerPair(m_group, &Candidate::probePair);
    const BestPerPair gallery = bestPerPair(m_group, &Candidate::galleryPair);
    // A one-to-one assignment is limited by the side with fewer pairs: two probe pairs against
    // five gallery pairs add up two similarities, not five.
    return probe.pairs > gallery.pairs ? gallery.sum : probe.sum;
}

}  // namespace primary
