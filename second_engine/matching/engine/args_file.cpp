#include "second_engine/matching/engine/args_file.h"

#include <array>
#include <bit>
#include <charconv>
#include <deque>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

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

/// Many times what the writer's own text needs. A longer word, or more letters and white space before the
/// last number, is refused rather than read on: a file may be huge or never end.
constexpr size_t kMostLettersInAWord = 256;
constexpr size_t kMostLettersInAText = 8 * 1024;

/// A text as the words between its white space, read from its stream only as far as they are asked for.
class WordReader {
public:
    explicit WordReader(std::istream& in) : m_in{in} {}

    /// Passes over `phrase` if its words come next, and else over one word.
    void skip(std::string_view phrase) {
        std::istringstream phraseText{std::string{phrase}};
        WordReader expected{phraseText};
        size_t matched = 0;
        for (std::string word = expected.next(); !word.empty(); word = expected.next()) {
            if (ahead(matched) != word) {
                next();
                return;
            }
            ++matched;
        }
        for (; matched > 0; --matched) next();
    }

    uint32_t number() {
        const std::string word = next();
        const char* end = word.data() + word.size();
        uint32_t value = 0;
        const std::from_chars_result parsed = std::from_chars(word.data(), end, value);
        if (parsed.ec != std::errc{} || parsed.ptr != end) refuse();
        return value;
    }

private:
    using Traits = std::istream::traits_type;

    [[noreturn]] static void refuse() { imgStd::throwEngineError(imgStd::kInvalidParameter, " "); }

    /// Empty at the end of the text.
    std::string next() {
        ahead(0);
        std::string word = std::move(m_ahead.front());
        m_ahead.pop_front();
        return word;
    }

    /// The word `index` places on, which is empty past the end of the text.
    const std::string& ahead(size_t index) {
        while (m_ahead.size() <= index) m_ahead.push_back(read());
        return m_ahead[index];
    }

    /// The next word of the stream, empty at its end. The white space after it stays unread, so that
    /// nothing past the last number is taken.
    std::string read() {
        constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
        std::string word;
        for (int letter = m_in.peek(); letter != Traits::eof(); letter = m_in.peek()) {
            const bool isWhite = kWhiteSpace.find(Traits::to_char_type(letter)) != std::string_view::npos;
            if (isWhite && !word.empty()) break;
            if (++m_taken > kMostLettersInAText) refuse();
            m_in.get();
            if (isWhite) continue;
            if (word.size() == kMostLettersInAWord) refuse();
            word += Traits::to_char_type(letter);
        }
        return word;
    }

    std::istream& m_in;
    size_t m_taken = 0;
    std::deque<std::string> m_ahead;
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
    WordReader words{in};
    Fields fields{};
    for (size_t i = 0; i < kFieldCount; ++i) {
        words.skip(kCaptions[i].sectionHeader);
        words.skip(kCaptions[i].label);
        fields[i] = words.number();
    }
    return std::bit_cast<TevArgs>(fields);
}

}  // namespace tevKNL
