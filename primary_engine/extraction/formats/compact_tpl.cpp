/*
 * Converts between FtrSet and the compact byte format: a header, 4-byte points for the minutiae,
 * then singular points and an orientation map if their flags are set. Points are stored as offsets
 * from an origin, so encoding first settles flags and origin, then writes the points, and fills in
 * the header last. Decoding runs compactTplLength first, because the readers rely on its limits.
 * The remaining functions inspect a template without decoding it.
 */
#include "primary_engine/extraction/formats/compact_tpl.h"

#include <algorithm>

#include "primary_engine/common/geometry.h"
#include "primary_engine/common/result_codes.h"

namespace primary {
namespace {

using common::ByteReader;
using common::ByteSpan;
using common::ByteWriter;

constexpr int kHasDeviations = 1;
constexpr int kHasSingularPoints = 2;
constexpr int kHasOrtMap = 4;

// Each origin coordinate takes 12 bits, so it ranges from -2048 to 2047 and is stored with 2048
// added.
constexpr int kOriginBias = 2048;
constexpr int kMaxOffset = 2047;
constexpr size_t kPointSize = 4;
constexpr int kNoDeviation = 255;

/// The `sgType` of each stored kind of singular point. Kind 0 stands for any other type.
constexpr std::array kSingularTypes = {0, FtrSet::kCore, FtrSet::kDoubleCore, FtrSet::kDelta};

struct Header {
    int flags = 0;
    uint8_t ridgeRatio = 0;
    Point origin;
    int minutiaCount = 0;

