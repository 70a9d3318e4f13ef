#include "host/sensor.h"

#include <algorithm>

#include "common/byte_writer.h"
#include "platform/sleep.h"
#include "platform/winbio.h"

namespace host {
namespace {

template <typename Object>
common::ByteSpan bytesOf(const Object& object) {
    return {reinterpret_cast<const uint8_t*>(&object), sizeof object};
}

}  // namespace

Sensor::Sensor(int width, int height)
    : m_attributes{.NotRead = {},
                   .ImageWidth = static_cast<ULONG>(width),
                   .ImageHeight = static_cast<ULONG>(height)} {}

std::optional<platform::IoResult> Sensor::control(const platform::DeviceRequest& request) {
    ++requests;
    if (!behaviour.pending) return answer(request);
    m_lateAnswer = std::jthread{[this, request] {
        platform::sleep(2);
        request.complete(answer(request));
    }};
    return std::nullopt;
}

platform::IoResult Sensor::answer(const platform::DeviceRequest& request) {
    if (behaviour.error != ERROR_SUCCESS) return {.error = behaviour.error};

    common::ByteWriter reply{request.output};
    if (request.code == IOCTL_BIOMETRIC_GET_ATTRIBUTES) {
        reply.bytes(bytesOf(m_attributes));
    } else if (request.code == kVendorControlCode && request.input.size() >= kVendorInputSize) {
        std::copy_n(request.input.begin(), kVendorInputSize, lastVendorInput.begin());
        reply.fill(kVendorReplySize, kVendorReplyByte);
    }
    if (reply.position() == 0) return {.error = ERROR_GEN_FAILURE};
    return {.transferred = static_cast<DWORD>(reply.position()) - behaviour.missingBytes};
}

common::Bytes captureSample(const Print& print) {
    WINBIO_ANSI_381_HEADER imageHeader{};
    imageHeader.HorizontalImageResolution = static_cast<USHORT>(print.dpi);

    WINBIO_ANSI_381_RECORD view{};
    view.BlockLength = static_cast<ULONG>(sizeof view + print.pixels.size());
    view.HorizontalLineLength = static_cast<USHORT>(print.width);
    view.VerticalLineLength = static_cast<USHORT>(print.height);

    WINBIO_BIR_HEADER header{};
    header.Type = WINBIO_TYPE_FINGERPRINT;
    header.BiometricDataFormat = WINBIO_ANSI_381_FORMAT;

    WINBIO_BIR bir{};
    bir.HeaderBlock = kBirHeaderBlock;
    bir.StandardDataBlock = {.Size = static_cast<ULONG>(sizeof imageHeader + view.BlockLength),
                             .Offset = kBirDataOffset};

    common::Bytes sample(kBirDataOffset + bir.StandardDataBlock.Size);
    common::ByteWriter out{sample};
    out.bytes(bytesOf(bir)).bytes(bytesOf(header));
    out.bytes(bytesOf(imageHeader)).bytes(bytesOf(view)).bytes(print.pixels);
    return sample;
}

}  // namespace host
