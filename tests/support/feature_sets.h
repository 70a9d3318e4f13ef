#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "primary_engine/extraction/formats/compact_tpl.h"

/// Made-up feature sets of the primary engine. It is all inline, so that the fuzz targets can use it too.
namespace support {

inline std::vector<primary::FtrMinutia> minutiaeOf(const primary::FtrMinutiae& minutiae) {
    std::vector<primary::FtrMinutia> list(minutiae.minuCount);
    for (int i = 0; i < minutiae.minuCount; ++i) list[i] = minutiae.minutia(i);
    return list;
}

/// `count` minutiae scattered over 300 x 300 pixels from (100, 100), none close to another. A `seed` gives
/// the same ones on every target, and a smaller `count` the first of them.
inline primary::FtrSet randomFeatures(int seed, int count = 40) {
    std::minstd_rand random{static_cast<uint32_t>(seed) * 7919U + 1};
    const auto below = [&](uint32_t bound) { return static_cast<int>(random() / 16 % bound); };
    primary::FtrSet features;
    features.ridgeRatio = 150;
    while (features.minuCount < count) {
        const primary::FtrMinutia next{100 + below(300), 100 + below(300), below(240), below(2), below(100)};
        const auto isNear = [&](const primary::FtrMinutia& other) {
            return std::abs(other.x - next.x) < 16 && std::abs(other.y - next.y) < 16;
        };
        if (std::ranges::none_of(minutiaeOf(features), isNear)) features.addMinutia(next);
    }
    return features;
}

/// `side` x `side` minutiae of one direction, `pitch` pixels apart.
inline primary::FtrSet latticeFeatures(int side, int pitch) {
    primary::FtrSet features;
    for (int i = 0; i < side * side; ++i)
        features.addMinutia({100 + i % side * pitch, 100 + i / side * pitch});
    return features;
}

/// The minutiae turned by `rotation` steps about (250, 250), then shifted.
inline primary::FtrSet moved(primary::FtrSet features, int rotation, int shiftX, int shiftY) {
    const double sine = std::sin(rotation * std::numbers::pi / 120);
    const double cosine = std::cos(rotation * std::numbers::pi / 120);
    for (int i = 0; i < features.minuCount; ++i) {
        const int x = features.minuX[i] - 250;
        const int y = features.minuY[i] - 250;
        features.minuX[i] = 250 + shiftX + static_cast<int>(std::lround(x * cosine - y * sine));
        features.minuY[i] = 250 + shiftY + static_cast<int>(std::lround(y * cosine + x * sine));
        features.minuDir[i] = (features.minuDir[i] + rotation) % 240;
    }
    return features;
}

/// Gives `features` a map of 32 x 32 blocks of one orientation.
inline primary::FtrSet withUniformMap(primary::FtrSet features, uint8_t orientation) {
    features.blkCols = features.blkRows = 32;
    for (auto& row : features.blkOrt) row.fill(orientation);
    return features;
}

/// A CompactTpl with all that `features` hold, in a buffer of exactly its size.
inline common::Bytes compactTplOf(const primary::FtrSet& features) {
    common::Bytes buffer(primary::kMaxCompactTplSize);
    const int length = primary::encodeCompactTpl(
        features, buffer, {.tplQualityBytes = true, .tplOrtMap = true}, primary::FtrSet::kMaxMinutiae);
    return {buffer.begin(), buffer.begin() + length};
}

/// A "VXM" record of 512 bytes around `payload`, without its CRC.
inline common::Bytes tplRecordOf(const common::Bytes& payload) {
    common::Bytes record(512);
    common::ByteWriter{record}.u8('V').u8('X').u8('M').u8(2).seek(41).u16be(payload.size()).bytes(payload);
    return record;
}

}  // namespace support
