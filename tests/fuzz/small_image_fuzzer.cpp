// The small-image extractor and its quality rating on images of any accepted size, and the operations on
// packed block templates on any bytes.

#include <algorithm>

#include "common/byte_reader.h"
#include "host/synthetic_finger.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/small_image/extract_tagged.h"
#include "primary_engine/extraction/small_image/grey_quality.h"
#include "primary_engine/extraction/small_image/tagged_operations.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/image_input.h"

namespace fuzz {
namespace {

using common::ByteReader;
using common::Bytes;
using common::ByteSpan;
using namespace primary;

/// An input is one of these bytes, then the width and the height, or the offset and a spare, and the data.
enum Operation : uint8_t { kExtract, kRate, kJoin, kOperations };

void extract(int width, int height, ByteSpan pattern) {
    // At least one pixel is made, so the buffer is not empty even when a side is 0.
    Bytes image = repeated(pattern, std::max(width * height, 1));
    Bytes tpl(kTaggedTplSize);
    const int code = DevAlgExtractTagged(image.data(), width, height, tpl.data());
    // Too few features is a proper answer for arbitrary pixels. Every other code has to pass the
    // checks below, so a different error fails the run.
    if (code == kTooFewFeatures) return;

    const TaggedFtrSet set = decodeTaggedTpl(tpl);
    // The last two decimal digits hold the count: a code of 1237 must come with 37 minutiae.
    require(code > 0 && code % 100 == set.minu.size(), "the code counts the minutiae");
    // The validity check may turn down a set of fewer than three minutiae, which the extractor may
    // still return.
    require(checkTaggedFtrSet(set) || set.minu.size() < 3, "the template is valid");
    for (const TaggedMinu& minutia : set.minu)
        require(minutia.x < width && minutia.y < height && minutia.dir < kFullTurn,
                "minutiae lie in the image");
}

void rate(int width, int height, ByteSpan pattern) {
    const Bytes image = repeated(pattern, std::max(width * height, 1));
    const int quality = DevAlgGetQualitySmall(image.data(), width, height);
    require(quality >= 0 && quality <= 100, "the quality is 0..100");
}

void join(uint16_t offsetY, ByteSpan both) {
    // Each half of the data is repeated to a full template, so short input fills both: 7 bytes are
    // split into 3 and 4.
    const Bytes upper = repeated(both.first(both.size() / 2), kTaggedTplSize);
    const Bytes lower = repeated(both.subspan(both.size() / 2), kTaggedTplSize);
    Bytes joined(kTaggedTplSize);
    require(DevAlgJoinTagged(upper.data(), lower.data(), offsetY, joined.data()) == 1,
            "any two templates join");
    if (upper[1] < TaggedFtrSet::kHeaderLen) return;  // Its blocks overwrite its own header.

    MinuList before;
    MinuList after;
    DevAlgGetTaggedMinu(upper.data(), &before);
    DevAlgGetTaggedMinu(joined.data(), &after);
    // The sizes are compared first because std::equal takes its length from `before` alone and
    // would run past the end of a shorter `after`.
    require(after.size() >= before.size() && std::equal(before.begin(), before.end(), after.begin()),
            "the upper part keeps its minutiae");
}

Bytes inputOf(Operation operation, int first, int second, ByteSpan data) {
    // Five bytes precede the data: one for the operation and two for each number.
    Bytes input(5 + data.size());
    common::ByteWriter{input}.u8(uint8_t{operation}).u16le(first).u16le(second).bytes(data);
    return input;
}

}  // namespace

// Each of the five sizes gives one input per operation, fifteen in all.
std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    int finger = 0;
    for (const Point size :
         {Point{17, 33}, Point{64, 64}, Point{97, 111}, Point{160, 160}, Point{200, 280}}) {
        host::Print print = host::syntheticPrint(++finger, 1, size.x, size.y);
        inputs.push_back(inputOf(kExtract, size.x, size.y, print.pixels));
        inputs.push_back(inputOf(kRate, size.x, size.y, print.pixels));
        Bytes tpl(kTaggedTplSize);
        DevAlgExtractTagged(print.pixels.data(), size.x, size.y, tpl.data());
        // The template is repeated to twice its size, so both halves that join() cuts are the same
        // template, and the offset is the height of the image.
        inputs.push_back(inputOf(kJoin, size.y, 0, repeated(tpl, 2 * kTaggedTplSize)));
    }
    return inputs;
}

void run(ByteSpan input) {
    ByteReader in{input};
    const int operation = in.u8() % kOperations;
    const uint16_t first = in.u16le();
    const uint16_t second = in.u16le();
    const ByteSpan data = in.bytes(in.remaining());
    // One more than the largest side, so that the remainder can reach that side itself.
    constexpr int kSides = kMaxSmallImageSide + 1;
    if (operation == kExtract) extract(first % kSides, second % kSides, data);
    // The rating also gets sides up to 50 above the limit, and must still answer within 0..100.
    if (operation == kRate) rate(first % (kSides + 50), second % (kSides + 50), data);
    // The offset is passed on in its full 16-bit range, and the second number goes unused.
    if (operation == kJoin) join(first, data);
}

}  // namespace fuzz
