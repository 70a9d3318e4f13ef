#pragma once

#include "common/bytes.h"
#include "primary_engine/extraction/ftr_set.h"

/// Reads version 1 of the second engine's 512-byte 'C' template. Its CRC is not tested.
namespace primary {

/// Reads the cores and up to 120 minutiae. Returns kOk, kNoFeatureData (`fingerPosition` is not set then), or
/// kInvalidTemplate when it has no minutiae or is cut short.
int tplC1ToFtrSet(common::ByteSpan tpl, FtrSet& features, uint8_t& fingerPosition);

/// Converts it into a CompactTpl of at most kMaxDefaultCompactTplSize bytes and sets `length`. Returns the
/// same codes, kInvalidTemplate also without the 'C', and kBadArgument when `out` is too small.
int tplC1ToCompactTpl(common::ByteSpan tpl, common::MutableByteSpan out, int& length,
                      uint8_t& fingerPosition);

}  // namespace primary
