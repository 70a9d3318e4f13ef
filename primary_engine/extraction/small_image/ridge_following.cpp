#include "primary_engine/extraction/small_image/ridge_following.h"

#include <algorithm>
#include <array>

#include "primary_engine/common/vector_math.h"
#include "primary_engine/extraction/small_image/cross_section.h"
#include "primary_engine/extraction/small_image/orientation_map.h"

namespace primary::small_image {
namespace {

bool areAdjacent(Point a, Point b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

Point neighbourTowards(int dir) {
    constexpr std::array<Point, 8> kNeighbours{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    return kNeighbours[(dir + 15) / 30 % 8];
}

/// A full list forgets its oldest position.
template <int Capacity>
void remember(common::BoundedList<Point, Capacity>& positions, Point position) {
    if (positions.full()) {
        std::shift_left(positions.begin(), positions.end(), 1);
        positions.truncate(Capacity - 1);
    }
    positions.append(position);
}

/// Gives `end` its direction from a position further back on its ridge.
void pointTowards(RidgeEnd& end, Point earlier, const RidgeScene& scene) {
    end.dir = lineDir(end.position, earlier);
    if (end.status != RidgeStatus::kMeetsRidge) return;
    const int refined = ridgeDirectionAt(end.position, earlier, end.dir, end.hitLabel, scene);
    if (refined >= 0) end.dir = refined;
}

/// One walk along a ridge. It strides until something stops it, then goes back a little and covers the last
/// stretch pixel by pixel, to find the exact end or a way on that the strides missed.
class RidgeWalk {
public:
    RidgeWalk(Point start, int dir, const RidgeScene& scene, Label label)
        : m_scene{scene}, m_label{label}, m_start{start}, m_startDir{dir}, m_position{start}, m_dir{dir} {}

    RidgeEnd run() {
        if (walk(Pace::kCoarse) == RidgeStatus::kLost) return m_end;
        const std::optional<Point> beforeRestart = goBack();
        if (walk(Pace::kFine) == RidgeStatus::kLost) return m_end;

        const std::optional<Point> earlier = m_history.size() >= 20 ? m_history[0] : beforeRestart;
        m_end.isShort = !earlier;
        if (earlier) pointTowards(m_end, *earlier, m_scene);
        drawRecent();
        drawTraceSegment(m_position, m_end.position, m_scene, m_label);
        return m_end;
    }

private:
    enum class Pace { kCoarse, kFine };

    /// The labels follow this many positions behind, so that the walk does not run into its own track.
    static constexpr int kLabelLag = 7;

    RidgeStatus walk(Pace pace) {
        // The border takes no labels, so nothing else would stop a walk that circles on it.
        for (size_t steps = m_scene.field.pixels().size(); steps > 0; --steps) {
            m_end.status = step(pace);
            if (m_end.status != RidgeStatus::kGoesOn) return m_end.status;
        }
        return m_end.status = RidgeStatus::kLost;
    }

    RidgeStatus step(Pace pace) {
        remember(m_recent, m_position);
        if (pace == Pace::kCoarse) {
            m_end.firstPositions.append(m_position);
        } else {
            remember(m_history, m_position);
        }

        const Point probe = m_position + (pace == Pace::kCoarse ? stepAlong(m_dir, 3) : fineStep());
        if (!m_scene.field.contains(probe) || m_scene.field[probe] == kBackground) {
            drawRecent();
            return RidgeStatus::kLost;
        }
        const std::optional<Point> next = recentre(probe, m_dir, m_scene.ridges);
        const RidgeStatus status = probeStatus(next, m_scene.labels, m_recent);
        if (status != RidgeStatus::kGoesOn) {
            m_end.position = status == RidgeStatus::kMeetsRidge ? *next : m_position;
            m_end.hitLabel = m_scene.labels[m_end.position];
            return status;
        }

        if (m_recent.size() >= kLabelLag) drawOldest();
        if (m_scene.field[*next] == kBackground) return RidgeStatus::kLost;
        moveTo(*next);
        return RidgeStatus::kGoesOn;
    }

    /// Next to the start, where the walk in the other direction may have left its track, the step is doubled.
    [[nodiscard]] Point fineStep() const {
        const Point step = neighbourTowards(m_dir);
        return areAdjacent(m_position, m_start) ? step + step : step;
    }

    void moveTo(Point position) {
        m_position = position;
        m_dir = alongOrientation(m_scene.field[position], m_dir);
    }

    /// Returns the oldest position still known, unless the walk was so short that it begins anew.
    std::optional<Point> goBack() {
        if (m_recent.size() < kLabelLag) {
            m_recent.clear();
            m_position = m_start;
            m_dir = m_startDir;
            return std::nullopt;
        }
        moveTo(m_recent[4]);
        m_recent.truncate(4);
        drawOldest();
        return m_recent[0];
    }

    void drawOldest() { drawTraceSegment(m_recent[0], m_recent[1], m_scene, m_label); }

    void drawRecent() {
        for (int i = 1; i < m_recent.size(); ++i)
            drawTraceSegment(m_recent[i - 1], m_recent[i], m_scene, m_label);
    }

    const RidgeScene& m_scene;
    Label m_label;
    Point m_start;
    int m_startDir;
    Point m_position;
    int m_dir;
    Track m_recent;
    common::BoundedList<Point, 21> m_history;  ///< The last positions at the fine pace.
    RidgeEnd m_end;
};

bool isMinutia(const RidgeEnd& end) {
    return end.status == RidgeStatus::kEnds || end.status == RidgeStatus::kMeetsRidge;
}

MinuCand candidateOf(const RidgeEnd& end) {
    return {end.position, end.dir, end.status == RidgeStatus::kEnds ? kEnding : kBifurcation};
}

/// In a full list the new candidate takes the last place.
void addCandidate(MinuCandList& candidates, const RidgeEnd& end) {
    if (candidates.size() == kMaxMinuCands) candidates.pop_back();
    candidates.push_back(candidateOf(end));
}

bool isFreshRidge(Point p, const RidgeScene& scene) {
    constexpr int kClearance = 3;
    if (!scene.field.contains(p, kClearance) || scene.field[p] == kBackground || scene.ridges[p] > 225)
        return false;
    for (int i = -kClearance; i <= kClearance; ++i) {
        if (scene.labels[p + Point{i, 0}] != kUntraced || scene.labels[p + Point{0, i}] != kUntraced)
            return false;
    }
    return true;
}

/// A short end takes its direction from the walk that went the other way: from the position seven strides
/// away, or six on a ridge that is short at both ends. It is dropped when the ridge is shorter than that.
void addShortEnd(MinuCandList& candidates, RidgeEnd end, const RidgeEnd& other, const RidgeScene& scene) {
    const int own = end.firstPositions.size();
    const int total = own + other.firstPositions.size();
    const int strides = isMinutia(other) && other.isShort && total == 7 ? 6 : 7;
    if (total <= strides) return;
    pointTowards(end, other.firstPositions[strides - own], scene);
    addCandidate(candidates, end);
}

}  // namespace

RidgeStatus probeStatus(std::optional<Point> next, const LabelMap& labels, const Track& recent) {
    if (!next) return RidgeStatus::kEnds;
    if (labels[*next] != kUntraced) return RidgeStatus::kMeetsRidge;
    return recent.contains(*next) ? RidgeStatus::kLoops : RidgeStatus::kGoesOn;
}

void drawTraceSegment(Point from, Point to, const RidgeScene& scene, Label label) {
    const Point across = std::abs(from.x - to.x) >= std::abs(from.y - to.y) ? Point{0, 1} : Point{1, 0};
    for (const Point p : bresenhamLine(from, to)) {
        if (scene.field.contains(p, 1))
            scene.labels[p - across] = scene.labels[p] = scene.labels[p + across] = label;
    }
}

int ridgeDirectionAt(Point fork, Point earlier, int dir, Label label, const RidgeScene& scene) {
    const int radius = roundDistance(fork, earlier);
    common::BoundedList<int, 2> branches;
    std::optional<Point> previousHit;
    for (int turn = -30; turn <= 30; ++turn) {
        const Point p = fork + stepAlong(wrapDir(dir + turn), radius);
        if (!scene.field.contains(p) || scene.labels[p] != label) continue;
        if (!previousHit || !areAdjacent(p, *previousHit)) branches.append(lineDir(fork, p));
        previousHit = p;
    }
    if (branches.empty()) return -1;

    const int orientation = scene.field[fork];
    const auto offFlow = [&](int branch) { return ortDiff(ortOfDir(branch), ortOfDir(orientation)); };
    return meanDir(std::ranges::min(branches, {}, offFlow), dir);
}

RidgeEnd followRidge(Point start, int dir, const RidgeScene& scene, Label label) {
    return RidgeWalk{start, dir, scene, label}.run();
}

std::optional<MinuCand> followRidgeEnd(Point start, int dir, const RidgeScene& scene, Label label) {
    const RidgeEnd end = followRidge(start, dir, scene, label);
    return isMinutia(end) ? std::optional{candidateOf(end)} : std::nullopt;
}

bool traceRidgeFrom(Point seed, const RidgeScene& scene, MinuCandList& candidates, Label& nextLabel) {
    const int dir = scene.field[seed];
    const std::optional<Point> start = recentre(seed, dir, scene.ridges, &scene.labels);
    if (!start || !isFreshRidge(*start, scene)) return false;

    const std::array ends{followRidge(*start, dir, scene, nextLabel),
                          followRidge(*start, oppositeDir(dir), scene, nextLabel)};
    for (const RidgeEnd& end : ends) {
        if (isMinutia(end) && !end.isShort) addCandidate(candidates, end);
    }
    for (const int i : {0, 1}) {
        if (isMinutia(ends[i]) && ends[i].isShort) addShortEnd(candidates, ends[i], ends[1 - i], scene);
    }
    ++nextLabel;
    return true;
}

MinuCandList scanRidgeSeeds(const RidgeScene& scene) {
    constexpr int kSeedSpacing = 8;
    MinuCandList candidates;
    Label nextLabel = 1;
    for (int y = kSeedSpacing / 2; y < scene.field.height(); y += kSeedSpacing) {
        for (int x = kSeedSpacing / 2; x < scene.field.width(); x += kSeedSpacing) {
            const Point seed{x, y};
            if (scene.labels[seed] == kUntraced && hasOrientation(scene.field[seed]))
                traceRidgeFrom(seed, scene, candidates, nextLabel);
        }
    }
    return candidates;
}

}  // namespace primary::small_image
