#include "primary_engine/matching/verify.h"

#include <algorithm>
#include <array>

#include "platform/small_sensor_imports.h"
#include "primary_engine/extraction/formats/standard_records.h"
#include "primary_engine/matching/dual_tpl.h"
#include "primary_engine/matching/match.h"
#include "primary_engine/matching/tpl_format.h"

namespace primary {
namespace {

using common::ByteSpan;

constexpr std::array<uint8_t, kCompactHeaderSize> kTplWithoutMinutiae{};

/// One side of a comparison, in the forms that the matchers take.
class Operand {
public:
    Operand() = default;
    Operand(const Operand&) = delete;  // Its spans may point into its own buffer.
    Operand& operator=(const Operand&) = delete;

    /// Returns kOk or an error.
    int read(ByteSpan tpl) {
        m_whole = isTplRecord(tpl) ? tplRecordPayload(tpl) : tpl;
        if (m_whole.empty()) return kInvalidTemplate;
        m_format = detectTplFormat(m_whole);
        switch (m_format) {
            case TplFormat::kCompact: return takeCompact(m_whole);
            case TplFormat::kDual:
                return takeCompact(m_whole.subspan(std::min(m_whole.size(), kDualCompactOffset)));
            case TplFormat::kIso: return convert(isoFmrToCompactTpl);
            case TplFormat::kAnsi: return convert(ansiFmrToCompactTpl);
            case TplFormat::kSmallSensor: return padForSmallSensorLibrary();
            default: return kUnsupportedFormat;
        }
    }

    [[nodiscard]] bool is(TplFormat format) const { return m_format == format; }
    [[nodiscard]] ByteSpan whole() const { return m_whole; }
    [[nodiscard]] ByteSpan compact() const { return m_compact; }

private:
    int takeCompact(ByteSpan tpl) {
        m_compact = tpl;
        int length = 0;
        return compactTplLength(tpl, length);
    }

    int convert(decltype(isoFmrToCompactTpl)& toCompactTpl) {
        int length = 0;
        const int code = toCompactTpl(m_whole, m_buffer, length);
        m_compact = ByteSpan{m_buffer}.first(length);
        return code;
    }

    /// The library takes no lengths, so it must find as many bytes as it may read.
    int padForSmallSensorLibrary() {
        if (m_whole.size() < m_buffer.size()) {
            std::ranges::copy(m_whole, m_buffer.begin());
            m_whole = m_buffer;
        }
        return kOk;
    }

    TplFormat m_format = TplFormat::kUnknown;
    ByteSpan m_whole;
    ByteSpan m_compact = kTplWithoutMinutiae;
    std::array<uint8_t, kQvxMiniMaxTplSize> m_buffer{};
    static_assert(kQvxMiniMaxTplSize >= kMaxDefaultCompactTplSize);
};

int compareCompact(ByteSpan first, ByteSpan second, AlgContext& context) {
    MatchResult result;
    const int code = DevAlgMatch(first, second, &result, context);
    if (code == kMatchCompleted) return result.score;
    return code == kInvalidTemplate ? code : kComparisonFailed;
}

}  // namespace

int compareSmallSensorTpls(const SmallSensorMatcher& library, ByteSpan first, ByteSpan second) {
    void* handle = nullptr;
    if (const int code = library.create(&handle); code != kOk) return code > 0 ? kComparisonFailed : code;
    const int score = library.match(handle, first.data(), 0, second.data(), 0);
    library.destroy(handle);
    return score;
}

int DevAlgVerify(ByteSpan first, ByteSpan second, AlgContext* context) {
    if (!first.data() || !second.data()) return kNullTemplate;
    Operand a;
    Operand b;
    if (const int code = a.read(first); code != kOk) return code;
    if (const int code = b.read(second); code != kOk) return code;
    if (!context) return kNoContext;

    const auto bothAre = [&](TplFormat format) { return a.is(format) && b.is(format); };
    if (bothAre(TplFormat::kSmallSensor)) {
        return compareSmallSensorTpls({QvxMiniCreate, QvxMiniMatch, QvxMiniDestroy}, a.whole(), b.whole());
    }
    if (bothAre(TplFormat::kDual)) return compareDualTpl(a.whole(), b.whole(), *context);
    return compareCompact(a.compact(), b.compact(), *context);
}

int DevAlgVerify(const uint8_t* first, const uint8_t* second, AlgContext* context) {
    return DevAlgVerify(tplExtent(first), tplExtent(second), context);
}

}  // namespace primary
