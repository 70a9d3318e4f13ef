#include "second_engine/extraction/formats/tpl_dispatch.h"

#include "image_library/logic_error.h"
#include "second_engine/common/tev_args.h"
#include "second_engine/extraction/formats/tpl_c1.h"
#include "second_engine/extraction/formats/tpl_c2.h"
#include "second_engine/extraction/formats/tpl_c3.h"
#include "second_engine/extraction/formats/tpl_ps.h"

namespace tevKNL {
namespace {

constexpr size_t kSignatureSize = 4;

FeatureFormat formatOf(common::ByteSpan tpl) {
    common::ByteReader in{tpl};
    const uint8_t first = in.u8();
    const uint8_t second = in.u8();
    if (first == 'P' && second == 'S') return kFormatPS;
    if (first != TplCHeader::kMagic) imgStd::throwEngineError(imgStd::kInvalidParameter);

    // Without the marker the version byte means nothing.
    const bool isMarked = in.seek(offsetof(TplCHeader, marker)).u8() == TplCHeader::kMarker;
    if (isMarked && second == 3) return kFormatC3;
    if (isMarked && second == 2) return kFormatC2;
    return kFormatC1;
}

uint32_t pack(const FtrRecord& record, uint32_t sizeCode, uint32_t format, uint8_t* out) {
    switch (format) {
        case kFormatC1: return packTplC1(sizeCode, record, {out, tplMaxSizeC1()});
        case kFormatC2: return packTplC2(sizeCode, record, {out, tplMaxSizeC2()});
        case kFormatC3: return packTplC3(sizeCode, record, {out, tplMaxSizeC3()});
        case kFormatPS:
            return packTplPS(sizeCode, record,
                             {out, tplPSMaxSize(std::min<uint32_t>(sizeCode, kLevelNeighbours))});
        default: imgStd::throwEngineError(imgStd::kInvalidParameter);
    }
}

}  // namespace

uint32_t packTpl(const FtrRecord* record, uint32_t sizeCode, uint32_t format, uint8_t* out,
                 uint32_t* length) {
    if (out == nullptr) return imgStd::kInvalidParameter;
    if (record == nullptr) imgStd::throwEngineError(imgStd::kInvalidParameter);
    const uint32_t written = pack(*record, sizeCode, format, out);
    if (length != nullptr) *length = written;
    return imgStd::kOk;
}

void unpackTpl(common::ByteSpan tpl, FtrRecord& record) {
    TplHeaderInfo info;
    switch (formatOf(tpl)) {
        case kFormatC1: return unpackTplC1(info, tpl, record);
        case kFormatC2: return unpackTplC2(info, tpl, record);
        case kFormatC3: return unpackTplC3(info, tpl, record);
        case kFormatPS: return unpackTplPS(tpl, record);
    }
}

uint32_t unpackTpl(const uint8_t* tpl, FtrRecord* record) {
    if (tpl == nullptr || record == nullptr) return imgStd::kInvalidParameter;
    unpackTpl(tplAt(tpl), *record);
    return imgStd::kOk;
}

common::ByteSpan tplAt(const uint8_t* start) {
    return formatOf({start, kSignatureSize}) == kFormatPS ? tplPSAt(start)
                                                          : common::ByteSpan{start, kTplCSize};
}

}  // namespace tevKNL
