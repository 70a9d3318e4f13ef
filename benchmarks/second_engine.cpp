/*
 * Adapts the second engine to the Engine interface, with ISO records as templates. Extraction and
 * matching have separate engine objects, so the size presets applied for extraction do not touch
 * the matcher's rotation setting. Records are checked for length before each comparison.
 */
#include <stdexcept>

#include "benchmarks/engine.h"
#include "second_engine/extraction/formats/foreign_records.h"
#include "second_engine/matching/engine/session.h"

namespace measuring {
namespace {

using namespace tevKNL;

/// The engine takes a record at its word, so a file must be as long as it says.
const uint8_t* checkedRecord(const common::Bytes& file) {
    constexpr size_t kEndOfLengthField = 12;
    // The order matters: the stated size may be read only once the file is known to contain the
    // length field.
    if (file.size() < kEndOfLengthField || isoRecordAt(file.data()).size() > file.size()) {
        throw std::runtime_error{"an ISO record is cut short"};
    }
    return file.data();
}

class SecondEngine final : public Engine {
public:
    SecondEngine() {
        TevArgs args;
        args.match.maxRotation = 360;
        m_matching.ApplyArgs(&args);
    }

    [[nodiscard]] std::string extension() const override { return ".iso"; }

    Extraction extract(const host::Print& print) override {
        // The preset depends on the print's size, so it is applied again only when that changes.
        // The initial 0 x 0 makes the first ordinary print apply it.
        if (print.width != m_width || print.height != m_height) {
            TevArgs preset;
            applyPresetSized(&m_extracting, &preset, print.width, print.height);
            m_width = print.width;
            m_height = print.height;
        }
        common::Bytes record(kMaxIsoRecordSize);
        const int code = m_extracting.ExtractIso(host::rowPointers(print).data(), record.data(), nullptr, 0,
                                                 nullptr, print.width, print.height);
        // Trims the maximum-sized buffer to the size that the record itself states.
        record.resize(isoRecordAt(record.data()).size());
        return {std::nullopt, code, std::move(record)};
    }

    double score(const common::Bytes& first, const common::Bytes& second) override {
        float value = 0;
        m_matching.MatchIso(checkedRecord(first), checkedRecord(second), &value);
        return value;
    }

private:
    CTevEngine m_extracting;
    CTevEngine m_matching;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace

std::unique_ptr<Engine> makeSecondEngine() { return std::make_unique<SecondEngine>(); }

}  // namespace measuring
