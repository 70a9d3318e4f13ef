#include "second_engine/common/ftr_record.h"

namespace tevKNL {

int32_t FtrHeader::Reset() {
    *this = {
        .reserved = reserved, .quality = quality, .qualityExtra = qualityExtra, .reservedTail = reservedTail};
    return 0;
}

int32_t FtrCore::Reset() {
    *this = {};
    return 0;
}

int32_t FtrDelta::Reset() {
    *this = {};
    return 0;
}

int32_t FtrMinu::Reset() {
    *this = {.spare = spare};
    return 0;
}

int32_t FtrCell::Reset() {
    *this = {};
    return 0;
}

int32_t FtrNbrs::Reset() {
    *this = {};
    return 0;
}

FtrRecord::FtrRecord() = default;

void FtrRecord::Reset() {
    header.Reset();
    header.quality = 0;
    header.qualityExtra = {};
    for (FtrCore& core : cores) core.Reset();
    for (FtrDelta& delta : deltas) delta.Reset();
    for (FtrMinu& minutia : minutiae) minutia.Reset();
    for (auto& row : cells) {
        for (FtrCell& cell : row) cell.Reset();
    }
    for (FtrNbrs& list : neighbours) list.Reset();
}

}  // namespace tevKNL
