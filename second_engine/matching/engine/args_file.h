#pragma once

#include <iosfwd>

#include "second_engine/common/tev_args.h"

/// The two stored forms of the arguments. They hold any values: nothing here checks a range.
namespace tevKNL {

/// The 21 fields in order, each a little-endian 32-bit number. Where the input is shorter the defaults stand.
void writeArgsBin(const TevArgs& args, std::ostream& out);
TevArgs readArgsBin(std::istream& in);

/// Three sections, each a header and then a line with a label and a number for each field.
void writeArgsText(const TevArgs& args, std::ostream& out);

/// Reads what writeArgsText writes; any single word may stand for a header or a label. It reads no further
/// than the last number. Throws imgStd::CLogicError 20 where an unsigned 32-bit number is due and does not
/// come, where a word is longer than 256 letters, and where more than 8 KiB, white space included, come
/// before the last number.
TevArgs readArgsText(std::istream& in);

}  // namespace tevKNL
