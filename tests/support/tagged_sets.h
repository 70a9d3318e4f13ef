#pragma once

#include <algorithm>
#include <initializer_list>
#include <random>

#include "common/bytes.h"
#include "host/print.h"
#include "primary_engine/extraction/formats/compact_tpl.h"
#include "primary_engine/extraction/formats/tagged_tpl.h"
#include "primary_engine/extraction/small_image/extract_tagged.h"
#include "primary_engine/matching/tpl_format.h"

/// Records and templates for the packed block matcher.
namespace support {

inline primary::TaggedMinu taggedMinu(int x, int y, int dir = 0, int quality = 50, int type = 0) {
    return {.x = static_cast<int16_t>(x),
            .y = static_cast<int16_t>(y),
            .dir = static_cast<uint8_t>(dir),
            .quality = static_cast<uint8_t>(quality),
            .type = static_cast<uint8_t>(type)};
}

inline primary::TaggedSgPoint taggedCore(int x, int y, int dir = 0) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(dir), true};
}

inline primary::TaggedSgPoint taggedDelta(int x, int y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), primary::TaggedSgPoint::kNoDir, false};
}

inline primary::MinuList minuListOf(std::initializer_list<primary::TaggedMinu> minutiae) {
    primary::MinuList list;
    for (const primary::TaggedMinu& minutia : minutiae) list.append(minutia);
    list.meanQuality = static_cast<uint8_t>(primary::minuListMeanQuality(list));
    return list;
}

/// A valid record of 256 x 256 pixels without singular points. `finger` seeds the minutiae; the ridge flow is
/// the same for every finger, so that the minutiae alone tell them apart.
inline primary::TaggedFtrSet inventedSet(int finger, int minutiae = 30) {
    std::mt19937 random(finger);
    const auto below = [&](unsigned limit) { return static_cast<uint8_t>(random() % limit); };

    primary::TaggedFtrSet set;
    set.magic = primary::TaggedFtrSet::kMagic;
    set.headerLen = primary::TaggedFtrSet::kHeaderLen;
    set.width = set.height = 256;
    set.coverage = 200;
    set.grid.gridCols = set.grid.gridRows = 16;
    std::fill_n(set.grid.ortGrid.begin(), set.grid.cellCount(), 40);
    for (int i = 0; i < minutiae; ++i) {
        set.minu.append({.x = static_cast<int16_t>(48 + below(160)),
                         .y = static_cast<int16_t>(48 + below(160)),
                         .dir = below(240),
                         .deviation = below(20),
                         .quality = static_cast<uint8_t>(40 + below(24)),
                         .type = below(2)});
    }
    set.minu.meanQuality = static_cast<uint8_t>(primary::minuListMeanQuality(set.minu));
    return set;
}

/// The 750 bytes of a record's template.
inline common::Bytes taggedTplOf(const primary::TaggedFtrSet& set) {
    primary::TaggedTpl tpl{};
    primary::encodeTaggedTpl(set, tpl);
    return {tpl.begin(), tpl.end()};
}

/// The 750 bytes of a print's template; all zero when the extractor finds too little.
inline common::Bytes taggedTplOf(host::Print print) {
    common::Bytes tpl(primary::kTaggedTplSize);
    primary::DevAlgExtractTagged(print.pixels.data(), print.width, print.height, tpl.data());
    return tpl;
}

/// A DualTpl of one record's packed template and another's minutiae as a CompactTpl.
inline common::Bytes dualTplOf(const primary::TaggedFtrSet& packed, const primary::TaggedFtrSet& compact) {
    primary::FtrSet features;
    for (const primary::TaggedMinu& minutia : compact.minu)
        features.addMinutia({minutia.x, minutia.y, minutia.dir, minutia.type});

    common::Bytes tpl = taggedTplOf(packed);
    tpl.resize(primary::kDualCompactOffset + primary::kMaxCompactTplSize);
    const int length =
        primary::encodeCompactTpl(features, std::span{tpl}.subspan(primary::kDualCompactOffset), {});
    return {tpl.begin(), tpl.begin() + primary::kDualCompactOffset + length};
}

}  // namespace support
