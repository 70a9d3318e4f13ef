/*
 * Runs the engine's operations on fingerprint images and records: extraction to native, ISO or
 * ANSI output, comparison, enrolment, quality rating and cropping. An FtrRecord carries the
 * features between the steps: the extractor or a reader fills it, and a writer or the matcher
 * takes it. The methods hand configured() to withExtractor or withMatcher, or test it themselves,
 * and call context() only once that pointer is known not to be null. Both helpers turn a
 * CLogicError into its code and replace the extractor or matcher in use, so that later calls do
 * not continue with it.
 */
#include <cstdio>
#include <limits>

#include "image_library/logic_error.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/extraction/formats/tpl_dispatch.h"
#include "second_engine/extraction/formats/tpl_ps.h"
#include "second_engine/matching/engine/context.h"
#include "second_engine/matching/engine/engine.h"

namespace tevKNL {
namespace {

using imgStd::kInvalidParameter;
using imgStd::kOk;

// Bounds what one enrolment reads: with a count of 8, entries 0 to 4 are used and 5 to 7 are not
// touched.
constexpr size_t kMaxEnrolmentSamples = 5;

/// An image gathered into one block, as the extractor takes it. No rows make no block.
class ImageBlock {
public:
    // Copies row by row because the rows are separate pointers and need not be adjacent in memory.
    // There must be size.height pointers, each to at least size.width bytes; 256 by 360 gives a
    // block of 92160 bytes.
    ImageBlock(ImageRows rows, ImageSize size) {
        if (rows == nullptr) return;
        m_pixels.reserve(size.width * size.height);
        for (const uint8_t* row : std::span{rows, size.height})
            m_pixels.insert(m_pixels.end(), row, row + size.width);
    }

