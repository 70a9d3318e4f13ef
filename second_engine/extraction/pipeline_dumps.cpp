/*
 * Decides from two constant tables which work images are written as debug bitmaps at a given place
 * in a given kind of pipeline. The full pipeline uses one table, whose file names are put together
 * from a stage and an image, and the other kinds share a second one with complete file names. Both
 * tables refer to images through pointers to members of WorkImages, so dumpImages can apply them
 * to whichever set it is handed and shows the contents at the moment of the call.
 */
#include "second_engine/extraction/pipeline_dumps.h"

#include <array>
#include <string>

#include "second_engine/extraction/debug/debug_output.h"

namespace tevKNL {
namespace {

// Pairs a member with the text used for it in file names. A default-constructed entry has a null
// name, which marks an unused slot in a StageDump.
struct NamedImage {
    imgStd::PooledImage WorkImages::*member = nullptr;
    const char* name = nullptr;
};

// The text is independent of the member, so renaming a member does not rename the files.
constexpr NamedImage kOrg{&WorkImages::m_pOrgImg, "m_pOrgImg"};
constexpr NamedImage kEnh{&WorkImages::m_pEnhImg, "m_pEnhImg"};
constexpr NamedImage kOrt{&WorkImages::m_pOrtImg, "m_pOrtImg"};
constexpr NamedImage kOrtBin{&WorkImages::pOrtBin, "pOrtBin"};
constexpr NamedImage kWid{&WorkImages::m_pRdgWid, "m_pRdgWid"};
constexpr NamedImage kBuf1{&WorkImages::pBufImg1, "pBufImg1"};
constexpr NamedImage kBuf2{&WorkImages::pBufImg2, "pBufImg2"};
constexpr NamedImage kTmp{&WorkImages::m_pTmpImg, "m_pTmpImg"};
constexpr NamedImage kShrinkOrt{&WorkImages::m_pShrinkOrt, "m_pShrinkOrt"};
constexpr NamedImage kOrtWithMsk{&WorkImages::m_pOrtWithMsk, "m_pOrtWithMsk"};

/// The full pipeline shows every stage, in files named STAGE_IMAGE.bmp.
struct StageDump {
    // Several rows may share a place, and dumpImages then writes the images of each.
    After place;
    const char* stage;
    // Rows with fewer than five images leave the remaining slots default-constructed, and
    // dumpImages skips those.
    std::array<NamedImage, 5> images;
};

// The first row, for example, gives imageEnhanceByNbrCompare_m_pEnhImg.bmp. A place without a row,
// such as kBinaryCopy, writes nothing for the full pipeline. Second passes carry a 2 in the stage
// text, which keeps ortSmooth2 apart from ortSmooth.
constexpr StageDump kStageDumps[] = {
    {After::kContrast, "imageEnhanceByNbrCompare", {kEnh, kOrg, kBuf1, kBuf2, kOrt}},
    {After::kOrientation, "ortImageBy2Stage", {kEnh, kOrg, kOrt}},
    {After::kOrientation, "imageEnhanceByNbrCompare", {kBuf1, kBuf2}},
    {After::kSmoothing, "ortSmooth", {kOrg, kBuf1, kOrt, kEnh}},
    {After::kGauss, "simpleGaussSmooth", {kEnh, kOrg, kOrt}},
    {After::kRidgeWidth, "ridgeWidthMap", {kEnh, kOrt, kWid, kOrg}},
    {After::kEnhancement, "ortEnhance", {kOrt, kWid, kOrg}},
    {After::kBinarisation, "Binarization", {kWid, kOrg}},
    {After::kSecondOrientation, "orientationFieldWithoutQlt", {kOrtBin, kOrg, kBuf1}},
    {After::kSecondSmoothing, "ortSmooth2", {kOrtBin, kOrg, kBuf1, kOrtWithMsk, kShrinkOrt}},
    {After::kCellMask, "ortMaskAppend1", {kOrtWithMsk, kShrinkOrt, kOrtBin, kOrt}},
    {After::kPixelMask, "ortMaskAppend2", {kOrtBin, kOrt, kOrg, kWid}},
    {After::kSecondRidgeWidth, "ridgeWidthMap2", {kOrg, kWid, kOrtBin}},
    {After::kSecondEnhancement, "ortEnhance2", {kOrg, kWid, kOrtBin}},
    {After::kSecondBinarisation, "Binarization2", {kOrg, kWid}},
    {After::kHoleFilling, "deleteSmallHole", {kOrg}},
    {After::kPeeling, "Skeleton", {kOrg, kTmp}},
    {After::kRecoding, "B_Hilditch", {kOrg}},
    {After::kThinning, "brecordMinu", {kEnh, kOrt, kOrg}},
    {After::kRecording, "recordMinu", {kEnh, kOrt, kOrg}},
    {After::kConnecting, "connectBrokenRidge", {kOrg}},
    {After::kSelection, "DeleteFalseMinutiea", {kOrt, kOrg}},
};

/// The other three show a few images, each under a name of its own.
struct SingleDump {
    // A union of PipelineKind bits, so one row can serve several kinds.
    unsigned kinds;
    After place;
    NamedImage image;
    const char* file;
};

// The bits 4 and 8 give 12, and adding the fast pipeline's 2 gives 14. Bit 1, the full pipeline,
// is in neither mask.
constexpr unsigned kSupplied = kWithEnhPipeline | kFromEnhPipeline;
constexpr unsigned kAllThree = kFastPipeline | kSupplied;

// None shows an image before the pipeline would take it from the pool: both that are given an enhanced print
// take m_pTmpImg only to binarise it, and FtrExtractFromEnh takes m_pOrtImg only after thinning, to hold the
// orientation that it is given.
constexpr SingleDump kSingleDumps[] = {
    {kWithEnhPipeline, After::kContrast, kEnh, "m_pEnhImgtst.bmp"},
    {kWithEnhPipeline, After::kEnhancedImageSupplied, kWid, "beforeBinarization_m_pRdgWid_inImg_Rdg.bmp"},
    {kFromEnhPipeline, After::kEnhancedImageSupplied, kWid, "beforeBinarization_m_pRdgWid_inImg.bmp"},
    {kSupplied, After::kBinarisation, kWid, "Skeleton_before_m_pRdgWid.bmp"},
    {kFastPipeline, After::kSecondEnhancement, kWid, "Before_Binarization_m_pRdgWid.bmp"},
    {kAllThree, After::kBinaryCopy, kEnh, "AfterdeleteSmallHolem_pEnhImg.bmp"},
    {kFromEnhPipeline, After::kBinaryCopy, kOrg, "Skeleton_before_m_pOrgImg.bmp"},
    {kSupplied, After::kThinning, kTmp, "Hilditch_m_pTmpImg.bmp"},
    {kSupplied, After::kThinning, kOrg, "Beforelastm_pOrg.bmp"},
    {kSupplied, After::kThinning, kEnh, "Beforelastm_pEnhImg1_0001.bmp"},
    {kWithEnhPipeline, After::kThinning, kOrt, "Beforelastm_pOrt_0002.bmp"},
    {kAllThree, After::kRecording, kOrg, "lastm_pOrg.bmp"},
    {kAllThree, After::kRecording, kEnh, "lastm_pEnhImg1_0001.bmp"},
    {kAllThree, After::kRecording, kOrt, "lastm_pOrt_0002.bmp"},
};

}  // namespace

void dumpImages(const WorkImages& images, PipelineKind kind, After place) {
    // Leaves before a table is searched or a file name is built, so the calls cost little when
    // debug output is off.
    if (!DebugOutput::isOn()) return;
    for (const StageDump& dump : kStageDumps) {
        // The tables are searched from end to end, so the order of their rows affects only the
        // order of writing.
        if (kind != kFullPipeline || dump.place != place) continue;
        for (const NamedImage& image : dump.images) {
            if (image.name)
                dumpDebugBmp(images.*image.member, std::string{dump.stage} + "_" + image.name + ".bmp");
        }
    }
    // For the full pipeline this loop finds nothing, as no row has its bit. At kBinarisation the
    // mask 12 matches kWithEnhPipeline (12 & 4 is 4) but not kFastPipeline (12 & 2 is 0).
    for (const SingleDump& dump : kSingleDumps) {
        if ((dump.kinds & kind) != 0 && dump.place == place)
            dumpDebugBmp(images.*dump.image.member, dump.file);
    }
}

}  // namespace tevKNL
