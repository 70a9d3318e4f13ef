#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

/// The feature record of the second engine: what the extractor writes, the template formats store and the
/// matcher reads. Every part starts out with its empty value, and its Reset (result 0) restores that.
namespace tevKNL {

/// Directions are 0..239 in steps of 1.5 degrees: 0 points down the image, 60 to the right.
constexpr int kFullTurn = 240;
constexpr uint8_t kNoDirection = 255;

/// Ridge orientations are 0..119 in the same steps, from the right towards the bottom.
constexpr int kHalfTurn = 120;
constexpr uint8_t kNoOrientation = 255;

/// The content levels of a record or template. Each includes those before it.
enum FtrLevel : int32_t {
    kLevelEmpty = 0,
    kLevelSingularPoints = 1,
    kLevelMinutiae = 2,
    kLevelCells = 3,
    kLevelNeighbours = 4,
};

#pragma pack(push, 2)
struct FtrHeader {
    static constexpr uint8_t kNotClassified = 7;

    int32_t level = kLevelEmpty;  ///< an FtrLevel; anything below 1 means no features
    uint16_t width = 0;           ///< of the image the features come from, in pixels
    uint16_t height = 0;
    uint16_t cropX = 0;  ///< where the work window lies in that image
    uint16_t cropY = 0;
    uint16_t xRes = 0;  ///< dots per inch
    uint16_t yRes = 0;
    uint8_t dataType = 0;
    uint8_t impressionType = 0;
    uint8_t fingerPosition = 0;
    uint8_t classCode1 = kNotClassified;  ///< 0..6, or kNotClassified
    uint8_t classCode2 = kNotClassified;
    uint8_t coreCount = 0;
    uint8_t deltaCount = 0;
    uint8_t minuCount = 0;
    uint8_t gridCols = 0;  ///< the cells in use
    uint8_t gridRows = 0;
    std::array<uint8_t, 2> reserved{};
    uint8_t quality = 0;  ///< of the finger, 0 when not known
    std::array<uint8_t, 4> qualityExtra{};
    uint8_t reservedTail = 0;

    /// Empties the fields from `level` to `gridRows`; the quality bytes stay.
    int32_t Reset();

    bool operator==(const FtrHeader&) const = default;
};
#pragma pack(pop)

struct FtrCore {
    static constexpr uint8_t kUnspecifiedKind = 3;  ///< of a core whose source gives no kind
    static constexpr uint8_t kNoKind = 4;

    int16_t x = 0;
    int16_t y = 0;
    uint8_t direction = kNoDirection;
    uint8_t quality = 0;
    uint8_t kind = kNoKind;  ///< 0..3, or kNoKind
    uint8_t secondKind = kNoKind;

    int32_t Reset();

    bool operator==(const FtrCore&) const = default;
};

struct FtrDelta {
    static constexpr uint8_t kNoKind = 3;

    int16_t x = 0;
    int16_t y = 0;
    std::array<uint8_t, 3> directions{kNoDirection, kNoDirection, kNoDirection};
    uint8_t quality = 0;
    uint8_t kind = kNoKind;  ///< 0..2, or kNoKind
    uint8_t secondKind = kNoKind;

    int32_t Reset();

    bool operator==(const FtrDelta&) const = default;
};

struct FtrMinu {
    static constexpr uint8_t kEnding = 1;
    static constexpr uint8_t kBifurcation = 2;
    static constexpr uint8_t kNoType = 5;
    static constexpr uint8_t kFlagBits = 32 | 64 | 128;  ///< of the type

    /// The quality of a minutia whose source does not rate its minutiae.
    static constexpr uint8_t kUnratedQuality = 32;

    int16_t x = 0;  ///< in the work window, 0..1023
    int16_t y = 0;
    uint8_t direction = kNoDirection;  ///< kNoDirection marks an empty or deleted entry
    uint8_t quality = 0;
    uint8_t type = kNoType;
    uint8_t spare = 0;

    int32_t Reset();

    bool operator==(const FtrMinu&) const = default;
};

/// A square of 32 by 32 pixels.
struct FtrCell {
    static constexpr int kSide = 32;

