#pragma once

#include <gmock/gmock.h>

#include "host/synthetic_finger.h"
#include "second_engine/matching/engine/engine.h"
#include "tests/support/second_engine.h"

namespace tevKNL {

/// A synthetic score above this shows one finger, and one below it two.
constexpr float kSameFinger = 3000;

/// A print that can be passed wherever the engine takes rows. They lie apart and in reverse order.
class ScatteredImage {
public:
    explicit ScatteredImage(const host::Print& print) : m_bytes(2 * print.pixels.size()) {
        for (const uint8_t* row : host::rowPointers(print)) {
            uint8_t* copy = &m_bytes[m_bytes.size() - (2 * m_rows.size() + 1) * print.width];
            std::copy_n(row, print.width, copy);
            m_rows.push_back(copy);
        }
    }
    ScatteredImage(ScatteredImage&&) = default;

    operator ImageRows() const { return m_rows.data(); }

private:
    common::Bytes m_bytes;
    std::vector<const uint8_t*> m_rows;
};

inline ScatteredImage touch(int finger, int impression, int width = 256, int height = 360) {
    return ScatteredImage{host::syntheticPrint(finger, impression, width, height)};
}

/// An engine with the default arguments, but for the image size and the format.
inline CTevEngine engineFor(uint32_t width, uint32_t height,
                            uint32_t format = TevExtractArgs{}.featureFormat) {
    TevArgs args;
    args.extract.imageWidth = width;
    args.extract.imageHeight = height;
    args.extract.featureFormat = format;
    CTevEngine engine;
    engine.ApplyArgs(&args);
    return engine;
}

/// What `write` writes when it is given room for any template, cut to the length that it reports.
template <class Write>
common::Bytes written(Write write) {
    common::Bytes room(7950);
    uint32_t length = 0;
    EXPECT_EQ(write(room.data(), &length), 0);
    return {room.begin(), room.begin() + length};
}

inline common::Bytes extracted(CTevEngine& engine, ImageRows image, ImageRows mask = nullptr) {
    return written(
        [&](uint8_t* out, uint32_t* length) { return engine.Extract(image, out, length, 0, mask); });
}

using EngineMatch = int32_t (CTevEngine::*)(const uint8_t*, const uint8_t*, float*);

inline float scoreOf(CTevEngine& engine, const common::Bytes& first, const common::Bytes& second,
                     EngineMatch match = &CTevEngine::Match) {
    float score = -1;
    EXPECT_THAT((engine.*match)(first.data(), second.data(), &score), testing::AnyOf(16, 18));
    return score;
}

}  // namespace tevKNL
