#pragma once

/// What the primary engine's operations return. Errors are negative. Callers rely on the values, and a
/// value can mean different things to different operations, so each meaning has its own name.
namespace primary {

constexpr int kOk = 0;

// Contexts and arguments
constexpr int kContextCreated = 1;     ///< DevAlgCreate's success.
constexpr int kNoContext = -2;         ///< A required context is null or could not be allocated.
constexpr int kNoDefaultContext = -3;  ///< No context was given and DevAlgInit has not made one.
constexpr int kNullContext = -4;       ///< There is no context to destroy.
constexpr int kBadArgument = -5;
constexpr int kOutOfMemory = -21;

// Extraction
constexpr int kBadResolution = -101;     ///< Outside 50..5000 dpi.
constexpr int kBadImageSize = -102;      ///< A side outside 16..2048 pixels at 500 dpi.
constexpr int kExtractionFailed = -103;  ///< The ridges are too unclear.

// The small-image operations
constexpr int kNullArgument = -1;
constexpr int kTooFewFeatures = -31;
constexpr int kImageTooLarge = -41;  ///< A side above 400 pixels.

// Templates and records
constexpr int kInvalidTemplate = -1;  ///< It cannot be decoded safely.
constexpr int kNoFeatureData = -2;    ///< A 'C' template whose status says that it holds no features.
constexpr int kNullTemplate = -4;
constexpr int kBadRecord = -901;  ///< Wrong magic or flags, or shorter than its counts say.
constexpr int kUnknownFormat = -902;
constexpr int kTooManySingularPoints = -902;
constexpr int kSingularCountMissing = -903;

// Comparison
constexpr int kMatchCompleted = 153;  ///< DevAlgMatch's success, whatever the score.
constexpr int kNoMatch = -1;
constexpr int kNoWorkspace = -2;  ///< The matcher's memory could not be allocated.
constexpr int kComparisonFailed = -401;
constexpr int kUnsupportedFormat = -402;
constexpr int kWrongGalleryState = -1000;  ///< A gallery is loaded and must not be, or the reverse.

// Identification among packed block templates
constexpr int kSearchNotStarted = -1;
constexpr int kNotIdentified = -11;

}  // namespace primary