    uint8_t kind = 0;                      ///< 0 (none), 2, 3 or 128
    uint8_t orientation = kNoOrientation;  ///< 120 and above: none
    uint8_t third = 0;                     ///< 8 in a cell read from a template
    uint8_t weightCopy = 0;
    uint8_t fifth = 0;
    uint8_t weight = 0;  ///< 0..63, on the scale of the minutia qualities
    std::array<uint8_t, 4> weightCopies{};

    [[nodiscard]] bool isValid() const { return kind != 0 && orientation < kHalfTurn; }

    int32_t Reset();

    bool operator==(const FtrCell&) const = default;
};

/// The neighbours of one minutia, and the ridges between it and each of them.
struct FtrNbrs {
    static constexpr int kSlots = 32;
    static constexpr uint8_t kNoIndex = 200;
    static constexpr uint8_t kNoRidgeCount = 15;

    std::array<uint8_t, kSlots> indices = filled(kNoIndex);           ///< into the minutiae
    std::array<uint8_t, kSlots> ridgeCounts = filled(kNoRidgeCount);  ///< 0..14

    int32_t Reset();

    bool operator==(const FtrNbrs&) const = default;

private:
    static constexpr std::array<uint8_t, kSlots> filled(uint8_t value) {
        std::array<uint8_t, kSlots> slots{};
        slots.fill(value);
        return slots;
    }
};

/// A plain value of 24 KB. Aligned so that `header.level` is, although the header itself is packed.
struct alignas(int32_t) FtrRecord {
    static constexpr int kMaxCores = 3;
    static constexpr int kMaxDeltas = 3;
    static constexpr int kMaxMinutiae = 200;
    static constexpr int kGridSide = 32;

    FtrHeader header;
    std::array<FtrCore, kMaxCores> cores;
    std::array<FtrDelta, kMaxDeltas> deltas;
    std::array<FtrMinu, kMaxMinutiae> minutiae;
    std::array<std::array<FtrCell, kGridSide>, kGridSide> cells;  ///< [row][column]
    std::array<FtrNbrs, kMaxMinutiae> neighbours;                 ///< of the minutia in the same slot

    FtrRecord();

    /// Empties everything but the reserved and spare bytes.
    void Reset();

    /// The entries that the header counts, and never more than the record holds.
    [[nodiscard]] std::span<const FtrCore> usedCores() const { return first(cores, header.coreCount); }
    [[nodiscard]] std::span<const FtrDelta> usedDeltas() const { return first(deltas, header.deltaCount); }
    [[nodiscard]] std::span<const FtrMinu> usedMinutiae() const { return first(minutiae, header.minuCount); }

    bool operator==(const FtrRecord&) const = default;

private:
    template <class Entry, size_t kCapacity>
    static std::span<const Entry> first(const std::array<Entry, kCapacity>& entries, size_t count) {
        return {entries.data(), std::min(count, kCapacity)};
    }
};

/// How many whole cells fit along an image side, at most the side of the grid.
constexpr uint8_t gridSideFor(int pixels) {
    return static_cast<uint8_t>(std::min(pixels / FtrCell::kSide, FtrRecord::kGridSide));
}

static_assert(std::is_trivially_copyable_v<FtrRecord> && std::is_standard_layout_v<FtrRecord>);
static_assert(sizeof(FtrHeader) == 34 && sizeof(FtrCore) == 8 && sizeof(FtrDelta) == 10);
static_assert(sizeof(FtrMinu) == 8 && sizeof(FtrCell) == 10 && sizeof(FtrNbrs) == 64);
static_assert(offsetof(FtrHeader, dataType) == 16 && offsetof(FtrHeader, minuCount) == 23 &&
              offsetof(FtrHeader, quality) == 28);
static_assert(offsetof(FtrRecord, cores) == 34 && offsetof(FtrRecord, deltas) == 58 &&
              offsetof(FtrRecord, minutiae) == 88 && offsetof(FtrRecord, cells) == 1688 &&
              offsetof(FtrRecord, neighbours) == 11928 && sizeof(FtrRecord) == 24728);

}  // namespace tevKNL
