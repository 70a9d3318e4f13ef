#include "small_sensor/mini_tpl.h"

#include "platform/small_sensor_imports.h"
#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/compact_tpl.h"

namespace mini {

int encodeMiniTpl(const primary::FtrSet& features, const primary::ExtractParams& options,
                  common::MutableByteSpan out) {
    if (out.empty()) return primary::kBadArgument;
    out[0] = kMiniTplMagic;
    const common::MutableByteSpan compact = out.subspan(1);
    // The map and the singular points keep their room; the minutiae last in raster order make way.
    int length = primary::kBadArgument;
    for (int limit = primary::kMaxStoredMinutiae; limit >= 0 && length < 0; --limit) {
        length = primary::encodeCompactTpl(features, compact, options, limit);
    }
    return length < 0 ? length : length + 1;
}

common::ByteSpan miniTplPayload(const uint8_t* tpl) {
    if (!tpl || tpl[0] != kMiniTplMagic) return {};
    return {tpl + 1, kQvxMiniMaxTplSize - 1};
}

}  // namespace mini
