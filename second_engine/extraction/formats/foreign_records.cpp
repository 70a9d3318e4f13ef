#include "second_engine/extraction/formats/foreign_records.h"

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "second_engine/extraction/formats/angles.h"
#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

using common::ByteReader;
using common::ByteSpan;
using common::ByteWriter;
using common::MutableByteSpan;

constexpr std::array<uint8_t, 8> kMagicAndVersion = {'F', 'M', 'R', 0, ' ', '2', '0', 0};
constexpr size_t kEntrySize = 6;
constexpr size_t kExtendedLengthSize = 2;
constexpr int kPixelsPerCm = 197;

/// All that sets the two standards apart.
struct Standard {
    size_t lengthFieldSize;
    size_t headerSize;  ///< ends with the minutia count
    size_t maxWritten;
    int maxX;
    int maxY;
    bool dropsDuplicates;
    bool ratesMinutiae;
    int (*angleOfDegrees)(int degrees);
    int (*stepsOfAngle)(int angle);  ///< in steps of 1.5 degrees
};

constexpr Standard kIso = {
    .lengthFieldSize = 4,
    .headerSize = 28,
    .maxWritten = 75,
    .maxX = 1024,
    .maxY = 1024,
    .dropsDuplicates = false,
    .ratesMinutiae = true,
    .angleOfDegrees = [](int degrees) { return degrees * 256 / 360; },
    .stepsOfAngle = [](int angle) { return angle * 360 / 256 * 2 / 3; },
};

constexpr Standard kAnsi = {
    .lengthFieldSize = 2,
    .headerSize = 30,
    .maxWritten = 128,
    .maxX = 820,
    .maxY = 1024,
    .dropsDuplicates = true,
    .ratesMinutiae = false,
    .angleOfDegrees = [](int degrees) { return degrees * 179 / 359; },
    .stepsOfAngle = [](int angle) { return angle * 4 / 3; },
};

constexpr size_t recordLength(const Standard& standard, size_t minutiae) {
    return standard.headerSize + minutiae * kEntrySize + kExtendedLengthSize;
}

static_assert(recordLength(kIso, kIso.maxWritten) == kMaxIsoRecordSize);
static_assert(recordLength(kAnsi, kAnsi.maxWritten) == kMaxAnsiRecordSize);

std::vector<FtrMinu> writableMinutiae(const Standard& standard, const FtrRecord& record) {
    const std::span<const FtrMinu> all = record.usedMinutiae();
    std::vector<FtrMinu> kept;
    for (const FtrMinu& minutia : all.first(std::min(all.size(), standard.maxWritten))) {
        if (minutia.x < 0 || minutia.x > standard.maxX || minutia.y < 0 || minutia.y > standard.maxY)
            continue;
        const auto samePlace = [&](const FtrMinu& other) {
            return other.x == minutia.x && other.y == minutia.y;
        };
        if (standard.dropsDuplicates && std::ranges::any_of(kept, samePlace)) continue;
        kept.push_back(minutia);
    }
    return kept;
}

size_t writeRecord(const Standard& standard, const FtrRecord& record, const FingerView& view,
                   MutableByteSpan bytes) {
    const std::vector<FtrMinu> minutiae = writableMinutiae(standard, record);
    const size_t length = recordLength(standard, minutiae.size());

    ByteWriter out{bytes};
    out.bytes(kMagicAndVersion);
    if (standard.lengthFieldSize == 4) {
        out.u32be(length);
    } else {
        out.u16be(length).u32be(0);  // and no product identifier
    }
    out.u16be(0);  // capture equipment
    out.u16be(view.width).u16be(view.height).u16be(kPixelsPerCm).u16be(kPixelsPerCm);
    out.u8(1).u8(0);  // one finger view
    out.u8(view.fingerPosition).u8(view.impression & 15).u8(view.quality).u8(minutiae.size());
    for (const FtrMinu& minutia : minutiae) {
        const int degrees = stepsFromRight(minutia.direction) * 3 / 2;
        out.u16be(minutia.type << 14 | minutia.x).u16be(minutia.y);
        out.u8(standard.angleOfDegrees(degrees)).u8(standard.ratesMinutiae ? minutia.quality : 0);
    }
    out.u16be(0);  // no extended data
    requireRoom(out);
    return length;
}

/// The header of every record that is read here. An ANSI record has no resolution.
FtrHeader foreignHeader(uint16_t width, uint16_t height, uint16_t dpi) {
    return {.level = kLevelMinutiae,
            .width = width,
            .height = height,
            .xRes = dpi,
            .yRes = dpi,
            .fingerPosition = 11,
            .gridCols = 8,
            .gridRows = 11,
            .quality = 80};
}

FtrMinu foreignMinutia(int x, int y, int steps, int type) {
    return {.x = static_cast<int16_t>(x),
            .y = static_cast<int16_t>(y),
            .direction = directionOfSteps(steps),
            .quality = FtrMinu::kUnratedQuality,
            .type = static_cast<uint8_t>(type)};
}

