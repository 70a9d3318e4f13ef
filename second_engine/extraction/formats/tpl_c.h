#pragma once

#include "second_engine/extraction/formats/slot_codec.h"

/// What the three versions of the 'C' template have in common: 512 bytes for an image of 256 x 360 pixels at
/// 500 dpi, the same seven bytes at the start and a CRC at the end.
///
/// Each packer takes room for 512 bytes, fills all of them and returns the length: 512, but 511 for the
/// empty template that size code 0 or a record without features gives. Each reader takes an empty record. A
/// template without minutiae leaves it at level 0 and is not checked against its CRC. Readers throw
/// imgStd::CLogicError 15 for a foreign header, too few bytes or an impossible count, and 21 for a wrong CRC.
namespace tevKNL {

constexpr uint32_t kTplCSize = 512;
constexpr uint16_t kTplCImageWidth = 256;
constexpr uint16_t kTplCImageHeight = 360;

enum class TplStatus : uint8_t { kFeatures = 1, kEmpty = 2, kInitialised = 3 };

struct TplHeaderInfo {
    uint8_t version = 0;
    uint8_t marker = 0;
};

struct TplCHeader {
    static constexpr uint8_t kMagic = 'C';
    static constexpr uint8_t kMarker = 7;

    uint8_t magic = kMagic;
    uint8_t version = 0;
    uint8_t dataType = 0;
    uint8_t marker = kMarker;
    TplStatus status = TplStatus::kInitialised;
    uint8_t fingerPosition = 99;
    uint8_t quality = 0;

    /// Takes the data type, finger position and quality from a record.
    void describe(const FtrHeader& header);

    /// The header of a record that has no features yet.
    [[nodiscard]] FtrHeader recordHeader() const;
};

struct BigEndian16 {
    uint8_t high = 0;
    uint8_t low = 0;

    static BigEndian16 of(size_t value) {
        return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    }
};

/// CRC-8/DVB-S2 of some bytes, and of one more.
uint8_t tplCrc8(common::ByteSpan bytes);
uint8_t tplCrc8Update(uint8_t& crc, uint8_t byte);

/// Returns 0 when the CRC of the first 511 bytes is `expected`; throws imgStd::CLogicError 21 otherwise.
int32_t checkTplCrc(common::ByteSpan tpl, uint8_t expected);

constexpr uint32_t tplMaxSizeC() { return kTplCSize; }

/// Reads the first seven bytes and reports two of them. Throws imgStd::CLogicError 15 unless the first is 'C'
/// and the version at most `newestVersion`.
TplCHeader readHeaderC(TplHeaderInfo& info, common::ByteSpan tpl, int newestVersion);

/// Whether a packer is to write more than an empty template.
constexpr bool hasContent(uint32_t sizeCode, const FtrRecord& record) {
    return sizeCode != 0 && record.header.level >= kLevelSingularPoints;
}

/// The length that a packer reports.
constexpr uint32_t reportedLength(bool withContent) { return withContent ? kTplCSize : kTplCSize - 1; }

/// Closes a template with its CRC and writes it.
void sealAndWrite(common::MutableByteSpan tpl, common::MutableByteSpan out);

/// The minutia count of a template, which stands at `offset`.
int peekMinutiaCount(common::ByteSpan tpl, size_t offset);

/// The whole of a template whose CRC holds.
template <Slot Tpl>
Tpl readSealed(common::ByteSpan bytes) {
    static_assert(sizeof(Tpl) == kTplCSize);
    common::ByteReader in{bytes};
    const Tpl tpl = readSlot<Tpl>(in);
    checkTplCrc(bytes, tpl.crc);
    return tpl;
}

/// Marks a record as read up to `level`, with the grid of the 'C' image.
void finishRecordC(FtrRecord& record, FtrLevel level);

/// The first `capacity` points that 8 bits of x and 9 of y can hold.
template <class Point>
std::vector<Point> pointsThatFit(std::span<const Point> points, size_t capacity) {
    std::vector<Point> taken;
    for (const Point& point : points) {
        const bool fits = point.x >= 0 && point.x < 256 && point.y >= 0 && point.y < 512;
        if (fits && taken.size() < capacity) taken.push_back(point);
    }
    return taken;
}

/// The cells of versions 2 and 3, [row][column].
using CellGridC = std::array<std::array<CellSlot, 8>, 11>;

/// Leaves out the cells beyond that grid; slots beyond the record's grid stay as they are.
void encodeGridC(const FtrRecord& record, CellGridC& grid);
void decodeGridC(const CellGridC& grid, FtrRecord& record);

}  // namespace tevKNL
