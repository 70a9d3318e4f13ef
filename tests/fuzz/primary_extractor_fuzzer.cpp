// The primary engine's main extractor, in all its outputs, and its quality ratings on images of any size;
// what it writes is verified against itself.
//
// An input is an Operation byte, the width and the height, and pixels that are repeated to fill the image.

#include <algorithm>

#include "host/synthetic_finger.h"
#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "primary_engine/extraction/quality.h"
#include "primary_engine/matching/verify.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/image_input.h"

namespace fuzz {
namespace {

using common::Bytes;
using common::ByteSpan;
using namespace primary;

// The input's first byte modulo `kOperations` selects one of these, so 7 means `kQuality`. A new
// operation belongs before `kOperations`, which must stay the count.
enum Operation : uint8_t { kExtract, kExtractIso, kExtractAnsi, kQuality, kOperations };

/// Whatever the extractor writes, verification can read.
void verifyItself(ByteSpan tpl, AlgContext* context) {
    // A negative score is an error code, so any score from 0 up passes, however poor the image
    // was.
    int score = 0;
    requireQuick([&] { score = DevAlgVerify(tpl, tpl, context); });
    require(score >= 0, "a written template can be verified");
}

// Extracts into a buffer of the largest size for the chosen format, checks the code and the
// length, then verifies the result. The image has at least one byte, so that a zero side still
// comes with a real pointer.
void extract(Operation operation, int width, int height, ByteSpan pixels) {
    Bytes image = repeated(pixels, static_cast<size_t>(std::max(width * height, 1)));
    AlgContext* context = nullptr;
    DevAlgCreate(&context);
    const AlgContextPtr owner{context};
    // Starts out invalid, so that an extractor that reports success without setting the length
    // fails the check below.
    int32_t length = -1;
    int code = 0;
    Bytes tpl;
    if (operation == kExtract) {
        // Narrow images give the small-sensor library's templates, which have a size limit of
        // their own.
        tpl.resize(width <= kNarrowSensorWidth ? kQvxMiniMaxTplSize : kMaxDefaultCompactTplSize);
        code = DevAlgExtract(width, height, image.data(), 500, tpl.data(), &length, context);
    } else if (operation == kExtractIso) {
        tpl.resize(kMaxIsoFmrSize);
        code = DevAlgExtractIso(width, height, image.data(), 500, tpl.data(), &length, 1, context);
    } else {
        tpl.resize(kMaxAnsiFmrSize);
        code = DevAlgExtractAnsi(width, height, image.data(), 500, tpl.data(), &length, 2, context);
    }
    // `readImageInput` yields sides of 0 to 2099, so both ends of the accepted range are crossed:
    // 15 and 2049 must give `kBadImageSize`. An accepted size may still fail for other reasons.
    const bool accepted = width >= 16 && height >= 16 && width <= 2048 && height <= 2048;
    require(accepted || code == kBadImageSize, "a side outside 16..2048 is refused");
    // A poor image still gives a template, except from the small-sensor library.
    const bool smallSensor = operation == kExtract && width <= kNarrowSensorWidth;
    if (code != kOk && (code != kExtractionFailed || smallSensor)) return;
    require(length > 0 && static_cast<size_t>(length) <= tpl.size(), "the template fits its buffer");
    // Verification must see only the bytes written, not the unused rest of the buffer.
    tpl.resize(length);
    verifyItself(tpl, context);
}

// Unlike extraction, a rating has no way to refuse here: even a zero side must give a value in
// 0..100 from both functions.
void rate(int width, int height, ByteSpan pixels) {
    const Bytes image = repeated(pixels, static_cast<size_t>(std::max(width * height, 1)));
    const int quality = QvxEx_GetQuality(width, height, image.data(), nullptr);
    require(quality >= 0 && quality <= 100, "the quality is 0..100");
    const int plain = DevAlgGetQuality(width, height, image.data());
    require(plain >= 0 && plain <= 100, "the quality is 0..100");
}

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    int finger = 0;
    // The sizes begin at the smallest accepted width, and each has a finger of its own. All sides
    // are below 420, so `readImageInput` gives them back unchanged.
    for (const auto& [width, height] : {std::pair{16, 40}, {96, 96}, {160, 200}, {193, 240}, {256, 360}}) {
        const host::Print print = host::syntheticPrint(++finger, 1, width, height);
        for (const Operation operation : {kExtract, kExtractIso, kExtractAnsi, kQuality})
            inputs.push_back(imageInput(operation, width, height, print.pixels));
    }
    return inputs;
}

void run(ByteSpan bytes) {
    // Unmarked sides are taken modulo 420: a stored 1000 becomes 160, but stays 1000 behind the
    // `kAnySide` marker.
    const ImageInput input = readImageInput(bytes, 420);
    const auto operation = static_cast<Operation>(input.operation % kOperations);
    if (operation == kQuality) return rate(input.width, input.height, input.data);
    extract(operation, input.width, input.height, input.data);
}

}  // namespace fuzz
