// Every template and record reader of the primary engine, each followed by a verification: CompactTpls,
// ISO and ANSI records, "VXM" records, DualTpls, the small-sensor library's templates, the second engine's
// 'C' template of version 1 and the compact card.
//
// An input is a byte that chooses the kind, the length of the first template in two bytes, and two templates.
// A kind byte of 8 and above leaves a standard record's length field as it came.

#include <algorithm>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "host/synthetic_finger.h"
#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/extract.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "primary_engine/extraction/formats/tpl_c1_reader.h"
#include "primary_engine/matching/tpl_format.h"
#include "primary_engine/matching/verify.h"
#include "second_engine/common/tev_args.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/feature_sets.h"
#include "tests/support/second_engine.h"
#include "tests/support/tagged_sets.h"

namespace fuzz {
namespace {

using common::Bytes;
using common::ByteSpan;
using namespace primary;

// The order is part of the input format, since the kind byte is taken modulo `kKinds`. With eight
// kinds, 1 and 9 both mean an ISO record, and 9 keeps its length field as it came.
enum Kind : uint8_t {
    kCompactTpl,
    kIsoRecord,
    kAnsiRecord,
    kRecord,
    kDualTpl,
    kMiniTpl,
    kTplC1,
    kCard,
    kKinds
};

/// Room for whatever any header can claim.
constexpr size_t kRoom = 20000;

// Cuts `bytes` to `size`, or pads it with zeros when it is shorter.
Bytes resized(ByteSpan bytes, size_t size) {
    Bytes copy(size);
    std::copy_n(bytes.begin(), std::min(size, bytes.size()), copy.begin());
    return copy;
}

/// A standard record whose length field states what its count gives, in a buffer of that length.
Bytes withRecordLength(Kind kind, ByteSpan given) {
    // The last byte of either header is the minutia count. Each minutia takes 6 bytes and 2 more
    // close the record, so an ISO record that counts 30 becomes 28 + 180 + 2 = 210 bytes.
    const size_t headerSize = kind == kIsoRecord ? 28 : 30;
    const size_t lengthOffset = kind == kIsoRecord ? 10 : 8;
    // The record is first made at least as long as its header, so that the count byte can be read.
    // An empty input thus counts no minutiae and gives an ISO record of 30 bytes.
    Bytes record = resized(given, std::max(given.size(), headerSize));
    const size_t size = headerSize + 6 * size_t{record[headerSize - 1]} + 2;
    record.resize(size);
    common::ByteWriter{record}.seek(lengthOffset).u16be(size);
    return record;
}

// Compares twice, with lengths and then through bare pointers. The scores are ignored, as
// arbitrary templates may well be refused; what counts is the time of the first call and that
// neither call fails in memory.
void verify(ByteSpan first, ByteSpan second, AlgContext* context) {
    requireQuick([&] { DevAlgVerify(first, second, context); });

    // The same with no lengths given, from buffers long enough for any header's claim.
    const Bytes firstRoom = resized(first, kRoom);
    const Bytes secondRoom = resized(second, kRoom);
    DevAlgVerify(firstRoom.data(), secondRoom.data(), context);
}

/// The compact template that a reader makes of a 'C' template, verified.
void readTplC1(ByteSpan tpl, ByteSpan other, AlgContext* context) {
    Bytes compact(kMaxDefaultCompactTplSize);
    int length = 0;
    uint8_t finger = 0;
    // A refused template ends the run here. An accepted one must fit its buffer, and is then
    // compared with itself and with the input's other template.
    if (tplC1ToCompactTpl(tpl, compact, length, finger) != kOk) return;
    require(length >= 0 && static_cast<size_t>(length) <= compact.size(), "the template fits its buffer");
    compact.resize(length);
    verify(compact, compact, context);
    verify(compact, other, context);
}

// A refusal is a valid outcome. Otherwise the length counts bytes, so 299 would fail as no
// multiple of three and 303 as more than 100 minutiae.
void readCard(ByteSpan record) {
    Bytes card(kCardBufferSize);
    const int length = isoFmrToCard(record, card.data());
    require(length == kInvalidTemplate || (length >= 0 && length <= 300 && length % 3 == 0),
            "a card holds three bytes for each of at most 100 minutiae");
}

// Writes the layout that `run` reads: the kind, the length of `first` as 16 bits with the low byte
// first, then both templates. `first` must therefore be shorter than 65536 bytes; `second` needs
// no length because it takes what is left.
Bytes inputOf(Kind kind, const Bytes& first, const Bytes& second) {
    Bytes header(3);
    common::ByteWriter{header}.u8(uint8_t{kind}).u16le(first.size());
    return support::joined({header, first, second});
}

}  // namespace

std::vector<Bytes> seeds() {
    std::vector<Bytes> inputs;
    struct Made {
        Bytes compact, iso, ansi, mini, dual;
    };
    const auto make = [](int finger, int impression) {
        host::Print print = host::syntheticPrint(finger, impression, 256, 320);
        Made made{Bytes(kMaxCompactTplSize), Bytes(kMaxIsoFmrSize), Bytes(kMaxAnsiFmrSize), Bytes(), Bytes()};
        int32_t length = 0;
        // The extractors take a writable image, so each gets a fresh copy of the pixels and none
        // depends on what an earlier one did to them.
        Bytes image = print.pixels;
        DevAlgExtractCompact(256, 320, image.data(), 500, made.compact.data(), &length, nullptr);
        made.compact.resize(length);
        image = print.pixels;
        DevAlgExtractIso(256, 320, image.data(), 500, made.iso.data(), &length, 1, nullptr);
        made.iso.resize(length);
        image = print.pixels;
        DevAlgExtractAnsi(256, 320, image.data(), 500, made.ansi.data(), &length, 1, nullptr);
        made.ansi.resize(length);

        const host::Print narrow = host::syntheticPrint(finger, impression, 160, 160);
        made.mini.resize(kQvxMiniMaxTplSize);
        void* handle = nullptr;
        QvxMiniCreate(&handle);
        QvxMiniExtract(handle, narrow.pixels.data(), 160, 160, made.mini.data(), &length, 0);
        QvxMiniDestroy(handle);
        // `length` still holds the ANSI record's length if this extractor does not set it. The
        // clamp keeps the size between 1 and the buffer's limit whatever is in it.
        made.mini.resize(std::clamp(length, 1, static_cast<int32_t>(kQvxMiniMaxTplSize)));

        // A dual template is the packed half, brought to exactly `kDualCompactOffset` bytes, with
        // the compact template right behind it.
        made.dual = resized(support::taggedTplOf(print), kDualCompactOffset);
        made.dual.insert(made.dual.end(), made.compact.begin(), made.compact.end());
        return made;
    };
    // Each finger gives two impressions, which become the two templates of an input. The loop
    // covers every kind except `kTplC1`, whose seed is built at the end.
    for (const int finger : {1, 2}) {
        const Made first = make(finger, 1);
        const Made second = make(finger, 2);
        inputs.push_back(inputOf(kCompactTpl, first.compact, second.compact));
        inputs.push_back(inputOf(kIsoRecord, first.iso, second.iso));
        inputs.push_back(inputOf(kAnsiRecord, first.ansi, second.ansi));
        // The two records wrap different contents, a compact template and an ISO record, so one
        // seed covers both.
        inputs.push_back(
            inputOf(kRecord, support::tplRecordOf(first.compact), support::tplRecordOf(second.iso)));
        inputs.push_back(inputOf(kDualTpl, first.dual, second.dual));
        inputs.push_back(inputOf(kMiniTpl, first.mini, second.mini));
        // `readCard` uses only the first template; the second is there to fill the layout.
        inputs.push_back(inputOf(kCard, first.iso, second.compact));
    }
    inputs.push_back(inputOf(kCompactTpl,
                             support::compactTplOf(support::withUniformMap(support::randomFeatures(1), 30)),
                             support::compactTplOf(support::randomFeatures(2))));

    tevKNL::FtrRecord record = support::recordWith({{100, 120, 40, 1, 60}, {140, 200, 90, 0, 60}});
    record.header.fingerPosition = 2;
    inputs.push_back(inputOf(kTplC1, support::packed(record, tevKNL::kFormatC1),
                             support::compactTplOf(support::randomFeatures(3))));
    return inputs;
}

// Splits the input into two templates, repairs the lengths of standard records unless told not to,
// and hands them to the reader for their kind. The 'C' template and the card have checks of their
// own; the other kinds go straight to verification.
void run(ByteSpan input) {
    common::ByteReader in{input};
    const uint8_t kindByte = in.u8();
    const auto kind = static_cast<Kind>(kindByte % kKinds);
    const size_t firstSize = in.u16le();
    // A length beyond the end of the input is cut to what is there, so 65535 in a short input
    // gives everything to the first template and leaves the second empty.
    const ByteSpan given = in.bytes(std::min(firstSize, in.remaining()));
    const ByteSpan rest = in.bytes(in.remaining());
    const bool asGiven = kindByte >= kKinds;
    const bool standard = kind == kIsoRecord || kind == kAnsiRecord;
    const Bytes first =
        standard && !asGiven ? withRecordLength(kind, given) : Bytes{given.begin(), given.end()};
    const Bytes second =
        standard && !asGiven ? withRecordLength(kind, rest) : Bytes{rest.begin(), rest.end()};

    AlgContext* context = nullptr;
    DevAlgCreate(&context);
    const AlgContextPtr owner{context};
    if (kind == kTplC1) return readTplC1(first, second, context);
    if (kind == kCard) return readCard(first);
    verify(first, second, context);
    // Comparing the first template with itself still exercises the matcher when the second one
    // cannot be read.
    verify(first, first, context);
    // This must hold for any pair, even one that has just been compared successfully with a
    // context.
    require(DevAlgVerify(first, second, nullptr) < 0, "no comparison without a context");
}

}  // namespace fuzz
