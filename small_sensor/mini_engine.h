#pragma once

#include <cstdint>
#include <utility>

#include "primary_engine/extraction/alg_context.h"

/// The small-sensor library: the primary engine's main extractor and pair-table matcher, set for prints
/// that hold few minutiae. Its codes are the primary engine's.
namespace mini {

/// What one handle of the library owns.
class MiniEngine {
public:
    /// Null when memory is short.
    static MiniEngine* create();

    /// Writes the template of a `width` x `height` image at 500 dpi to `tpl`, which must hold
    /// kQvxMiniMaxTplSize bytes, and its length to `length`. The image is only read. Returns kOk, or:
    /// - kBadImageSize for a side outside 16..2048, or an image whose orientation map leaves no room;
    /// - kExtractionFailed for ridges too unclear, kTooFewFeatures for too few minutiae to tell prints apart;
    /// - kOutOfMemory.
    int extract(const uint8_t* image, int32_t width, int32_t height, uint8_t* tpl, int32_t& length);

    /// The score of two templates, 0 and up, above 48 a match; or kInvalidTemplate for bytes that are not a
    /// template of this library, or kOutOfMemory. Reads at most kQvxMiniMaxTplSize bytes of each.
    int match(const uint8_t* first, const uint8_t* second);

private:
    explicit MiniEngine(primary::AlgContextPtr context) : m_context{std::move(context)} {}

    primary::AlgContextPtr m_context;
};

}  // namespace mini
