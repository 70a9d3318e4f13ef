#pragma once

#include <numeric>

#include "common/crc8.h"
#include "image_library/logic_error.h"
#include "second_engine/extraction/formats/tpl_dispatch.h"

/// Records and templates of the second engine, for tests and fuzz targets.
namespace support {

/// The code of the imgStd::CLogicError that `operation` throws; 0 when it throws nothing.
template <class Operation>
int codeThrownBy(Operation operation) {
    try {
        operation();
    } catch (const imgStd::CLogicError& error) {
        return error.GetErrorCode();
    }
    return 0;
}

inline common::Bytes joined(std::initializer_list<common::Bytes> pieces) {
    common::Bytes all;
    for (const common::Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

/// A record of a 256 x 360 image that holds just these minutiae.
inline tevKNL::FtrRecord recordWith(const std::vector<tevKNL::FtrMinu>& minutiae) {
    tevKNL::FtrRecord record;
    record.header = {.level = tevKNL::kLevelMinutiae,
                     .width = 256,
                     .height = 360,
                     .minuCount = static_cast<uint8_t>(minutiae.size())};
    std::ranges::copy(minutiae, record.minutiae.begin());
    return record;
}

/// The template in a buffer of exactly its length.
inline common::Bytes packed(const tevKNL::FtrRecord& record, uint32_t format, uint32_t sizeCode = 4) {
    common::Bytes room(7950);
    uint32_t length = 0;
    tevKNL::packTpl(&record, sizeCode, format, room.data(), &length);
    return {room.begin(), room.begin() + length};
}

/// A whole 'C' or 'PS' template with its last byte or its byte 31 set so that it passes its check.
inline common::Bytes withChecksum(common::Bytes tpl) {
    if (tpl.at(0) == 'P') {
        tpl.at(31) -= std::accumulate(tpl.begin(), tpl.end(), uint8_t{0});
    } else {
        tpl.at(511) = common::crc8(std::span{tpl}.first(511));
    }
    return tpl;
}

}  // namespace support
