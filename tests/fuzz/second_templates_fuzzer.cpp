// Every template and record reader of the second engine, followed by comparisons and a merge.
//
// An input is a byte that chooses the kind, the length of the first template in two bytes, and two templates.

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "host/synthetic_finger.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "second_engine/extraction/extractor.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/matching/engine/engine.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/second_engine.h"

namespace fuzz {
namespace {

using common::Bytes;
using common::ByteSpan;
using namespace tevKNL;

// The native formats in which seeds() stores its templates and in which readAndRewrite() writes
// each accepted record back.
constexpr std::array kNativeFormats = {kFormatC1, kFormatC2, kFormatC3, kFormatPS};

// One row of the dispatch table. `bytesAt` works out a template's extent from its start alone and
// `match` takes bare pointers too, so neither can see where a buffer ends; that is why the inputs
// of compare() go through repaired() first.
struct Kind {
    ByteSpan (*bytesAt)(const uint8_t*);
    void (*read)(ByteSpan, FtrRecord&);
    int32_t (CTevEngine::*match)(const uint8_t*, const uint8_t*, float*);
    size_t headerSize;  ///< what a bare pointer must have behind it, whatever its length field says
};

// The values index kKinds, so the order here and the order of its rows must stay the same.
enum KindIndex : uint8_t { kNative, kIso, kAnsi, kCompact };

constexpr std::array<Kind, 4> kKinds = {{{tplAt, unpackTpl, &CTevEngine::Match, 32},
                                         {isoRecordAt, readIsoRecord, &CTevEngine::MatchIso, 12},
                                         {ansiRecordAt, readAnsiRecord, &CTevEngine::MatchAnsi, 10},
                                         {compactTplAt, readCompactTpl, &CTevEngine::MatchCompact, 7}}};

/// Whether `operation` ends without one of the two errors that the readers may throw.
template <class Operation>
bool succeeds(Operation operation) {
    // Only std::range_error is caught here; an exception of another type that codeThrownBy() lets
    // through also leaves this function and so ends the run.
    try {
        return support::codeThrownBy(operation) == 0;
    } catch (const std::range_error&) {
        return false;
    }
}

/// The template in a buffer that is exactly as long as it says, with a checksum that holds.
Bytes repaired(KindIndex index, ByteSpan given) {
    const Kind& kind = kKinds[index];
    // The length field is read through a bare pointer, so the bytes go into a roomy buffer first.
    // Input that is longer than the room is cut off.
    Bytes room(index == kCompact ? 330'000 : 8000);
    std::copy_n(given.begin(), std::min(given.size(), room.size()), room.begin());
    size_t size = 0;
    if (!succeeds([&] { size = kind.bytesAt(room.data()).size(); })) return room;
    // The claimed size is raised to the header's or lowered to the room's. For kIso a claim of 5
    // gives 12 bytes and a claim of 9000 gives 8000.
    const Bytes tpl{room.begin(), room.begin() + std::clamp(size, kind.headerSize, room.size())};
    return index == kNative ? support::withChecksum(tpl) : tpl;
}

/// Whatever a reader accepts, every writer takes, and what that writes can be read.
void readAndRewrite(const Kind& kind, ByteSpan bytes) {
    // A copy of exactly the given length, so that a read past the end leaves the allocation
    // instead of landing in the rest of the input.
    const Bytes exact{bytes.begin(), bytes.end()};
    FtrRecord record;
    // A refusal is a normal outcome for arbitrary bytes; the requirement below binds only records
    // that were accepted.
    if (!succeeds([&] { kind.read(exact, record); })) return;
    for (const FeatureFormat format : kNativeFormats) {
        FtrRecord again;
        // Writing and reading back share one lambda, so an error in either of them breaks the
        // requirement.
        require(succeeds([&] { unpackTpl(support::packed(record, format), again); }),
                "a written template can be read");
    }
}

void compare(CTevEngine& engine, const Kind& kind, const Bytes& first, const Bytes& second) {
    float score = 0;
    // The match may refuse its input, so the result of succeeds() is dropped. If it throws before
    // it writes a score, the initial 0 passes the check below, whereas a NaN would fail it.
    requireQuick([&] { succeeds([&] { (engine.*kind.match)(first.data(), second.data(), &score); }); });
    require(score >= 0 && score <= 9999, "a score lies in 0..9999");
}

/// A record from the extractor, given all that only a stored template brings.
FtrRecord seedRecord(int impression) {
    CTevFtrExtract extractor;
    extractor.Init({.imageWidth = 256, .imageHeight = 360});
    extractor.SetImage(host::syntheticPrint(1, impression, 256, 360).pixels.data(), 0, nullptr);
    FtrRecord record;
    extractor.FtrExtract(&record);
    // The counts are set to one to agree with the single core and the single delta filled in
    // below.
    record.header.coreCount = record.header.deltaCount = 1;
    record.cores[0] = {128, 160, 0, 40, 1, 1};
    record.deltas[0] = {60, 300, {0, 80, 160}, 40, 1, 1};
    record.header.gridCols = 8;
    record.header.gridRows = 11;
    for (auto& row : record.cells) row.fill({.kind = 128, .orientation = 30, .weight = 50});
    // Starts at 1 because each minutia names the one before it: minutia 5 gets neighbour 4 with a
    // ridge count of 2.
    for (uint8_t i = 1; i < record.header.minuCount; ++i) {
        record.neighbours[i].indices[0] = i - 1;
        record.neighbours[i].ridgeCounts[0] = 2;
    }
    return record;
}

Bytes foreign(KindIndex index, const FtrRecord& record) {
    // The ANSI maximum serves as room for both writers, and the buffer is then cut to the size
    // that the writer returns.
    Bytes bytes(kMaxAnsiRecordSize);
    bytes.resize(index == kAnsi ? writeAnsiRecord(record, {}, bytes)
                                : writeIsoRecord(record, 256, 360, bytes));
    if (index != kCompact) return bytes;
    // A compact template is not written from the record directly but converted from the ISO record
    // made above.
    Bytes compact(primary::kMaxDefaultCompactTplSize);
    int length = 0;
    primary::isoFmrToCompactTpl(bytes, compact, length);
    compact.resize(length);
    return compact;
}

// Writes the layout that run() takes apart. Kind 1 with a first template of 300 bytes begins with
// the bytes 1, 44, 1.
Bytes inputOf(KindIndex index, const Bytes& first, const Bytes& second) {
    Bytes header(3);
    common::ByteWriter{header}.u8(static_cast<uint8_t>(index)).u16le(first.size());
    return support::joined({header, first, second});
}

}  // namespace

// Gives eleven inputs: two for each of the four native formats, one with equal formats and one
// with a kFormatPS template first, and one for each foreign kind. Both records show the same
// finger in different impressions.
std::vector<Bytes> seeds() {
    const FtrRecord first = seedRecord(1);
    const FtrRecord second = seedRecord(2);
    std::vector<Bytes> inputs;
    for (const FeatureFormat format : kNativeFormats) {
        inputs.push_back(inputOf(kNative, support::packed(first, format), support::packed(second, format)));
        inputs.push_back(
            inputOf(kNative, support::packed(first, kFormatPS, 2), support::packed(second, format)));
    }
    for (const KindIndex index : {kIso, kAnsi, kCompact}) {
        inputs.push_back(inputOf(index, foreign(index, first), foreign(index, second)));
    }
    return inputs;
}

void run(ByteSpan input) {
    common::ByteReader in{input};
    // The remainder makes every byte a valid kind: 6 becomes 2, which is kAnsi.
    const auto index = static_cast<KindIndex>(in.u8() % kKinds.size());
    const size_t firstSize = in.u16le();
    // A stated length beyond the end is cut to what is left, and the second template is then
    // empty.
    const ByteSpan given = in.bytes(std::min(firstSize, in.remaining()));
    const Bytes first = repaired(index, given);
    const Bytes second = repaired(index, in.bytes(in.remaining()));
    const Kind& kind = kKinds[index];
    // The bytes are read as given, with lengths and checksums that may be wrong, and again after
    // the repair, which lets more of them get past those checks.
    readAndRewrite(kind, given);
    readAndRewrite(kind, first);

    TevArgs args;
    args.match.maxRotation = 360;
    CTevEngine engine;
    engine.ApplyArgs(&args);
    compare(engine, kind, first, second);
    compare(engine, kind, first, first);
    // Only native templates go on to the merge.
    if (index != kNative) return;

    const uint8_t* samples[] = {first.data(), second.data()};
    Bytes merged(7950);
    float value = 0;
    int32_t code = -1;
    // EnrollTpl can fail by throwing or by its code, and the merged template is checked only if it
    // did neither.
    if (succeeds([&] { code = engine.EnrollTpl(samples, 2, merged.data(), nullptr, &value); }) && code == 0) {
        FtrRecord record;
        require(succeeds([&] { unpackTpl(merged, record); }), "a merged template can be read");
    }
}

}  // namespace fuzz
