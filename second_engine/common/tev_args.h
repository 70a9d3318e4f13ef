#pragma once

#include <cstddef>
#include <cstdint>

/// The configuration of the second engine. The ranges are those that TevContext::SetArgs accepts.
namespace tevKNL {

/// The values of `featureFormat` for which there is a template writer.
enum FeatureFormat : uint32_t {
    kFormatC1 = 3,
    kFormatC3 = 4,
    kFormatC2 = 5,
    kFormatPS = 6,
};

struct TevExtractArgs {
    uint32_t featureFormat = kFormatPS;  ///< 0..7
    uint32_t featureSize = 4;            ///< 2..4, the size code of the template writers
    uint32_t dataType = 2;               ///< 1..25
    uint32_t impressionType = 0;         ///< 0..8
    uint32_t qualityControl = 0;         ///< 0..2
    uint32_t imageWidth = 2048;          ///< 75..2048
    uint32_t imageHeight = 2048;         ///< 75..2048
    uint32_t xResolution = 500;          ///< 250..1024 dots per inch
    uint32_t yResolution = 500;          ///< 250..1024 dots per inch
    uint32_t maxMinuNum = 200;           ///< 3..200
    uint32_t minMinuNum = 3;             ///< 3..200

    bool operator==(const TevExtractArgs&) const = default;
};

struct TevEnrollArgs {
    uint32_t sampleNumber = 3;     ///< 0..9
    uint32_t enrollThreshold = 5;  ///< 0..9

    void Reset() { *this = {}; }

    bool operator==(const TevEnrollArgs&) const = default;
};

struct TevMatchArgs {
    uint32_t searchType = 0;         ///< 0..4
    uint32_t matchOption = 8;        ///< bit 2 or bit 3 must be set
    uint32_t matchThreshold = 3;     ///< 0..9
    uint32_t maxRotation = 64;       ///< given in degrees; once stored, in steps of 1.5 degrees
    uint32_t maxXTranslation = 512;  ///< 75..2047 pixels
    uint32_t maxYTranslation = 512;  ///< 75..2047 pixels
    uint32_t matchMaxMinuNum = 200;  ///< 3..200
    uint32_t matchMinMinuNum = 3;    ///< 3..199

    bool operator==(const TevMatchArgs&) const = default;
};

struct TevArgs {
    TevExtractArgs extract;
    TevEnrollArgs enroll;
    TevMatchArgs match;

    bool operator==(const TevArgs&) const = default;
};

static_assert(offsetof(TevArgs, enroll) == 44 && offsetof(TevArgs, match) == 52 && sizeof(TevArgs) == 84);

}  // namespace tevKNL
