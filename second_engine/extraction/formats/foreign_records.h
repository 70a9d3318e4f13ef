#pragma once

#include "common/bytes.h"
#include "second_engine/common/ftr_record.h"

/// The formats that are not this engine's own: finger minutia records of ISO/IEC 19794-2:2005 and
/// ANSI INCITS 378-2004, and the primary engine's compact template.
namespace tevKNL {

constexpr size_t kMaxIsoRecordSize = 480;   ///< 75 minutiae
constexpr size_t kMaxAnsiRecordSize = 800;  ///< 128 minutiae

/// What a standard record says about the touch that it holds.
struct FingerView {
    int width = 0;
    int height = 0;
    uint8_t fingerPosition = 0;
    uint8_t impression = 0;  ///< 0..15
    uint8_t quality = 0;
};

/// Writes the first 75 minutiae, less those beyond x or y 1024, and returns the record's length. The finger
/// position is always 7. `out` holds kMaxIsoRecordSize bytes; those behind the record are left alone.
size_t writeIsoRecord(const FtrRecord& record, int width, int height, common::MutableByteSpan out);

/// Writes the first 128 minutiae, less those beyond x 820 or y 1024 and those at the position of an earlier
/// one, and returns the record's length. `out` holds kMaxAnsiRecordSize bytes.
size_t writeAnsiRecord(const FtrRecord& record, const FingerView& view, common::MutableByteSpan out);

/// Each reads the first 200 minutiae into an empty record, which gets level 2 and a fixed image size
/// whatever the input states: 256 x 360, 820 x 1000 and 400 x 400. The first three singular points of a
/// compact template become cores. Throws imgStd::CLogicError 15 when the bytes end before their entries do.
void readIsoRecord(common::ByteSpan bytes, FtrRecord& record);
void readAnsiRecord(common::ByteSpan bytes, FtrRecord& record);
void readCompactTpl(common::ByteSpan bytes, FtrRecord& record);

/// The bytes that begin at `start`, as far as their own header says they go (for a compact template: up to
/// its orientation map).
common::ByteSpan isoRecordAt(const uint8_t* start);
common::ByteSpan ansiRecordAt(const uint8_t* start);
common::ByteSpan compactTplAt(const uint8_t* start);

}  // namespace tevKNL
