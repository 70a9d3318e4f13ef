#pragma once

#include <cstdint>

/// What the pixels of the main extractor's images mean.
namespace primary {

// A binary image, and a skeleton, hold only these two values.
constexpr uint8_t kRidge = 0;
constexpr uint8_t kValley = 255;

// A cell of the orientation field holds an orientation 0..119 in its low bits and the mask in its top bit.
constexpr uint8_t kOrientationBits = 0x7F;
constexpr uint8_t kBackgroundBit = 0x80;
constexpr uint8_t kNoOrientation = 127;

constexpr bool isBackground(uint8_t cell) { return (cell & kBackgroundBit) != 0; }
constexpr uint8_t orientationOf(uint8_t cell) { return cell & kOrientationBits; }

/// The orientation of one cell under the mask bit of another.
constexpr uint8_t fieldCell(uint8_t orientationFrom, uint8_t maskFrom) {
    return static_cast<uint8_t>(orientationOf(orientationFrom) | (maskFrom & kBackgroundBit));
}

/// An uncertainty runs from 0, one clear orientation, to this: none at all.
constexpr uint8_t kFullUncertainty = 255;

}  // namespace primary
