#pragma once

#include "primary_engine/matching/packed/evidence.h"
#include "primary_engine/matching/packed/match_pairs.h"

namespace primary::packed {

/// Maps a sum of vote weights to the scale of the scores.
constexpr int calibrate(int votes) { return (votes * 929 + 1637) / 1000; }

/// False when few minutiae of two clear prints match, and those lie far from the good ones that do not.
bool centroidCheck(const Overlay& overlay);

/// The score that the votes are worth in the light of the other evidence.
int decisionScore(const Evidence& e);

/// The score of a pass: decisionScore, raised for strong evidence and lowered for whatever speaks against a
/// match. The nearer a score is to `threshold`, the harder it is looked at.
int judge(const Overlay& overlay, const Evidence& e, int threshold);

}  // namespace primary::packed
