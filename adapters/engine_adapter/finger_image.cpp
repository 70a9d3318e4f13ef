#include "adapters/engine_adapter/finger_image.h"

#include "common/byte_reader.h"
#include "platform/winbio.h"

namespace adapter {

std::optional<FingerImage> readFingerImage(common::ByteSpan sample) {
    common::ByteReader in{sample};
    const auto bir = in.object<WINBIO_BIR>();
    const auto header = in.object<WINBIO_BIR_HEADER>();
    if (bir.HeaderBlock != kBirHeaderBlock || header.BiometricDataFormat != WINBIO_ANSI_381_FORMAT ||
        bir.StandardDataBlock.Offset != kBirDataOffset) {
        return std::nullopt;
    }

    common::ByteReader block{in.bytes(bir.StandardDataBlock.Size)};
    const auto imageHeader = block.object<WINBIO_ANSI_381_HEADER>();
    const auto view = block.object<WINBIO_ANSI_381_RECORD>();
    const size_t pixelCount = size_t{view.HorizontalLineLength} * view.VerticalLineLength;
    // Even the block of an empty image goes on for at least a byte.
    if (!block.has(1) || !block.has(pixelCount)) return std::nullopt;

    return FingerImage{.width = view.HorizontalLineLength,
                       .height = view.VerticalLineLength,
                       .dpi = imageHeader.HorizontalImageResolution,
                       .pixels = block.bytes(pixelCount)};
}

}  // namespace adapter