    // An empty block gives an explicit null, since data() of an empty vector need not be null. A
    // missing image or mask thus reaches the extractor as null.
    [[nodiscard]] const uint8_t* pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

private:
    common::Bytes m_pixels;
};

/// What every extraction starts from.
struct Touch {
    // The image and the mask are both read at the context's image size, so their rows must match
    // it.
    ImageRows image;
    uint32_t fingerPosition;
    ImageRows mask;
};

/// Hands the touch to the extractor and returns the code of `work` on it, or that of the error raised.
template <class Work>
int32_t withExtractor(TevContext* context, const Touch& touch, Work work) {
    // Tested here so that callers can pass configured() on unchecked; `work` does not run without
    // a context.
    if (context == nullptr) return kInvalidParameter;
    try {
        CTevFtrExtract& extractor = context->extractor();
        // Both blocks are temporaries that live until the end of this statement, so their pointers
        // are valid only while SetImage runs.
        extractor.SetImage(ImageBlock{touch.image, context->imageSize()}.pixels(),
                           static_cast<uint8_t>(touch.fingerPosition),
                           ImageBlock{touch.mask, context->imageSize()}.pixels());
        return work(extractor);
    } catch (const imgStd::CLogicError& error) {
        // The extractor may have stopped halfway through an image, so it is not used again.
        // Exceptions of other types pass through and leave it in place.
        context->replaceExtractor();
        return error.GetErrorCode();
    }
}

/// Returns the code of `work` on the matcher, or that of the error raised.
template <class Work>
int32_t withMatcher(TevContext* context, Work work) {
    if (context == nullptr) return kInvalidParameter;
    try {
        return work(context->matcher());
    } catch (const imgStd::CLogicError& error) {
        // The same rule as for the extractor: what was interrupted by an error is replaced before
        // the code is returned.
        context->replaceMatcher();
        return error.GetErrorCode();
    }
}

// The context's extract arguments decide size and format, so changing them changes what the same
// record is packed to.
int32_t writeNative(const TevContext& context, const FtrRecord& record, uint8_t* out, uint32_t* outLen) {
    const TevExtractArgs& args = context.args().extract;
    return static_cast<int32_t>(packTpl(&record, args.featureSize, args.featureFormat, out, outLen));
}

// `out` comes without a length, so the caller must provide kMaxIsoRecordSize bytes, the bound that
// the span gives the writer. A null `out` is refused only at this point, after the extraction has
// run.
int32_t writeIso(const FtrRecord& record, int32_t width, int32_t height, uint8_t* out) {
    if (out == nullptr) return kInvalidParameter;
    writeIsoRecord(record, width, height, {out, kMaxIsoRecordSize});
    return kOk;
}

int32_t writeAnsi(const FtrRecord& record, const FingerView& view, uint8_t* out) {
    if (out == nullptr) return kInvalidParameter;
    writeAnsiRecord(record, view, {out, kMaxAnsiRecordSize});
    return kOk;
}

/// How the inputs of a comparison are measured and read.
struct InputFormat {
    // Works out the extent of an input from its start alone, because the comparisons are given no
    // lengths.
    common::ByteSpan (*bytesAt)(const uint8_t* start);
    // Returns nothing, so a reader can refuse an input only by raising an exception. This
    // signature also selects the overload of unpackTpl that Match uses; EnrollTpl calls the one
    // that returns a code.
    void (*read)(common::ByteSpan bytes, FtrRecord& record);
};

// Clears the score before any test, so a null input, a missing context or a raised error leaves 0.
// The inputs are read inside withMatcher, so a CLogicError from a reader becomes a code as well.
int32_t compare(TevContext* context, InputFormat format, const uint8_t* first, const uint8_t* second,
                float* score) {
    *score = 0;
    if (first == nullptr || second == nullptr) return kInvalidParameter;
    return withMatcher(context, [&](CFtrMatch& matcher) {
        FtrRecord a;
        FtrRecord b;
        format.read(format.bytesAt(first), a);
        format.read(format.bytesAt(second), b);
        FtrMatchResult result;
        // The code is held back until the score has been stored, as the score is passed on
        // whatever the code says.
        const int32_t code = matcher.Match(&a, &b, &result);
        *score = result.score;
        return code;
    });
}

// Joins the samples into one record and packs it. `value` is set only once the merge has given at
// least one minutia; the callers clear it beforehand, so kNoMatch leaves 0. Nothing is caught
// here: EnrollImg runs this inside withMatcher, which turns a CLogicError into its code.
int32_t mergeAndWrite(TevContext& context, std::span<const FtrRecord> samples, uint8_t* out, uint32_t* outLen,
                      float* value) {
    FtrRecord merged;
    FtrMatchResult result;
    const int32_t code =
        context.matcher().Merge(samples.data(), static_cast<int32_t>(samples.size()), &merged, &result);
    // A single sample is taken as it is, even when it holds nothing.
    if (code == kNoMatch || merged.usedMinutiae().empty()) return kNoMatch;
    *value = result.score;
    return writeNative(context, merged, out, outLen);
}

// The window must have at least one pixel each way and fit the source, and the pixel count must
// fit int32_t. The product is taken in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0
// in 32 bits and pass.
bool isPossibleCrop(const CropArgs& args) {
    return args.windowRows >= 1 && args.windowRows <= args.sourceRows &&  //
           args.windowCols >= 1 && args.windowCols <= args.sourceCols &&
           uint64_t{args.sourceRows} * args.sourceCols <= std::numeric_limits<int32_t>::max();
}

// Relies on isPossibleCrop: with no side of 0 and a product of at most 2147483647, each side fits
// int32_t, so these casts keep its value.
int32_t cropWindow(CImgCrop& crop, const uint8_t* source, uint8_t* destination, const CropArgs& args) {
    const auto rows = static_cast<int32_t>(args.sourceRows);
    const auto cols = static_cast<int32_t>(args.sourceCols);
    const auto windowRows = static_cast<int32_t>(args.windowRows);
    const auto windowCols = static_cast<int32_t>(args.windowCols);
    // The centre matters only to kAboutCentre; the other modes leave it unread.
    if (args.mode != CropArgs::kAboutCentre) {
        return crop.Crop(source, rows, cols, destination, windowRows, windowCols,
                         static_cast<int32_t>(args.mode));
    }
    return crop.CropAt(source, rows, cols, static_cast<int32_t>(args.centreRow),
                       static_cast<int32_t>(args.centreCol), destination, windowRows, windowCols);
}

// cropWindow passes the mode on as a plain number, so both sets of constants must agree.
// Renumbering one of them stops the build here.
static_assert(CropArgs::kNothing == CImgCrop::kModeNone && CropArgs::kFindFinger == CImgCrop::kModeAuto);

}  // namespace

// Needs no context, so it answers whether or not the engine is configured, and with the same size
// for every format.
int32_t CTevEngine::GetMaxFtrSize(uint32_t* size) const {
    *size = kMaxTplPSSize;
    return kOk;
}

// The 0 stands when there is no context or SetImage raises an error, because the extractor's own
// rating is then not reached.
int32_t CTevEngine::GetQuality(ImageRows image, uint8_t* quality, uint32_t fingerPosition, ImageRows mask) {
    *quality = 0;
    return withExtractor(configured(), {image, fingerPosition, mask},
                         [&](CTevFtrExtract& extractor) { return extractor.GetQuality(quality); });
}

// An error raised by SetImage or FtrExtract skips writeNative, so `out` stays as it was.
int32_t CTevEngine::Extract(ImageRows image, uint8_t* out, uint32_t* outLen, uint32_t fingerPosition,
                            ImageRows mask) {
    return withExtractor(configured(), {image, fingerPosition, mask}, [&](CTevFtrExtract& extractor) {
        FtrRecord record;
        extractor.FtrExtract(&record);
        return writeNative(context(), record, out, outLen);
    });
}

// Width and height go only to the record writer, while the pixels are read at the context's image
// size. The caller has to keep the two in agreement, as TevExtractIso does by opening a session of
// the same size.
int32_t CTevEngine::ExtractIso(ImageRows image, uint8_t* out, uint32_t* /*unused*/, uint32_t fingerPosition,
                               ImageRows mask, int32_t width, int32_t height) {
    return withExtractor(configured(), {image, fingerPosition, mask}, [&](CTevFtrExtract& extractor) {
        FtrRecord record;
        extractor.FtrExtract(&record);
        return writeIso(record, width, height, out);
    });
}

int32_t CTevEngine::ExtractIsoFixed(ImageRows image, uint8_t* out, uint32_t* /*unused*/,
                                    uint32_t fingerPosition, ImageRows mask) {
    constexpr size_t kPaddedSize = 512;
    return withExtractor(configured(), {image, fingerPosition, mask}, [&](CTevFtrExtract& extractor) {
        std::fputs("Before FtrExtract\n", stdout);
        FtrRecord record;
        extractor.FtrExtract(&record);
        // Cleared after the extraction, so a raised error leaves `out` untouched, and before the
        // write, so the bytes behind the record are zero up to 512. The buffer must hold all 512.
        if (out != nullptr) std::fill_n(out, kPaddedSize, 0);
        return writeIso(record, 300, 400, out);
    });
}

int32_t CTevEngine::ExtractAnsi(ImageRows image, uint8_t* out, uint32_t* /*unused*/, uint32_t fingerPosition,
                                ImageRows mask, uint8_t quality, uint8_t impression, int32_t width,
                                int32_t height) {
    return withExtractor(configured(), {image, fingerPosition, mask}, [&](CTevFtrExtract& extractor) {
        FtrRecord record;
        extractor.FtrExtractFast(&record, static_cast<int32_t>(fingerPosition));
        // Quality and impression are the caller's values, not measured ones. The view takes
        // impression before quality, the reverse of the parameter list; both are bytes, so
        // swapping them would compile unnoticed.
        return writeAnsi(record, {width, height, static_cast<uint8_t>(fingerPosition), impression, quality},
                         out);
    });
}

int32_t CTevEngine::ExtractAnsiFromEnh(ImageRows image, ImageRows enhanced, ImageRows orientation,
                                       uint8_t* out, uint32_t* /*unused*/, uint32_t fingerPosition,
                                       ImageRows mask, uint8_t quality, uint8_t impression, int32_t width,
                                       int32_t height) {
    return withExtractor(configured(), {image, fingerPosition, mask}, [&](CTevFtrExtract& extractor) {
        const ImageSize size = context().imageSize();
        // Each side is limited separately. A larger image is cut, not scaled: the blocks take its
        // first rows and the first pixels of each row.
        const ImageSize workSize = {std::min<size_t>(size.width, CTevFtrExtract::kMaxWorkSide),
                                    std::min<size_t>(size.height, CTevFtrExtract::kMaxWorkSide)};
        // Named, unlike the blocks in withExtractor, so that the pixels outlive the extractor call
        // below.
        const ImageBlock enhancedBlock{enhanced, workSize};
        const ImageBlock orientationBlock{orientation, workSize};
        FtrRecord record;
        if (fingerPosition >= 2) {
            extractor.FtrExtractFromEnh(&record, enhancedBlock.pixels(), orientationBlock.pixels());
        } else {
            extractor.FtrExtractWithEnh(&record, enhancedBlock.pixels(), orientationBlock.pixels());
        }
        return writeAnsi(record, {width, height, static_cast<uint8_t>(fingerPosition), impression, quality},
                         out);
    });
}

int32_t CTevEngine::Match(const uint8_t* first, const uint8_t* second, float* score) {
    return compare(configured(), {tplAt, unpackTpl}, first, second, score);
}

int32_t CTevEngine::MatchIso(const uint8_t* first, const uint8_t* second, float* score) {
    return compare(configured(), {isoRecordAt, readIsoRecord}, first, second, score);
}

int32_t CTevEngine::MatchAnsi(const uint8_t* first, const uint8_t* second, float* score) {
    return compare(configured(), {ansiRecordAt, readAnsiRecord}, first, second, score);
}

int32_t CTevEngine::MatchCompact(const uint8_t* first, const uint8_t* second, float* score) {
    return compare(configured(), {compactTplAt, readCompactTpl}, first, second, score);
}

int32_t CTevEngine::EnrollTpl(const uint8_t* const* templates, uint8_t count, uint8_t* out, uint32_t* outLen,
                              float* value) {
    *value = 0;
    if (configured() == nullptr) return kInvalidParameter;
    std::vector<FtrRecord> samples(std::min<size_t>(count, kMaxEnrolmentSamples));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The first template that is refused ends the enrolment with its code, before anything is
        // merged or written.
        const auto code = static_cast<int32_t>(unpackTpl(templates[i], &samples[i]));
        if (code != kOk) return code;
    }
    return mergeAndWrite(context(), samples, out, outLen, value);
}

