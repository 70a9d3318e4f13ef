#pragma once

#include <cstdint>
#include <optional>

#include "image_library/img_proc.h"
#include "second_engine/common/ftr_record.h"
#include "second_engine/common/tev_args.h"
#include "second_engine/extraction/work_images.h"

namespace tevKNL {

/// The second engine's feature extractor: Init once, then for each image SetImage and one of GetQuality and
/// the four extractions. Each of those five uses the image up, also when it fails.
///
/// It works on at most 1024 x 1024 pixels, the work size. Operations return 0 and throw
/// `imgStd::CLogicError` or `std::bad_alloc`; after either, the next SetImage starts afresh. Nothing is
/// allocated before the first image. An extractor serves one thread at a time.
class CTevFtrExtract {
public:
    static constexpr uint32_t kMinImageSide = 75;
    static constexpr uint32_t kMaxImageSide = 2048;
    static constexpr int kMaxWorkSide = 1024;

    /// Sets the image size and what goes into the record's header. Throws 20, with nothing changed, for a
    /// side outside 75..2048.
    int32_t Init(const TevExtractArgs& args);

    /// Drops the image and frees the pools, which the next SetImage makes anew.
    int32_t ResetPools();

    /// Drops the image and the work size: Init must follow.
    int32_t Reset();

    /// Empties the record that the next extraction fills, but for the header fields that Init sets.
    int32_t ResetFtrHeader();

    /// The region that the stages work in: the whole work size.
    void GetROIBounds(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right) const;

    /// Copies a grey image of the configured size, one block with dark ridges. `mask` is null, or a block of
    /// the same size with 0 wherever no minutia is wanted. Of an image above the work size it takes the
    /// window about the mask's centroid or, without a mask, the one in which it finds the finger.
    /// Throws 1 for a null image, 20 before Init, and what CImgCrop::CropAuto throws.
    int32_t SetImage(const uint8_t* image, uint8_t fingerPosition, const uint8_t* mask);

    // Each of the following throws 1 when there is no image.

    /// The sum of the absolute Laplacian over the image, which stays set: a measure of its sharpness.
    int32_t laplaceSum(uint32_t* sum) const;

    /// Rates the image 1..100. Throws 3 when both its sides are below 255.
    int32_t GetQuality(uint8_t* quality);

    /// Fills the record with the header, the quality and at most 150 minutiae, at level 4. The positions are
    /// those in the work window after its rows have moved one pixel to the right.
    int32_t FtrExtract(FtrRecord* record);

    /// FtrExtract with fewer debug images, which moves the rows only for a positive, odd `shiftFlag`.
    int32_t FtrExtractFast(FtrRecord* record, int32_t shiftFlag);

    /// Finds the minutiae in a print that the caller has enhanced. `enhanced` and `orientation` (0..119, bit
    /// 128 for background) are blocks of the work size; a null one throws 1. The quality and the ridge widths
    /// come from the image that was set.
    int32_t FtrExtractWithEnh(FtrRecord* record, const uint8_t* enhanced, const uint8_t* orientation);

    /// The same with the ridge widths measured on `enhanced`, and no quality: of what was set, only the mask
    /// is used.
    int32_t FtrExtractFromEnh(FtrRecord* record, const uint8_t* enhanced, const uint8_t* orientation);

    /// Reads a BMP file of 256 x 360 grey pixels into 360 rows, in the order in which they are stored.
    /// Returns 0, or -1 for a file that cannot be opened or is too short.
    static int32_t loadBmp256x360(uint8_t* const* rows, const char* path);

    /// Reads a BMP file of unpadded rows into `height` rows of `width` bytes, the right way up. Returns 0, or
    /// -1 as above and for a size that is not positive or exceeds 640,050 pixels.
    static int32_t loadBmp(uint8_t* const* rows, const char* path, int32_t width, int32_t height);

private:
    /// Hands the image over to a pipeline, which gives everything back to the pools when it ends.
    WorkImages takeImages();

    /// An image of the caller's in the work size.
    [[nodiscard]] imgStd::ConstImage suppliedImage(const uint8_t* pixels) const;

    TevExtractArgs m_args;
    imgStd::CImgProc m_imgProc;  ///< The work size.
    FtrRecord m_record;
    std::optional<WorkPools> m_pools;
    std::optional<WorkImages> m_images;  ///< From SetImage until a pipeline takes them.
};

}  // namespace tevKNL
