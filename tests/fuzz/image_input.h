#pragma once

#include <algorithm>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/bytes.h"

namespace fuzz {

/// The input of a target that takes images: an operation byte, the width and the height, then data that the
/// target makes pixels or templates of. Each side is a marker byte and 16 bits.
struct ImageInput {
    uint8_t operation = 0;
    int width = 0;
    int height = 0;
    common::ByteSpan data;
};

/// Large images are slow, so only this marker lets a side reach 2099 pixels.
constexpr uint8_t kAnySide = 0xA5;

/// Reads an input whose sides lie below `usualSides` unless marked.
inline ImageInput readImageInput(common::ByteSpan bytes, int usualSides) {
    common::ByteReader in{bytes};
    const auto side = [&] {
        const int choices = in.u8() == kAnySide ? 2100 : usualSides;
        return in.u16le() % choices;
    };
    ImageInput input;
    input.operation = in.u8();
    input.width = side();
    input.height = side();
    input.data = in.bytes(in.remaining());
    return input;
}

/// An input of usual sides.
inline common::Bytes imageInput(uint8_t operation, int width, int height, common::ByteSpan data) {
    common::Bytes input(7 + data.size());
    common::ByteWriter{input}.u8(operation).u8(0).u16le(width).u8(0).u16le(height).bytes(data);
    return input;
}

/// `size` bytes: `pattern` over and over, or zeros when it is empty.
inline common::Bytes repeated(common::ByteSpan pattern, size_t size) {
    common::Bytes bytes(size);
    for (size_t at = 0; at < size && !pattern.empty(); at += pattern.size())
        std::copy_n(pattern.begin(), std::min(pattern.size(), size - at), bytes.data() + at);
    return bytes;
}

}  // namespace fuzz
