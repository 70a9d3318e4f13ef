#pragma once

#include "second_engine/matching/engine/engine.h"

/// The second engine as plain functions, which any number of threads may call at once: each works on the
/// calling thread's session (session.h).
///
/// They return kTevOk, or kTevNoSession when there is no session to be had or memory runs out. An image comes
/// with its size, or else is 256 x 360 pixels. A side outside 100..2048 throws imgStd::CLogicError 20.
///
/// The session is released afterwards, except by the quality ratings and by an extraction to a standard
/// record that fails.
namespace tevKNL {

constexpr int32_t kTevOk = 1;
constexpr int32_t kTevNoSession = -3;
constexpr int32_t kTevExtractionFailed = -9;

/// Writes a 'C' version 1 template of 512 bytes, or returns kTevExtractionFailed.
int32_t TevExtract(int32_t unused, uint8_t fingerPosition, ImageRows image, uint8_t* out);

/// Writes an ISO/IEC 19794-2 record of at most 480 bytes, or returns kTevExtractionFailed.
int32_t TevExtractIso(int32_t unused, uint8_t fingerPosition, uint32_t width, uint32_t height,
                      ImageRows image, uint8_t* out);

/// Each writes an ANSI INCITS 378 record of at most 800 bytes, or returns the engine's code. The code for a
/// null image, 1, would read as success and becomes kTevExtractionFailed.
int32_t TevExtractAnsi(int32_t quality, uint32_t fingerPosition, ImageRows image, uint8_t* out,
                       uint32_t impression, uint32_t width, uint32_t height);
int32_t TevExtractAnsiFromEnh(int32_t quality, uint32_t fingerPosition, ImageRows image, uint8_t* out,
                              uint32_t impression, uint32_t width, uint32_t height, ImageRows enhanced,
                              ImageRows orientation);
int32_t TevExtractAnsiSimple(int32_t unused, uint32_t fingerPosition, uint32_t width, uint32_t height,
                             ImageRows image, uint8_t* out);

// Scores are 0..1. The engine's score depends on the order of the two, so an undecided one is taken both ways
// and the better counts. An input that cannot be read scores 0, with kTevOk.

/// Native templates, and ANSI records: both ways from 0.3 to 0.65. The first uses the translation limits of
/// the session that it finds.
int32_t TevMatch(const uint8_t* first, const uint8_t* second, float* score);
int32_t TevMatchAnsi(const uint8_t* first, const uint8_t* second, float* score);

/// The primary engine's compact templates: both ways up to 0.8. It too uses the session that it finds.
int32_t TevMatchCompact(const uint8_t* first, const uint8_t* second, float* score);

/// Native templates, with translations up to 600 pixels: both ways up to 0.65. These two return 0 in place of
/// kTevNoSession. `percent` is the score times 100, truncated: 0..100.
int32_t TevMatchLarge(const uint8_t* first, const uint8_t* second, float* score);
int32_t TevMatchPercent(const uint8_t* first, const uint8_t* second, int32_t unused, int32_t* percent);

/// TevMatch of the image's template with `tpl`. A failed extraction gives kTevNoSession.
int32_t TevExtractMatch(ImageRows image, const uint8_t* tpl, float* score);

/// Each rates the image 1..100. One that cannot be rated gets 0, with kTevOk.
int32_t TevGetQuality(ImageRows image, uint8_t* quality);
int32_t TevGetQualitySized(ImageRows image, uint8_t* quality, uint32_t width, uint32_t height);

/// Each writes the 512 bytes of a 'C' version 1 template without features, whose status is "empty" and
/// "initialised" respectively.
int32_t TevMakeEmptyTpl(uint8_t dataType, uint8_t fingerPosition, uint8_t* out);
int32_t TevMakeStatusTpl(uint8_t fingerPosition, uint8_t* out);

/// Stores the four characters "0703".
int32_t TevGetVersion(uint32_t* out);

/// Releases the calling thread's session.
int32_t TevReleaseThread();

/// These do nothing. The first three return 0 and the others 1.
int32_t TevReserved1();
int32_t TevReserved2();
int32_t TevReserved3();
int32_t TevReserved4();
int32_t TevReserved5();

}  // namespace tevKNL
