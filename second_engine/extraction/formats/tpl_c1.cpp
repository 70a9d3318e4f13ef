#include "second_engine/extraction/formats/tpl_c1.h"

#include "second_engine/extraction/formats/angles.h"
#include "second_engine/extraction/formats/format_errors.h"

namespace tevKNL {
namespace {

constexpr int kAnyVersion = 255;

}  // namespace

uint32_t packTplC1(uint32_t sizeCode, const FtrRecord& record, common::MutableByteSpan out) {
    TplC1 tpl;
    tpl.header.describe(record.header);
    const bool withContent = hasContent(sizeCode, record);
    tpl.header.status = withContent ? TplStatus::kFeatures : TplStatus::kEmpty;
    if (withContent) {
        encodeCoresC1(record, tpl);
        encodeMinutiaeC1(record, tpl);
        tpl.bodyLength = BigEndian16::of(sizeof tpl.cores + tpl.minuCount * sizeof(TplC1Minu));
    }
    sealAndWrite(bytesOf(tpl), out);
    return reportedLength(withContent);
}

void unpackTplC1(TplHeaderInfo& info, common::ByteSpan bytes, FtrRecord& record) {
    record.header = readHeaderC(info, bytes, kAnyVersion).recordHeader();
    record.header.dataType = 0;
    record.header.quality = rescaleQuality63(record.header.quality);
    if (peekMinutiaCount(bytes, offsetof(TplC1, minuCount)) == 0) return;

    const auto tpl = readSealed<TplC1>(bytes);
    if (info.marker == TplCHeader::kMarker) decodeCoresC1(tpl, record);
    decodeMinutiaeC1(tpl, record);
    finishRecordC(record, kLevelMinutiae);
}

void initTplC1(TplC1& tpl) { tpl = {}; }

int32_t readHeaderC1(TplHeaderInfo& info, common::ByteSpan bytes) {
    readHeaderC(info, bytes, kAnyVersion);
    return imgStd::kOk;
}

void encodeCoresC1(const FtrRecord& record, TplC1& tpl) {
    std::ranges::transform(record.usedCores(), tpl.cores.begin(),
                           [](const FtrCore& core) { return TplC1Core::of(core.x, core.y, core.direction); });
}

void decodeCoresC1(const TplC1& tpl, FtrRecord& record) {
    uint8_t count = 0;
    for (const TplC1Core& slot : tpl.cores) {
        const bool isEmpty = slot.x == 0 && slot.y() == 0;
        if (isEmpty || slot.y() >= kTplCImageHeight) break;
        record.cores[count++] = {slot.x, slot.y(), slot.direction(), FtrMinu::kUnratedQuality,
                                 FtrCore::kUnspecifiedKind};
    }
    record.header.coreCount = count;
}

void encodeMinutiaeC1(const FtrRecord& record, TplC1& tpl) {
    tpl.minuCount = static_cast<uint8_t>(std::min(record.usedMinutiae().size(), tpl.minutiae.size()));
    for (size_t i = 0; i < tpl.minuCount; ++i) {
        const FtrMinu& minutia = record.minutiae[i];
        tpl.minutiae[i] = TplC1Minu::of(minutia, codeToDegrees(minutia.direction));
    }
}

void decodeMinutiaeC1(const TplC1& tpl, FtrRecord& record) {
    requireWellFormed(tpl.minuCount <= tpl.minutiae.size());
    for (size_t i = 0; i < tpl.minuCount; ++i) {
        const TplC1Minu& slot = tpl.minutiae[i];
        record.minutiae[i] = {slot.x, slot.y(), degreesToCode(slot.degrees()), FtrMinu::kUnratedQuality,
                              FtrMinu::kBifurcation};
    }
    record.header.minuCount = tpl.minuCount;
}

uint8_t rescaleQuality63(uint8_t quality) {
    return quality == 0 ? 0 : lowByte(std::clamp(quality * 63 / 100, 1, 63));
}

int codeToDegrees(uint8_t direction) { return (stepsFromRight(direction) * 3 + 1) / 2; }

uint8_t degreesToCode(int degrees) { return directionOfSteps((degrees * 4 + 3) / 6); }

}  // namespace tevKNL
