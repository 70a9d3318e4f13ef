#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/alg_context.h"
#include "primary_engine/extraction/formats/ort_map_codec.h"
#include "primary_engine/extraction/ftr_set.h"

/// The CompactTpl, the primary engine's stored template. Fields are little-endian.
///
///     u8   flags: 1 deviations, 2 singular points, 4 orientation map
///     u8   ridge ratio
///     u24  origin: x + 2048 in the high 12 bits, y + 2048 in the low
///     u16  number of minutiae, then a point for each, followed by its deviation (u8) with flag 1
///     u8   with flag 2: number of singular points, then a point for each
///          with flag 4: the orientation-map block
///
/// A point is a u32: from the top, 11 bits each of x and y from the origin, 2 of type and 8 of direction
/// (0..239, as in an FtrSet).
namespace primary {

constexpr size_t kCompactHeaderSize = 7;
constexpr int kCompactFlagsLimit = 32;  ///< The first byte is below this; other formats start with a letter.
constexpr int kMaxStoredMinutiae = 90;
constexpr int kMaxStoredSingularPoints = 5;

/// The most that the encoder writes with the default options, and with any.
constexpr size_t kMaxDefaultCompactTplSize =
    kCompactHeaderSize + 4 * kMaxStoredMinutiae + 1 + 4 * kMaxStoredSingularPoints;
constexpr size_t kMaxCompactTplSize = kMaxDefaultCompactTplSize + kMaxStoredMinutiae + kMaxOrtMapBlockSize;

/// Writes the first `maxMinutiae` minutiae and five singular points that lie within 2047 pixels of the
/// origin, with what the `tpl...` members of `options` ask for. Returns the length, or kBadArgument when
/// `out` is too small.
int encodeCompactTpl(const FtrSet& features, common::MutableByteSpan out, const ExtractParams& options,
                     int maxMinutiae = kMaxStoredMinutiae);

/// The same for callers that state no capacity: `out` has room for what the context's options can give.
int encodeCompactTpl(const FtrSet& features, uint8_t* out, const AlgContext& context);

/// Fills all of `features` but `minuMatched`. Returns the length without the map block, or kInvalidTemplate
/// when the template leaves its bytes or does not fit an FtrSet. Bytes after the template are ignored.
int decodeCompactTpl(common::ByteSpan tpl, FtrSet& features);

/// Sets `length` to the length without the map block. Returns kOk or kInvalidTemplate.
int compactTplLength(common::ByteSpan tpl, int& length);

/// The number of minutiae that the header announces; 0 for null.
int compactTplCount(const uint8_t* tpl);

/// The bytes that the template at `tpl` claims by its own counts; none for null. A map block has no stored
/// length, so it is given the most it can take; the decoder stops where it ends.
common::ByteSpan compactTplExtent(const uint8_t* tpl);

/// Whether `bytes` start with "VXM", as the engine adapter's template records do.
bool isTplRecord(common::ByteSpan bytes);

/// Checks the counts of a template against its `length`; the map block is not examined, nor is a "VXM"
/// record. Returns kOk, kBadRecord, kSingularCountMissing, kTooManySingularPoints, kInvalidTemplate (more
/// minutiae than an FtrSet holds) or kNullTemplate.
///
/// It refuses five singular points, which the encoder can write, so it must not gate comparisons.
int DevAlgCheckTpl(const uint8_t* tpl, int length);

}  // namespace primary
