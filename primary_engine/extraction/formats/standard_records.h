#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/ftr_set.h"

/// Finger minutia records of ISO/IEC 19794-2:2005 and ANSI INCITS 378 with one finger view, and the ISO
/// compact card format. Positions are taken as 500 dpi, whatever resolution a record states.
namespace primary {

constexpr int kMaxRecordMinutiae = 100;

/// The most that the writers write.
constexpr size_t kMaxIsoFmrSize = 30 + 6 * kMaxRecordMinutiae;
constexpr size_t kMaxAnsiFmrSize = 32 + 6 * kMaxRecordMinutiae;

/// The size of the buffer that isoFmrToCard fills.
constexpr size_t kCardBufferSize = 512;

/// Whether `bytes` start with "FMR" and state the length that their minutia count gives in that standard.
bool isIsoFmr(common::ByteSpan bytes);
bool isAnsiFmr(common::ByteSpan bytes);

/// The bytes that its count gives the record at `record`, which is of either standard and at least 30 bytes
/// long.
common::ByteSpan fmrExtent(const uint8_t* record);

/// Converts the first 60 minutiae of an ISO record, or the first 90 of an ANSI record, into a CompactTpl of
/// at most kMaxDefaultCompactTplSize bytes. Returns kOk and sets `length`, or kBadRecord without "FMR",
/// kInvalidTemplate when the record is cut short, or kBadArgument when `out` is too small.
int isoFmrToCompactTpl(common::ByteSpan record, common::MutableByteSpan out, int& length);
int ansiFmrToCompactTpl(common::ByteSpan record, common::MutableByteSpan out, int& length);

/// Writes a record of those among the first 100 minutiae that lie within 0..1024 on both axes. `out` has room
/// for kMaxIsoFmrSize or kMaxAnsiFmrSize bytes. Returns the length.
int ftrSetToIsoFmr(const FtrMinutiae& minutiae, uint8_t* out, uint8_t fingerPosition, int width, int height);
int ftrSetToAnsiFmr(const FtrMinutiae& minutiae, uint8_t* out, uint8_t fingerPosition, int width, int height);

/// Writes three bytes for each of the first 100 minutiae: x and y in tenths of a millimetre (modulo 256),
/// then type and angle. Returns the length.
int ftrSetToCard(const FtrMinutiae& minutiae, uint8_t* out);

/// Clears kCardBufferSize bytes of `out` and writes the minutiae of an ISO record there as ftrSetToCard does.
/// The record's magic is not tested. Returns the length, or kInvalidTemplate when the record is cut short.
int isoFmrToCard(common::ByteSpan record, uint8_t* out);

}  // namespace primary
