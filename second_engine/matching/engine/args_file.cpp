#include "second_engine/matching/engine/args_file.h"

#include <array>
#include <bit>
#include <charconv>
#include <istream>
#include <ostream>

#include "image_library/logic_error.h"

namespace tevKNL {
namespace {

constexpr size_t kFieldCount = sizeof(TevArgs) / sizeof(uint32_t);
using Fields = std::array<uint32_t, kFieldCount>;

static_assert(std::endian::native == std::endian::little, "the binary form is the record's own bytes");
using BinaryForm = std::array<char, sizeof(TevArgs)>;

struct Caption {
    std::string_view label;
    std::string_view sectionHeader = {};  ///< of the section that begins with this field
};

constexpr std::array<Caption, kFieldCount> kCaptions = {{
    {"Feature format:    ", "[FEATURE EXTRACTION ARGUMENTS]"},
    {"Feature size:      "},
    {"Data type:         "},
    {"Impression type:   "},
    {"Quality control:   "},
    {"Image width:       "},
    {"Image height:      "},
    {"X resolution:      "},
    {"Y resolution:      "},
    {"Max minu num:      "},
    {"Min minu num:      "},
    {"Sample number:     ", "[FINGER ENROLL ARGUMENTS]"},
    {"Threshold:         "},
    {"Search type:       ", "[MATCH ARGUMENTS]"},
    {"Match option:      "},
    {"Threshold:         "},
    {"Max rotation:      "},
    {"Max X translation: "},
    {"Max Y translation: "},
    {"Max minu num:      "},
    {"Min minu num:      "},
}};

/// A text as the words between its white space.
class WordReader {
public:
    explicit WordReader(std::string_view text) : m_rest{text} {}

    /// Passes over `phrase` if its words come next, and else over one word.
    void skip(std::string_view phrase) {
        WordReader expected{phrase};
        WordReader ahead = *this;
        for (std::string_view word = expected.next(); !word.empty(); word = expected.next()) {
            if (ahead.next() != word) {
                next();
                return;
            }
        }
        *this = ahead;
    }

    uint32_t number() {
        const std::string_view word = next();
        const char* end = word.data() + word.size();
        uint32_t value = 0;
        const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
        if (parsed.ec != std::errc{} || parsed.ptr != end)
            imgStd::throwEngineError(imgStd::kInvalidParameter, " ");
        return value;
    }

private:
    /// Empty at the end of the text.
    std::string_view next() {
        constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kWhiteSpace), m_rest.size()));
        const std::string_view word = m_rest.substr(0, m_rest.find_first_of(kWhiteSpace));
        m_rest.remove_prefix(word.size());
        return word;
    }

    std::string_view m_rest;
};

}  // namespace

void writeArgsBin(const TevArgs& args, std::ostream& out) {
    const auto bytes = std::bit_cast<BinaryForm>(args);
    out.write(bytes.data(), bytes.size());
}

TevArgs readArgsBin(std::istream& in) {
    auto bytes = std::bit_cast<BinaryForm>(TevArgs{});
    in.read(bytes.data(), bytes.size());
    return std::bit_cast<TevArgs>(bytes);
}

void writeArgsText(const TevArgs& args, std::ostream& out) {
    const auto fields = std::bit_cast<Fields>(args);
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (!kCaptions[i].sectionHeader.empty()) out << "\n\n" << kCaptions[i].sectionHeader << '\n';
        out << kCaptions[i].label << std::to_string(fields[i]) << '\n';
    }
}

TevArgs readArgsText(std::istream& in) {
    std::string text;
    for (char letter = 0; in.get(letter);) text += letter;

    WordReader words{text};
    Fields fields{};
    for (size_t i = 0; i < kFieldCount; ++i) {
        words.skip(kCaptions[i].sectionHeader);
        words.skip(kCaptions[i].label);
        fields[i] = words.number();
    }
    return std::bit_cast<TevArgs>(fields);
}

}  // namespace tevKNL