    [[nodiscard]] bool has(int flag) const { return (flags & flag) != 0; }
    [[nodiscard]] size_t endOfMinutiae() const {
        return kCompactHeaderSize + minutiaCount * (kPointSize + (has(kHasDeviations) ? 1 : 0));
    }
};

Header readHeader(ByteReader& in) {
    Header header;
    header.flags = in.u8();
    header.ridgeRatio = in.u8();
    const int low = in.u16le();
    const int origin = in.u8() << 16 | low;
    header.origin = {(origin >> 12) - kOriginBias, (origin & 0xFFF) - kOriginBias};
    header.minutiaCount = in.u16le();
    return header;
}

void writeHeader(const Header& header, ByteWriter& out) {
    // Origin (10, 20) becomes 0x80A814: x + 2048 = 0x80A in the upper 12 bits, y + 2048 = 0x814 in
    // the lower. The bytes are 14, A8 and 80.
    const int origin = (header.origin.x + kOriginBias) << 12 | (header.origin.y + kOriginBias);
    out.u8(header.flags).u8(header.ridgeRatio).u16le(origin).u8(origin >> 16).u16le(header.minutiaCount);
}

struct StoredPoint {
    Point at;
    int type = 0;
    int dir = 0;
};

StoredPoint readPoint(ByteReader& in, Point origin) {
    // From the top: 11 bits of x offset, 11 of y offset, 2 of type and 8 of direction.
    const uint32_t bits = in.u32le();
    const auto field = [bits](int shift, uint32_t mask) { return static_cast<int>(bits >> shift & mask); };
    return {origin + Point{field(21, kMaxOffset), field(10, kMaxOffset)}, field(8, 3), field(0, 0xFF)};
}

/// Returns false, and writes nothing, for a point out of the origin's reach.
bool writePoint(const StoredPoint& point, Point origin, ByteWriter& out) {
    const Point offset = point.at - origin;
    if (offset.x < 0 || offset.x > kMaxOffset || offset.y < 0 || offset.y > kMaxOffset) return false;
    out.u32le(static_cast<uint32_t>(offset.x) << 21 | offset.y << 10 | (point.type & 3) << 8 |
              (point.dir & 0xFF));
    return true;
}

// An optional block is flagged only if the options ask for it and there is something to put in it.
// From then on the encoder goes by the flags to decide which blocks to write.
int flagsFor(const FtrSet& features, const ExtractParams& options) {
    const auto deviations = std::span{features.minuDev}.first(features.minuCount);
    const bool anyDeviation = std::ranges::any_of(deviations, [](int dev) { return dev != kNoDeviation; });
    return (options.tplQualityBytes && anyDeviation ? kHasDeviations : 0) |
           (options.tplSingularPts && features.sgCount > 0 ? kHasSingularPoints : 0) |
           (options.tplOrtMap && features.blkCols > 0 && features.blkRows > 0 ? kHasOrtMap : 0);
}

/// One coordinate of the origin: the least among the points, as far as the header can store it.
int originOf(std::span<const int32_t> minutiae, std::span<const int32_t> singularPoints) {
    if (minutiae.empty() && singularPoints.empty()) return 0;
    // Starts at the largest coordinate the header can hold and ends no lower than the smallest.
    // Points at 30 and 85 give 30, with offsets 0 and 55; a point at -3000 gives -2048, lies below
    // it, and is dropped by writePoint.
    int least = kOriginBias - 1;
    for (const int value : minutiae) least = std::min(least, value);
    for (const int value : singularPoints) least = std::min(least, value);
    return std::max(least, -kOriginBias);
}

Header headerFor(const FtrSet& features, const ExtractParams& options) {
    Header header;
    header.flags = flagsFor(features, options);
    header.ridgeRatio = features.ridgeRatio;
    const size_t minutiae = features.minuCount;
    // Singular points that will not be stored must not pull the origin away from the minutiae,
    // whose offsets reach only 2047.
    const size_t singularPoints = header.has(kHasSingularPoints) ? features.sgCount : 0;
    header.origin = {originOf({features.minuX.data(), minutiae}, {features.sgX.data(), singularPoints}),
                     originOf({features.minuY.data(), minutiae}, {features.sgY.data(), singularPoints})};
    return header;
}

/// Returns how many it wrote.
int writeMinutiae(const FtrMinutiae& minutiae, const Header& header, int limit, ByteWriter& out) {
    int written = 0;
    for (int i = 0; i < minutiae.minuCount && written < limit; ++i) {
        const FtrMinutia minutia = minutiae.minutia(i);
        // A dropped minutia must not leave a deviation byte behind either, or the reader would
        // lose step. It does not count towards the limit, so a later one can take its place.
        if (!writePoint({{minutia.x, minutia.y}, minutia.type, minutia.dir}, header.origin, out)) continue;
        if (header.has(kHasDeviations)) out.u8(minutia.dev);
        ++written;
    }
    return written;
}

void writeSingularPoints(const FtrSingularPoints& points, Point origin, bool coresOnly, ByteWriter& out) {
    // This copy stays at the count byte while `out` moves on; the count is known only once the
    // points have been filtered.
    ByteWriter countField = out;
    out.skip(1);
    int written = 0;
    for (int i = 0; i < points.sgCount && written < kMaxStoredSingularPoints; ++i) {
        if (coresOnly && points.sgType[i] != FtrSet::kCore) continue;
        const auto known = std::ranges::find(kSingularTypes, points.sgType[i]);
        const int kind = known == kSingularTypes.end() ? 0 : static_cast<int>(known - kSingularTypes.begin());
        if (writePoint({{points.sgX[i], points.sgY[i]}, kind, points.sgDir[i]}, origin, out)) ++written;
    }
    countField.u8(written);
}

void readMinutiae(ByteReader& in, const Header& header, FtrMinutiae& minutiae) {
    // Relies on compactTplLength having refused counts above kMaxMinutiae, since the arrays are
    // filled without a check.
    minutiae.minuCount = header.minutiaCount;
    for (int i = 0; i < header.minutiaCount; ++i) {
        const StoredPoint point = readPoint(in, header.origin);
        const int deviation = header.has(kHasDeviations) ? in.u8() : kNoDeviation;
        minutiae.minuX[i] = point.at.x;
        minutiae.minuY[i] = point.at.y;
        minutiae.minuDir[i] = point.dir % kFullTurn;  // The matchers index tables by it.
        minutiae.minuType[i] = point.type;
        minutiae.minuDev[i] = deviation == kNoDeviation ? FtrSet::kUnknownDev : deviation;
    }
}

void readSingularPoints(ByteReader& in, const Header& header, FtrSingularPoints& points) {
    points.sgCount = 0;
    for (int left = header.has(kHasSingularPoints) ? in.u8() : 0; left > 0; --left) {
        const StoredPoint point = readPoint(in, header.origin);
        // The type field has 2 bits, so it always indexes one of the four entries.
        points.addSingularPoint(point.at.x, point.at.y, point.dir, kSingularTypes[point.type]);
    }
}

}  // namespace

int encodeCompactTpl(const FtrSet& features, common::MutableByteSpan out, const ExtractParams& options,
                     int maxMinutiae) {
    Header header = headerFor(features, options);
    ByteWriter writer{out};
    // Leaves room for the header, whose count is the number really written, not
    // features.minuCount.
    header.minutiaCount = writeMinutiae(features, header, maxMinutiae, writer.skip(kCompactHeaderSize));
    if (header.has(kHasSingularPoints))
        writeSingularPoints(features, header.origin, options.tplCoresOnly, writer);
    if (header.has(kHasOrtMap)) encodeOrtMap(features, writer);
    const auto length = static_cast<int>(writer.position());
    writeHeader(header, writer.seek(0));
    return writer.ok() ? length : kBadArgument;
}

int encodeCompactTpl(const FtrSet& features, uint8_t* out, const AlgContext& context) {
    return encodeCompactTpl(features, {out, kMaxCompactTplSize}, context.extract);
}

int decodeCompactTpl(ByteSpan tpl, FtrSet& features) {
    int length = 0;
    // A refusal here leaves `features` as it was, but a failure in decodeOrtMap comes after the
    // minutiae and singular points were replaced.
    if (compactTplLength(tpl, length) != kOk) return kInvalidTemplate;

    ByteReader in{tpl};
    const Header header = readHeader(in);
    features.ridgeRatio = header.ridgeRatio;
    readMinutiae(in, header, features);
    readSingularPoints(in, header, features);
    // Keeps the map size of an earlier template from surviving in a reused FtrSet.
    features.blkCols = features.blkRows = 0;
    return !header.has(kHasOrtMap) || decodeOrtMap(in, features) ? length : kInvalidTemplate;
}

int compactTplLength(ByteSpan tpl, int& length) {
    ByteReader in{tpl};
    const Header header = readHeader(in);
    if (header.minutiaCount > FtrSet::kMaxMinutiae) return kInvalidTemplate;
    in.seek(header.endOfMinutiae());
    const int singularCount = header.has(kHasSingularPoints) ? in.u8() : 0;
    if (singularCount > FtrSet::kMaxSingularPoints) return kInvalidTemplate;
    if (!in.skip(singularCount * kPointSize).ok()) return kInvalidTemplate;
    // The length ends after the singular points; an orientation map behind them is not counted.
    length = static_cast<int>(in.position());
    return kOk;
}

int compactTplCount(const uint8_t* tpl) {
    if (!tpl) return 0;
    ByteReader in{{tpl, kCompactHeaderSize}};
    return readHeader(in).minutiaCount;
}

// Works from the bytes alone, with no length given, so a non-null `tpl` must hold at least the
// header. With a map the result is an upper bound, as the map is counted at its largest size.
ByteSpan compactTplExtent(const uint8_t* tpl) {
    if (!tpl) return {};
    ByteReader in{{tpl, kCompactHeaderSize}};
    const Header header = readHeader(in);
    // Such a count is refused anyway, so it is not followed into memory that may not be the template's.
    if (header.minutiaCount > FtrSet::kMaxMinutiae) return {tpl, kCompactHeaderSize};

    size_t size = header.endOfMinutiae();
    if (header.has(kHasSingularPoints)) size += 1 + tpl[size] * kPointSize;
    return {tpl, size + (header.has(kHasOrtMap) ? kMaxOrtMapBlockSize : 0)};
}

bool isTplRecord(ByteSpan bytes) { return common::startsWith(bytes, "VXM"); }

int DevAlgCheckTpl(const uint8_t* tpl, int length) {
    constexpr int kMaxCheckedSingularPoints = 4;
    if (!tpl) return kNullTemplate;
    const ByteSpan bytes{tpl, static_cast<size_t>(std::max(length, 0))};
    // Has to come first, because the letters would otherwise be read as flags, ridge ratio and
    // origin.
    if (isTplRecord(bytes)) return kOk;

    ByteReader in{bytes};
    const Header header = readHeader(in);
    if (header.flags >= kCompactFlagsLimit) return kBadRecord;
    in.seek(header.endOfMinutiae());
    if (header.has(kHasSingularPoints)) {
        if (!in.has(2)) return kSingularCountMissing;
        const int singularCount = in.u8();
        if (singularCount > kMaxCheckedSingularPoints) return kTooManySingularPoints;
        in.skip(singularCount * kPointSize);
    }
    if (!in.ok()) return kBadRecord;
    // Tested last, so a template that is both too short and over the limit is reported as
    // kBadRecord.
    return header.minutiaCount > FtrSet::kMaxMinutiae ? kInvalidTemplate : kOk;
}

}  // namespace primary
