/*
 * Translates minutiae between the engine's sets and standard finger records, and from either to
 * the card format. The two record layouts share one reader and one writer, steered by the
 * constants kIso and kAnsi. Conversion to a CompactTpl goes through a temporary FtrSet that
 * readMinutiae fills and encodeCompactTpl packs. In the other direction the minutiae are written
 * first and the header afterwards, because the header states how many were kept.
 */
#include "primary_engine/extraction/formats/standard_records.h"

#include <algorithm>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/result_codes.h"

namespace primary {
namespace {

using common::ByteReader;
using common::ByteSpan;
using common::ByteWriter;
using common::MutableByteSpan;

constexpr size_t kMinutiaSize = 6;
constexpr size_t kExtendedDataFieldSize = 2;
constexpr int kCoordinateBits = 14;
constexpr int kCoordinateMask = (1 << kCoordinateBits) - 1;
constexpr int kMaxWrittenCoordinate = 1024;
constexpr int kPixelsPerCm = 197;
constexpr int kBestQuality = 100;
constexpr uint8_t kAssumedRidgeRatio = 150;
constexpr int kCardAngleUnits = 64;
constexpr uint32_t kUnregisteredCbeffProduct = 0;

/// What the two standards do differently.
struct Standard {
    size_t lengthOffset;  ///< Of the low 16 bits of the record length.
    size_t headerSize;    ///< The minutia count is its last byte.
    int angleUnits;       ///< In a full turn.
    int maxConvertedMinutiae;

    // An ISO record with 40 minutiae takes 28 + 240 + 2 = 270 bytes.
    [[nodiscard]] size_t recordSize(int minutiae) const {
        return headerSize + minutiae * kMinutiaSize + kExtendedDataFieldSize;
    }

