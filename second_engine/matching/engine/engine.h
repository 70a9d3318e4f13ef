#pragma once

#include <cstdint>
#include <memory>

#include "second_engine/common/tev_args.h"

namespace tevKNL {

class TevContext;

/// A grey image as a pointer to each of its rows, which need not be adjacent. Ridges are dark.
using ImageRows = const uint8_t* const*;

struct CropArgs {
    static constexpr uint32_t kNothing = 1;
    static constexpr uint32_t kFindFinger = 2;
    static constexpr uint32_t kAboutCentre = 5;

    uint32_t mode = 0;  ///< one of the above; any other takes the middle of the source
    uint32_t sourceRows = 0;
    uint32_t sourceCols = 0;
    uint32_t windowRows = 0;
    uint32_t windowCols = 0;
    uint32_t centreCol = 0;  ///< for kAboutCentre
    uint32_t centreRow = 0;
};

/// The handle through which the second engine is used, by one thread at a time.
///
/// Operations return 0 or one of imgStd::ErrorCode. Those that extract, match, enrol or crop return 20 until
/// ApplyArgs has succeeded, and for a null output or template. When the extractor or the matcher raises an
/// error, it is built anew from the current arguments and the code is returned. std::bad_alloc passes through
/// and leaves the engine usable.
class CTevEngine {
public:
    CTevEngine();

    /// Gives up all that the engine holds. Every operation then fails with 20.
    void Destroy();

    // Arguments. These throw imgStd::CLogicError: 20 for a value that is out of range or unreadable, 19 for a
    // file that cannot be opened, read or written.

    /// Gives the arguments in their stored form (see TevContext::SetMatchArgs).
    int32_t GetArgs(TevArgs* out) const;

    /// Stores the arguments and builds the extractor and the matcher from them. It takes the rotation in
    /// degrees, so applying what GetArgs gave shrinks that by a third each time.
    int32_t ApplyArgs(const TevArgs* args);

    /// Saving writes the stored form. Loading stores, as ApplyArgs does, but builds nothing.
    int32_t SaveArgsBin(const char* path) const;
    int32_t LoadArgsBin(const char* path);
    int32_t SaveArgsText(const char* path) const;
    int32_t LoadArgsText(const char* path);

    /// The room that a native template of any format needs: 7950 bytes.
    int32_t GetMaxFtrSize(uint32_t* size) const;

    // Extraction. Images have the size that the applied arguments state; a null one gives 1. A mask is null,
    // or an image with 0 wherever no minutia is wanted.

    /// Rates the image 1..100; `quality` is 0 on failure. Returns 3 when both sides are below 255.
    int32_t GetQuality(ImageRows image, uint8_t* quality, uint32_t fingerPosition, ImageRows mask);

    /// Writes a native template in the format and size code of the arguments; 20 when that format has no
    /// writer. `out` holds 512 bytes for the 'C' formats and GetMaxFtrSize for 'PS'.
    int32_t Extract(ImageRows image, uint8_t* out, uint32_t* outLen, uint32_t fingerPosition, ImageRows mask);

    /// Writes an ISO/IEC 19794-2 record that states `width`, `height` and finger position 7. `out` holds 480
    /// bytes. The length is in the record: none of the standard writers uses its length argument.
    int32_t ExtractIso(ImageRows image, uint8_t* out, uint32_t* unused, uint32_t fingerPosition,
                       ImageRows mask, int32_t width, int32_t height);

    /// The same stating 300 x 400, padded with zeros to 512 bytes. Prints a line on standard output.
    int32_t ExtractIsoFixed(ImageRows image, uint8_t* out, uint32_t* unused, uint32_t fingerPosition,
                            ImageRows mask);

    /// Writes an ANSI INCITS 378 record; `out` holds 800 bytes. An odd finger position also moves the
    /// minutiae one pixel to the right, as the extractions above always do.
    int32_t ExtractAnsi(ImageRows image, uint8_t* out, uint32_t* unused, uint32_t fingerPosition,
                        ImageRows mask, uint8_t quality, uint8_t impression, int32_t width, int32_t height);

    /// The same from the caller's enhanced image and orientations, whose sides are those of `image` up to
    /// 1024. For finger positions 0 and 1 the ridge widths are measured on `image`, else on `enhanced`.
    int32_t ExtractAnsiFromEnh(ImageRows image, ImageRows enhanced, ImageRows orientation, uint8_t* out,
                               uint32_t* unused, uint32_t fingerPosition, ImageRows mask, uint8_t quality,
                               uint8_t impression, int32_t width, int32_t height);

    // Matching. Each input is as long as its own header says. `score` is 0..9999, and 0 on any error. A
    // finished comparison returns 16 or 18 (see CFtrMatch::Match): decide by the score, not by the code.

    /// Native templates, of any two formats. Returns a reader's code; std::range_error passes through (see
    /// unpackTplPS).
    int32_t Match(const uint8_t* first, const uint8_t* second, float* score);

    /// Each returns 15 for a record with more minutiae than its length field has room for.
    int32_t MatchIso(const uint8_t* first, const uint8_t* second, float* score);
    int32_t MatchAnsi(const uint8_t* first, const uint8_t* second, float* score);

    /// The primary engine's compact templates.
    int32_t MatchCompact(const uint8_t* first, const uint8_t* second, float* score);

    // Enrolment merges the first five samples into a template as Extract writes it. `value` is the best
    // sample's mean score against the others. Returns 16, and writes no template, when nothing can be merged.
    // Success does not show that the samples are of one finger (see CFtrMatch::Merge).

    /// What a template's reader or the writer throws passes through.
    int32_t EnrollTpl(const uint8_t* const* templates, uint8_t count, uint8_t* out, uint32_t* outLen,
                      float* value);

    /// An image from which nothing can be extracted counts as a sample that matches no other.
    int32_t EnrollImg(const ImageRows* images, uint8_t count, uint8_t* out, uint32_t* outLen, float* value,
                      uint32_t fingerPosition);

    /// Copies a window of `source` to `destination`; each is one block. Returns 20 for a window that is empty
    /// or larger than the source, and what CImgCrop::CropAuto throws.
    int32_t CropImage(const uint8_t* source, uint8_t* destination, const CropArgs* args);

private:
    struct ContextDeleter {
        void operator()(TevContext* context) const;
    };

    /// Throws 20 after Destroy.
    [[nodiscard]] TevContext& context() const;

    /// Null while there are no components.
    [[nodiscard]] TevContext* configured() const;

    std::unique_ptr<TevContext, ContextDeleter> m_pCtx;
};

}  // namespace tevKNL
