#include "second_engine/matching/engine/compact_card.h"

#include "primary_engine/common/result_codes.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/matching/engine/flat_operations.h"

namespace tevKNL {

int32_t isoToCompactCard(uint32_t width, uint32_t height, ImageRows image, int32_t /*unused*/, uint8_t* out,
                         uint32_t* length, uint8_t fingerPosition) {
    std::array<uint8_t, kMaxIsoRecordSize> record{};  // a failed extraction leaves it without minutiae
    const int32_t result = TevExtractIso(0, fingerPosition, width, height, image, record.data());
    *length = primary::isoFmrToCard(record, out);
    return result == kTevOk ? primary::kOk : result;
}

int32_t isoToCompactCardCtx(uint32_t width, uint32_t height, ImageRows image, int32_t unused, uint8_t* out,
                            uint32_t* length, uint8_t fingerPosition, const primary::AlgContext* context) {
    if (context == nullptr) return primary::kNoContext;
    return isoToCompactCard(width, height, image, unused, out, length, fingerPosition);
}

}  // namespace tevKNL
