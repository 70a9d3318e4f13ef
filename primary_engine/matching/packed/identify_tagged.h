#pragma once

#include <cstdint>

/// One-to-many search over packed block templates. A probe is 750 bytes, and a gallery `count` such templates
/// laid end to end.
namespace primary {

/// Fills `order` with 0..count-1 so that the indexes of the ten highest `scores` come first, best first.
/// `count` is at most 65,536.
void DevAlgRankScores(const int* scores, int count, uint16_t* order);

/// Ranks a gallery like DevAlgRankScores, by a quick estimate of each template's likeness to `probe`. Returns
/// 1, or 0 for a null argument, a `count` outside 0..65,536 or lack of memory.
int DevAlgPrescreenTagged(const uint8_t* probe, const uint8_t* gallery, int count, uint16_t* order);

/// The index of the first template, in prescreen order, that matches `probe` at `level` (see passThreshold).
/// kNotIdentified when none does. kSearchNotStarted for a null argument, an empty gallery or no memory for
/// the prescreen; kOutOfMemory when other memory is lacking.
int DevAlgIdentifyTagged(const uint8_t* probe, const uint8_t* gallery, int count, int level);

}  // namespace primary