void readMinutiae(const Standard& standard, ByteSpan bytes, FtrRecord& record) {
    constexpr int kCoordinateMask = 0x3FFF;
    ByteReader in{bytes};
    const int count = std::min<int>(in.seek(standard.headerSize - 1).u8(), FtrRecord::kMaxMinutiae);
    for (int i = 0; i < count; ++i) {
        const int typeAndX = in.u16be();
        const int y = in.u16be() & kCoordinateMask;
        const int steps = standard.stepsOfAngle(in.u8());
        in.skip(1);  // the quality
        record.minutiae[i] = foreignMinutia(typeAndX & kCoordinateMask, y, steps, typeAndX >> 14);
    }
    requireWellFormed(in.ok());
    record.header.minuCount = static_cast<uint8_t>(count);
}

ByteSpan recordAt(const Standard& standard, const uint8_t* start) {
    ByteReader in{{start + kMagicAndVersion.size(), standard.lengthFieldSize}};
    return {start, standard.lengthFieldSize == 4 ? in.u32be() : in.u16be()};
}

/// The seven bytes that open a compact template.
class CompactHeader {
public:
    static constexpr size_t kSize = 7;
    static constexpr size_t kPointSize = 4;

    explicit CompactHeader(ByteReader& in) : m_flags{in.u8()} {
        const uint32_t origin = in.u32le() >> 8;  // without the ridge ratio before it
        m_minX = static_cast<int>(origin >> 12) - 2048;
        m_minY = static_cast<int>(origin & 0xFFF) - 2048;
        m_count = in.u16le();
    }

    [[nodiscard]] size_t minutiaCount() const { return m_count; }
    [[nodiscard]] size_t minutiaSize() const { return kPointSize + (m_flags & 1); }
    [[nodiscard]] size_t endOfMinutiae() const { return kSize + m_count * minutiaSize(); }
    [[nodiscard]] bool hasSingularPoints() const { return (m_flags & 2) != 0; }

    /// A minutia or singular point. The primary engine's directions turn clockwise.
    [[nodiscard]] FtrMinu decodePoint(uint32_t packed) const {
        const auto field = [&](int shift, uint32_t mask) { return static_cast<int>(packed >> shift & mask); };
        const int degrees = 360 - field(0, 255) * 3 / 2;
        return foreignMinutia(m_minX + field(21, 2047), m_minY + field(10, 2047), degrees * 2 / 3,
                              field(8, 3) + 1);
    }

private:
    uint8_t m_flags;
    int m_minX;
    int m_minY;
    size_t m_count;
};

}  // namespace

size_t writeIsoRecord(const FtrRecord& record, int width, int height, MutableByteSpan out) {
    const FingerView view{
        .width = width, .height = height, .fingerPosition = 7, .quality = record.header.quality};
    return writeRecord(kIso, record, view, out);
}

size_t writeAnsiRecord(const FtrRecord& record, const FingerView& view, MutableByteSpan out) {
    return writeRecord(kAnsi, record, view, out);
}

void readIsoRecord(ByteSpan bytes, FtrRecord& record) {
    record.header = foreignHeader(256, 360, 500);
    readMinutiae(kIso, bytes, record);
}

void readAnsiRecord(ByteSpan bytes, FtrRecord& record) {
    record.header = foreignHeader(820, 1000, 0);
    readMinutiae(kAnsi, bytes, record);
}

void readCompactTpl(ByteSpan bytes, FtrRecord& record) {
    ByteReader in{bytes};
    const CompactHeader compact{in};
    record.header = foreignHeader(400, 400, 500);

    const size_t minutiae = std::min(compact.minutiaCount(), record.minutiae.size());
    for (size_t i = 0; i < minutiae; ++i) {
        in.seek(CompactHeader::kSize + i * compact.minutiaSize());
        record.minutiae[i] = compact.decodePoint(in.u32le());
    }
    in.seek(compact.endOfMinutiae());
    const size_t cores = compact.hasSingularPoints() ? std::min<size_t>(in.u8(), record.cores.size()) : 0;
    for (size_t i = 0; i < cores; ++i) {
        const FtrMinu point = compact.decodePoint(in.u32le());
        record.cores[i] = {point.x, point.y, point.direction, point.quality, FtrCore::kUnspecifiedKind};
    }
    requireWellFormed(in.ok());
    record.header.minuCount = static_cast<uint8_t>(minutiae);
    record.header.coreCount = static_cast<uint8_t>(cores);
}

ByteSpan isoRecordAt(const uint8_t* start) { return recordAt(kIso, start); }

ByteSpan ansiRecordAt(const uint8_t* start) { return recordAt(kAnsi, start); }

ByteSpan compactTplAt(const uint8_t* start) {
    ByteReader in{{start, CompactHeader::kSize}};
    const CompactHeader compact{in};
    const size_t end = compact.endOfMinutiae();
    return {start, compact.hasSingularPoints() ? end + 1 + start[end] * CompactHeader::kPointSize : end};
}

}  // namespace tevKNL