int32_t CTevEngine::EnrollImg(const ImageRows* images, uint8_t count, uint8_t* out, uint32_t* outLen,
                              float* value, uint32_t fingerPosition) {
    *value = 0;
    std::vector<FtrRecord> samples(std::min<size_t>(count, kMaxEnrolmentSamples));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The code is not looked at, so one failed image does not end the enrolment: the loop goes
        // on, and its sample enters the merge as the extraction left it.
        withExtractor(configured(), {images[i], fingerPosition, nullptr},
                      [&](CTevFtrExtract& extractor) { return extractor.FtrExtract(&samples[i]); });
    }
    // Also reports a missing context, for which the loop above extracted nothing. The lambda
    // ignores its matcher because mergeAndWrite takes the same one from the context.
    return withMatcher(configured(),
                       [&](CFtrMatch&) { return mergeAndWrite(context(), samples, out, outLen, value); });
}

int32_t CTevEngine::CropImage(const uint8_t* source, uint8_t* destination, const CropArgs* args) {
    if (configured() == nullptr || args == nullptr) return kInvalidParameter;
    // Decided before the pointers are tested, so in this mode both images may be null and the
    // destination is not written.
    if (args->mode == CropArgs::kNothing) return kOk;
    if (source == nullptr || destination == nullptr || !isPossibleCrop(*args)) return kInvalidParameter;
    try {
        return cropWindow(context().crop(), source, destination, *args);
    } catch (const imgStd::CLogicError& error) {
        // Unlike the extractor and the matcher, the cropper is kept after an error.
        return error.GetErrorCode();
    }
}

}  // namespace tevKNL