    /// Leaves `in` at the first minutia.
    int readCount(ByteReader& in) const { return in.seek(headerSize - 1).u8(); }
};

constexpr Standard kIso{.lengthOffset = 10, .headerSize = 28, .angleUnits = 256, .maxConvertedMinutiae = 60};
constexpr Standard kAnsi{.lengthOffset = 8, .headerSize = 30, .angleUnits = 180, .maxConvertedMinutiae = 90};

// The standards count angles counter-clockwise, the engine clockwise. Both conversions pass through whole
// degrees and truncate at each stage.
int angleOf(int dir, int angleUnits) {
    // Direction 60 becomes 270 degrees, which is 192 in ISO units and 135 in ANSI units. The
    // remainder turns the 360 degrees of direction 0 into 0, which keeps the result below
    // angleUnits.
    const int degrees = (kFullTurn - dir) * 3 / 2 % 360;
    return degrees * angleUnits / 360;
}

int directionOf(int angle, int angleUnits) {
    // Truncation makes the round trip inexact: direction 61 is written to ISO as 190 and read back
    // as 62. Adding a full turn keeps the result from going negative when an angle byte exceeds
    // its range, as an ANSI 255 (510 degrees) does.
    const int degrees = angle * 360 / angleUnits;
    return ((360 - degrees) * 2 / 3 + kFullTurn) % kFullTurn;
}

bool hasMagic(ByteSpan record) { return common::startsWith(record, "FMR"); }

// Compares the length stated in the header with the one its count implies. The size of `record`
// itself does not enter into it, so fmrExtent can pass a bare header.
bool follows(const Standard& standard, ByteSpan record) {
    if (!hasMagic(record)) return false;
    ByteReader in{record};
    const size_t statedLength = in.seek(standard.lengthOffset).u16be();
    return statedLength == standard.recordSize(standard.readCount(in)) && in.ok();
}

/// Returns false when the record is cut short.
bool readMinutiae(const Standard& standard, ByteSpan record, int limit, FtrMinutiae& minutiae) {
    ByteReader in{record};
    for (int left = std::min(standard.readCount(in), limit); left > 0; --left) {
        const int typeAndX = in.u16be();
        const int y = in.u16be() & kCoordinateMask;
        const int dir = directionOf(in.u8(), standard.angleUnits);
        in.skip(1);  // quality
        // The type sits in the top two bits and is stored one lower, so 1 becomes 0 and 0 becomes
        // -1. writeMinutiae adds the one back.
        minutiae.addMinutia({typeAndX & kCoordinateMask, y, dir, (typeAndX >> kCoordinateBits) - 1});
    }
    return in.ok();
}

int toCompactTpl(const Standard& standard, ByteSpan record, MutableByteSpan out, int& length) {
    if (!hasMagic(record)) return kBadRecord;
    FtrSet features;
    features.ridgeRatio = kAssumedRidgeRatio;
    // The read limit is 90 for both standards, so an ISO record cut short after its 60th minutia
    // but before its 90th is still refused, although at most 60 are passed on.
    if (!readMinutiae(standard, record, kMaxStoredMinutiae, features)) return kInvalidTemplate;
    const int written = encodeCompactTpl(features, out, ExtractParams{}, standard.maxConvertedMinutiae);
    if (written < 0) return written;
    length = written;
    return kOk;
}

/// Writes all that follows the header, and returns the number of minutiae written.
int writeMinutiae(const Standard& standard, const FtrMinutiae& minutiae, ByteWriter& out) {
    // A coordinate outside this range is dropped along with its minutia; a negative x would also
    // overwrite the type bits. The limit of 100 applies before this test, so later minutiae do not
    // take the place of dropped ones.
    const auto fits = [](int coordinate) { return coordinate >= 0 && coordinate <= kMaxWrittenCoordinate; };
    int written = 0;
    for (int i = 0; i < std::min(minutiae.minuCount, kMaxRecordMinutiae); ++i) {
        const FtrMinutia minutia = minutiae.minutia(i);
        if (!fits(minutia.x) || !fits(minutia.y)) continue;
        out.u16be((minutia.type + 1) << kCoordinateBits | minutia.x).u16be(minutia.y);
        out.u8(angleOf(minutia.dir, standard.angleUnits)).u8(kBestQuality);
        ++written;
    }
    out.fill(kExtendedDataFieldSize, 0);
    return written;
}

int writeRecord(const Standard& standard, const FtrMinutiae& minutiae, uint8_t* record,
                uint8_t fingerPosition, int width, int height) {
    constexpr uint8_t kMagicAndVersion[] = {'F', 'M', 'R', 0, ' ', '2', '0', 0};
    ByteWriter out{{record, standard.recordSize(kMaxRecordMinutiae)}};
    // The body goes first, since the length and the count in the header depend on how many
    // minutiae passed the range test.
    const int count = writeMinutiae(standard, minutiae, out.seek(standard.headerSize));
    const size_t length = standard.recordSize(count);

    out.seek(0).bytes(kMagicAndVersion);
    // The layouts are told apart by address, so callers must pass kIso or kAnsi itself and not a
    // copy. ISO has a four-byte length; ANSI has two bytes and then a product identifier. After
    // that the remaining 16 header bytes have the same layout.
    if (&standard == &kIso) {
        out.u32be(length);
    } else {
        out.u16be(length).u32be(kUnregisteredCbeffProduct);
    }
    out.u16be(0);  // capture equipment
    out.u16be(width).u16be(height).u16be(kPixelsPerCm).u16be(kPixelsPerCm);
    out.u8(1).u8(0);               // one finger view; reserved
    out.u8(fingerPosition).u8(0);  // the first view of a live, plain impression
    out.u8(kBestQuality).u8(count);
    return static_cast<int>(length);
}

// Rounds to the nearest tenth: 100 pixels at 500 dpi are 50.8 tenths and give 51.
int tenthsOfMillimetre(int pixels) { return static_cast<int>(pixels * 10 * 25.4 / 500 + 0.5); }

}  // namespace

bool isIsoFmr(ByteSpan bytes) { return follows(kIso, bytes); }
bool isAnsiFmr(ByteSpan bytes) { return follows(kAnsi, bytes); }

ByteSpan fmrExtent(const uint8_t* record) {
    // Thirty bytes reach the count in both layouts, at offset 27 for ISO and 29 for ANSI. A header
    // that does not pass as ISO is taken as ANSI without a further test.
    const ByteSpan header{record, kAnsi.headerSize};
    const Standard& standard = isIsoFmr(header) ? kIso : kAnsi;
    ByteReader in{header};
    return {record, standard.recordSize(standard.readCount(in))};
}

int isoFmrToCompactTpl(ByteSpan record, MutableByteSpan out, int& length) {
    return toCompactTpl(kIso, record, out, length);
}

int ansiFmrToCompactTpl(ByteSpan record, MutableByteSpan out, int& length) {
    return toCompactTpl(kAnsi, record, out, length);
}

int ftrSetToIsoFmr(const FtrMinutiae& minutiae, uint8_t* out, uint8_t fingerPosition, int width, int height) {
    return writeRecord(kIso, minutiae, out, fingerPosition, width, height);
}

int ftrSetToAnsiFmr(const FtrMinutiae& minutiae, uint8_t* out, uint8_t fingerPosition, int width,
                    int height) {
    return writeRecord(kAnsi, minutiae, out, fingerPosition, width, height);
}

int ftrSetToCard(const FtrMinutiae& minutiae, uint8_t* out) {
    const int count = std::min(minutiae.minuCount, kMaxRecordMinutiae);
    ByteWriter card{{out, 3 * static_cast<size_t>(count)}};
    for (int i = 0; i < count; ++i) {
        const FtrMinutia minutia = minutiae.minutia(i);
        card.u8(tenthsOfMillimetre(minutia.x)).u8(tenthsOfMillimetre(minutia.y));
        // The type takes the top two bits as 1 or 2, and a type of -1 also becomes 2. Type 1 with
        // direction 60 gives 2 << 6 | 48 = 176.
        card.u8(((minutia.type & 1) + 1) << 6 | angleOf(minutia.dir, kCardAngleUnits));
    }
    return static_cast<int>(card.position());
}

int isoFmrToCard(ByteSpan record, uint8_t* out) {
    // Clearing comes before reading, so a record that is cut short leaves the buffer all zero.
    std::fill_n(out, kCardBufferSize, 0);
    FtrMinutiae minutiae;
    if (!readMinutiae(kIso, record, kMaxRecordMinutiae, minutiae)) return kInvalidTemplate;
    return ftrSetToCard(minutiae, out);
}

}  // namespace primary
