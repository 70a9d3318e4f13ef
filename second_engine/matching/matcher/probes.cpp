/*
 * Chooses the alignment that most others agree with. Each candidate pair, with the rotation of its
 * hypothesis, maps a set of probe points from B into A. probeConsensus finds where the mapped
 * points of one probe gather, and voteProbes rewards the candidates that come close to these
 * places over all probes. Entry i of `mapped` belongs to candidate i in every probe, which is what
 * lets the votes add up.
 */
#include "second_engine/matching/matcher/probes.h"

#include <algorithm>
#include <array>

namespace tevKNL::matcher {
namespace {

/// 128 for the same point, and 0 from 62 pixels on; nothing from 63 on.
std::optional<int> closeness(Point first, Point second) {
    const Point offset = first - second;
    if (!isShorterThan(offset, 63)) return std::nullopt;
    return falloff(31, lengthOf(offset) / 2);
}

/// Five rows of five, a quarter of the image apart, around the centroid of the candidates.
void layOutProbes(const MatchSide& b, std::span<const WeightedPair> candidates, Probes& probes) {
    Point sum;
    for (const WeightedPair& candidate : candidates) sum = sum + b.position(candidate.b);
    // Divides the sum below, so there must be at least one candidate.
    const int count = static_cast<int>(candidates.size());
    const Point centroid{sum.x / count, sum.y / count};
    // In an image 400 wide the columns lie at -200, -100, 0, 100 and 200 from the centroid. Probes
    // may fall outside the image, as they are only points to map.
    const Point step{b.record.header.width / 4, b.record.header.height / 4};

    auto probe = probes.begin();
    for (int row = -2; row <= 2; ++row) {
        for (int col = -2; col <= 2; ++col)
            (probe++)->position = centroid + Point{col * step.x, row * step.y};
    }
}

}  // namespace

void probeConsensus(ProbePoint& probe, int quorum) {
    // Each candidate follows every other that puts the probe close to where it does, itself included. Two
    // candidates are as close the one way as the other, so each two are measured once.
    const int count = probe.mapped.size();
    std::array<int, kMaxAlignmentCandidates> support{};
    std::array<int, kMaxAlignmentCandidates> followers{};
    for (int leader = 0; leader < count; ++leader) {
        for (int other = leader; other < count; ++other) {
            const std::optional<int> weight = closeness(probe.mapped[leader], probe.mapped[other]);
            if (!weight) continue;
            support[leader] += *weight;
            ++followers[leader];
            // The candidate itself was counted just above and must not count twice.
            if (other == leader) continue;
            support[other] += *weight;
            ++followers[other];
        }
    }

    int bestSupport = 0;
    int bestFollowers = 0;
    for (int leader = 0; leader < count; ++leader) {
        if (support[leader] > bestSupport) {
            bestSupport = support[leader];
            bestFollowers = followers[leader];
            probe.consensus = probe.mapped[leader];
        }
    }
    // With three of four candidates on the same point, each of them has 3 * 128 = 384 and three
    // followers. A quorum of 3 gives the probe weight 384, and one of 4 silences it.
    probe.weight = bestFollowers >= quorum ? bestSupport : 0;
}

std::optional<int> voteProbes(const Probes& probes) {
    std::array<int, kMaxAlignmentCandidates> votes{};
    for (const ProbePoint& probe : probes) {
        // A silent probe may still hold a consensus from an earlier use, so it must not be read.
        if (probe.weight == 0) continue;
        for (int candidate = 0; candidate < probe.mapped.size(); ++candidate) {
            votes[candidate] +=
                closeness(probe.mapped[candidate], probe.consensus).value_or(0) * probe.weight;
        }
    }
    // The first of equal candidates wins. No votes at all means that no probe reached its quorum.
    const auto winner = std::ranges::max_element(votes);
    if (*winner == 0) return std::nullopt;
    return static_cast<int>(winner - votes.begin());
}

std::optional<int> voteAlignment(const MatchSide& a, const MatchSide& b, const Hypotheses& hypotheses,
                                 std::span<const WeightedPair> candidates, int quorum, Probes& probes) {
    layOutProbes(b, candidates, probes);
    for (ProbePoint& probe : probes) {
        // The probes are used again from call to call, and old points would shift the candidate
        // indices.
        probe.mapped.clear();
        for (const WeightedPair& candidate : candidates) {
            const Point offset = probe.position - b.position(candidate.b);
            // The probe keeps its offset from the candidate's minutia, turned into A's frame. An
            // error in the rotation shows more the farther the probe lies from that minutia, which
            // is why the probes are spread out.
            probe.mapped.append(a.position(candidate.a) + rotate(offset, hypotheses[candidate].rotation));
        }
        probeConsensus(probe, quorum);
    }
    return voteProbes(probes);
}

}  // namespace tevKNL::matcher
