/*
 * Turns candidates, each linking a pair record of the first print to one of the second, into
 * matched minutiae and a total weight. filterCandidates trims both prints and rewrites the record
 * numbers in the candidates, so candidates and tables must go through it together.
 * candidateConsistent then tests a single candidate by position, and consolidate takes the first
 * candidate left, matches its minutiae and removes all that its group admits, until none remain.
 */
#include "primary_engine/matching/packed/consolidation.h"

#include <algorithm>
#include <cstdlib>

namespace primary::packed {
namespace {

// Dropped minutiae drop their pairs, and dropped pairs their candidates. `record` selects which
// side's number is handled.
bool keepCommonPart(const CommonArea& area, PassSide& side, CandidateList& candidates,
                    int16_t VoteCandidate::*record) {
    const PairRenumbering records =
        keepWholePairs(keepMinutiaeIn(area, 9, side.set.minu, side.set), side.table);
    candidates.keepIf([&](VoteCandidate& candidate) {
        // The number is replaced while deciding, since the old one no longer fits the renumbered
        // table.
        candidate.*record = records[candidate.*record];
        return candidate.*record != kDropped;
    });
    return !side.table.empty();
}

/// The distinct records of one table within a group, each with its best weight.
class GroupRecords {
public:
    // A best weight of 0 stands for absent, so weights must lie within 1..255 to register and to
    // fit the byte.
    [[nodiscard]] bool has(int record) const { return m_best[record] > 0; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int weight() const { return m_weight; }

    // Only the gain over the earlier best is added: weights 3 and then 5 for one record give a
    // count of 1 and a weight of 5.
    void add(int record, int weight) {
        m_count += !has(record);
        if (weight <= m_best[record]) return;
        m_weight += weight - m_best[record];
        m_best[record] = static_cast<uint8_t>(weight);
    }

private:
    std::array<uint8_t, TaggedPairTable::kCapacity> m_best{};
    int m_count = 0;
    int m_weight = 0;
};

/// Candidates that are linked through the records that they share.
class Group {
public:
    /// The first candidate offered founds the group.
    bool admit(const VoteCandidate& candidate) {
        constexpr int kMostMembers = 199;
        const bool linked = m_first.has(candidate.firstRecord) || m_second.has(candidate.secondRecord);
        // A candidate refused by a full group stays in the list and can found or join a later one.
        if (m_members > 0 && (!linked || m_members == kMostMembers)) return false;
        ++m_members;
        m_heaviest = std::max<int>(m_heaviest, candidate.weight);
        m_first.add(candidate.firstRecord, candidate.weight);
        m_second.add(candidate.secondRecord, candidate.weight);
        return true;
    }

    /// A small group stands for one true pair; a large one for as many as its sparser side has.
    [[nodiscard]] int weight() const {
        // Four candidates of weights 5, 4, 3 and 2 that share one first record but have four
        // second records weigh 5, not 14.
        if (m_members <= 3) return m_heaviest;
        return m_second.count() <= m_first.count() ? m_second.weight() : m_first.weight();
    }

private:
    int m_members = 0;
    int m_heaviest = 0;
    GroupRecords m_first;
    GroupRecords m_second;
};

/// Takes the group of the first candidate out of the list and returns its weight.
int takeGroup(CandidateList& candidates) {
    Group group;
    // Passes repeat until one takes nothing, because a late member can link an earlier candidate.
    // With records (1,1), (2,2), (1,2), the first pass takes the outer two and the second pass the
    // middle one.
    for (int before = 0; candidates.size() != before;) {
        before = candidates.size();
        candidates.keepIf([&](const VoteCandidate& candidate) { return !group.admit(candidate); });
    }
    return group.weight();
}

// Both lists grow together, so equal positions form a match, and no minutia is used twice.
void matchIfFree(int firstIndex, int secondIndex, TaggedMatchPairs& pairs) {
    if (pairs.firstIdx.contains(firstIndex) || pairs.secondIdx.contains(secondIndex)) return;
    pairs.firstIdx.append(firstIndex);
    pairs.secondIdx.append(secondIndex);
}

}  // namespace

bool filterCandidates(CandidateList& candidates, PassSide& first, PassSide& second) {
    const CommonArea area{first.set.grid, second.set.grid};
    return keepCommonPart(area, first, candidates, &VoteCandidate::firstRecord) &&
           keepCommonPart(area, second, candidates, &VoteCandidate::secondRecord);
}

bool candidateConsistent(const VoteCandidate& candidate, const PassSide& first, const PassSide& second,
                         Point centroid) {
    const int baseTolerance = std::max(first.set.coverage, second.set.coverage) <= 200 ? 10 : 9;
    const auto coincide = [&](int firstIndex, int secondIndex) {
        const Point place = first.set.minu[firstIndex].position();
        const Point offset = second.set.minu[secondIndex].position() - place;
        // With a base of 10 and a distance of 120 the tolerance is 12, so an offset of 11 passes
        // on either axis and 12 fails. The extra stops growing at 3, from a distance of 150.
        const int tolerance = baseTolerance + std::min(roundDistance(place, centroid) / 50, 3);
        return std::abs(offset.x) < tolerance && std::abs(offset.y) < tolerance;
    };
    const TaggedPair& ours = first.table[candidate.firstRecord];
    const TaggedPair& theirs = second.table[candidate.secondRecord];
    return coincide(ours.index1, theirs.index1) && coincide(ours.index2, theirs.index2);
}

int consolidate(CandidateList candidates, const PassSide& first, const PassSide& second,
                TaggedMatchPairs& pairs) {
    int weight = 0;
    while (!candidates.empty()) {
        // The head must be read before takeGroup removes it. Its group's weight counts even if its
        // minutiae are already matched.
        const TaggedPair& ours = first.table[candidates[0].firstRecord];
        const TaggedPair& theirs = second.table[candidates[0].secondRecord];
        matchIfFree(ours.index1, theirs.index1, pairs);
        matchIfFree(ours.index2, theirs.index2, pairs);
        weight += takeGroup(candidates);
    }
    return weight;
}

}  // namespace primary::packed
