#include "image_library/tables.h"

#include <algorithm>

#include "common/const_math.h"

// The large tables are walked along their rows, each entry found from the one before it: working every
// entry out afresh would take more steps than a compiler allows one constant.
namespace imgStd {
namespace {

namespace math = common::const_math;

constexpr double radians(double direction) { return direction * math::kPi / kHalfTurn; }

template <typename T, size_t Size, typename Entry>
constexpr std::array<T, Size> tabulate(Entry entry) {
    std::array<T, Size> table{};
    for (size_t i = 0; i < Size; ++i) table[i] = static_cast<T>(entry(static_cast<int>(i)));
    return table;
}

template <typename T, size_t Rows, size_t Cols, typename MakeRow>
constexpr Table<T, Rows, Cols> tabulateRows(MakeRow makeRow) {
    return tabulate<std::array<T, Cols>, Rows>([&](int row) { return tabulate<T, Cols>(makeRow(row)); });
}

/// Raises `root` to the rounded square root of `square`.
constexpr int raiseToRoot(int& root, int square) {
    while (root * root + root < square) ++root;
    return root;
}

constexpr int shorterArc(int difference, int period) {
    return std::min(difference % period, period - difference % period);
}

/// [d]: the slope at which a rounded direction changes from d to d + 1.
constexpr auto kBoundarySlopes = tabulate<double, kQuarterTurn>(
    [](int d) { return math::sin(radians(d + 0.5)) / math::cos(radians(d + 0.5)); });

/// A line table, of the axis that advances with the cosine of the direction less `phase`.
constexpr auto lineTable(int phase) {
    return tabulateRows<int8_t, kDirections, kMaxLineSteps>([phase](int direction) {
        const double along = math::cos(radians(direction - phase));
        const double across = math::sin(radians(direction - phase));
        const double step = along / std::max(math::abs(along), math::abs(across));
        return [step](int index) { return math::round((index + 1) * step); };
    });
}

}  // namespace

constexpr Table<uint8_t, 128, 128> atanTable = tabulateRows<uint8_t, 128, 128>([](int y) {
    return [y, direction = y == 0 ? 0 : kQuarterTurn](int x) mutable {
        while (direction > 0 && y < x * kBoundarySlopes[direction - 1]) --direction;
        return direction;
    };
});

constexpr Table<uint8_t, 128, 128> hypotTable = tabulateRows<uint8_t, 128, 128>(
    [](int y) { return [y, root = y](int x) mutable { return raiseToRoot(root, x * x + y * y); }; });

constexpr std::array<uint8_t, 1024> sqrtTable =
    tabulate<uint8_t, 1024>([root = 0](int square) mutable { return raiseToRoot(root, square); });

constexpr std::array<int32_t, kDirections> sinTableQ16 =
    tabulate<int32_t, kDirections>([](int d) { return math::round(65536 * math::sin(radians(d))); });
constexpr std::array<int32_t, kDirections> cosTableQ16 =
    tabulate<int32_t, kDirections>([](int d) { return math::round(65536 * math::cos(radians(d))); });

constexpr std::array<uint8_t, 480> mod240Table =
    tabulate<uint8_t, 480>([](int i) { return i % kDirections; });
constexpr std::array<uint8_t, 480> mod120Table =
    tabulate<uint8_t, 480>([](int i) { return i % kOrientations; });
constexpr std::array<uint8_t, 480> angleDiffTable =
    tabulate<uint8_t, 480>([](int i) { return shorterArc(i, kDirections); });
constexpr std::array<uint8_t, 480> orientDiffTable =
    tabulate<uint8_t, 480>([](int i) { return shorterArc(i, kOrientations); });

constexpr Table<uint8_t, 32, 32> parabolaWeightTable = tabulateRows<uint8_t, 32, 32>([](int radius) {
    return [square = radius * radius](int distance) {
        const int height = square - distance * distance;
        return height > 0 ? (128 * height + square - 1) / square : 0;
    };
});

constexpr Table<int8_t, kDirections, kMaxLineSteps> lineDxTable = lineTable(0);
constexpr Table<int8_t, kDirections, kMaxLineSteps> lineDyTable = lineTable(kQuarterTurn);

namespace {

constexpr auto kLineLengthsInTenths = tabulateRows<int, kOrientations, kMaxLineSteps>([](int orientation) {
    return [orientation, tenths = 0](int index) mutable {
        const int8_t dx = lineDxTable[orientation][index];
        const int8_t dy = lineDyTable[orientation][index];
        const int square = 100 * (dx * dx + dy * dy);
        tenths += 7;  // No step adds less, and the search goes on from there.
        while ((tenths + 1) * (tenths + 1) <= square) ++tenths;
        return tenths;
    };
});

}  // namespace

constexpr Table<uint8_t, kOrientations, kMaxLineSteps> lineLenTable =
    tabulateRows<uint8_t, kOrientations, kMaxLineSteps>([](int orientation) {
        return [=](int index) { return kLineLengthsInTenths[orientation][index] / 10; };
    });
constexpr Table<uint8_t, kOrientations, kMaxLineSteps> lineLenTenthsTable =
    tabulateRows<uint8_t, kOrientations, kMaxLineSteps>([](int orientation) {
        return [=](int index) { return kLineLengthsInTenths[orientation][index] % 10; };
    });

// Every table is worked out by the compiler, the same for each target; these entries show it at build time.
static_assert(atanTable[0][0] == 0 && atanTable[5][0] == 60 && atanTable[100][100] == 30);
static_assert(hypotTable[3][4] == 5 && hypotTable[127][127] == 180 && sqrtTable[1023] == 32);
static_assert(sinTableQ16[60] == 65536 && cosTableQ16[120] == -65536 && sinTableQ16[20] == 32768);
static_assert(mod240Table[479] == 239 && angleDiffTable[kAngleTableCentre - 200] == 40);
static_assert(orientDiffTable[kAngleTableCentre + 119] == 1 && parabolaWeightTable[31][0] == 128);
static_assert(lineDxTable[10][63] == 64 && lineDyTable[10][63] == 17 && lineDyTable[239][63] == -2);
static_assert(lineDxTable[60][6] == 0 && lineDyTable[60][6] == 7 && lineDxTable[30][4] == 5);
static_assert(lineLenTable[30][0] == 1 && lineLenTenthsTable[30][0] == 4 && lineLenTenthsTable[30][1] == 8);

}  // namespace imgStd
