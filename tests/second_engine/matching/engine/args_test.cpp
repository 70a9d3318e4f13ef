/*
 * Checks how the engine's arguments are validated, adjusted, stored, and saved to and loaded from
 * binary and text files. TevArgs is viewed as an array of 21 numbers, so that a loop can go
 * through the fields by index, and error codes are caught and returned as integers. Storing is not
 * neutral: each time arguments are applied or loaded the rotation shrinks to two thirds, so a
 * round trip through a file changes it again. The last part feeds the text parser from a counting
 * stream to see how far it reads.
 */
#include <bit>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "common/byte_writer.h"
#include "host/files.h"
#include "second_engine/matching/engine/args_file.h"
#include "tests/second_engine/matching/engine/engine_driver.h"
#include "tests/support/temp_folder.h"

namespace tevKNL {
namespace {

using support::codeThrownBy;
using Fields = std::array<uint32_t, 21>;

// The order is that of the text layout further down: 0 to 10 for extraction, 11 and 12 for
// enrolment, 13 to 20 for matching. Index 16 is the rotation.
constexpr Fields kDefaults = {6, 4, 2, 0, 0, 2048, 2048, 500, 500, 200, 3,
                              3, 5, 0, 8, 3, 64,   512,  512, 200, 3};

/// No two neighbours are equal, and storing changes only the rotation.
constexpr Fields kGiven = {3, 2, 25, 8, 1, 300, 400, 250, 1024, 150, 9, 4, 7, 2, 12, 6, 90, 100, 200, 140, 5};

constexpr Fields with(Fields fields, size_t field, uint32_t value) {
    fields[field] = value;
    return fields;
}

Fields argsOf(const CTevEngine& engine) {
    TevArgs args;
    engine.GetArgs(&args);
    return std::bit_cast<Fields>(args);
}

int applyFields(CTevEngine& engine, Fields fields) {
    const auto args = std::bit_cast<TevArgs>(fields);
    return codeThrownBy([&] { engine.ApplyArgs(&args); });
}

TEST(EngineArgs, AreAcceptedExactlyWithinTheirRanges) {
    constexpr Fields kLeast = {0, 2, 1, 0, 0, 75, 75, 250, 250, 3, 3, 0, 0, 0, 4, 0, 0, 75, 75, 3, 3};
    constexpr Fields kMost = {7, 4, 25, 8,  2, 2048,       2048, 1024, 1024, 200, 200,
                              9, 9, 4,  15, 9, 0x7FFFFFFF, 2047, 2047, 200,  199};
    CTevEngine engine;
    EXPECT_EQ(argsOf(engine), kDefaults);
    EXPECT_EQ(applyFields(engine, kLeast), 0);
    EXPECT_EQ(applyFields(engine, kMost), 0);
    for (size_t field = 0; field < kDefaults.size(); ++field) {
        // Where the least value is 0, subtracting 1 wraps to 0xFFFFFFFF, which must be refused as
        // well. The other fields keep their defaults, so only this one can be at fault.
        EXPECT_EQ(applyFields(engine, with(kDefaults, field, kLeast[field] - 1)), 20) << field;
        EXPECT_EQ(applyFields(engine, with(kDefaults, field, kMost[field] + 1)), 20) << field;
    }
}

TEST(EngineArgs, AreStoredWithTheRotationInStepsAndTheMatchLimitsWithinTheExtractors) {
    CTevEngine engine;
    // Rotation 64 becomes 64 * 2 / 3 = 42. A translation limit of 300 is not below the width of
    // 300 and becomes 300 - 32 = 268, while 399 is below the height of 400 and stays. The match
    // counts 60 and 10 are cut to the extractor's 50 and 4.
    applyFields(engine, {6, 4, 2, 0, 0, 300, 400, 500, 500, 50, 4, 3, 5, 0, 8, 3, 64, 300, 399, 60, 10});
    EXPECT_EQ(argsOf(engine),
              (Fields{6, 4, 2, 0, 0, 300, 400, 500, 500, 50, 4, 3, 5, 0, 8, 3, 42, 268, 399, 50, 4}));
    applyFields(engine, argsOf(engine));
    EXPECT_EQ(argsOf(engine)[16], 28U);
    applyFields(engine, with(kDefaults, 16, 0x7FFFFFFF));
    // Doubling 0x7FFFFFFF still fits in 32 unsigned bits, so the largest rotation is reduced
    // without overflow.
    EXPECT_EQ(argsOf(engine)[16], 0x55555554U);
}

TEST(EngineArgs, BeforeARejectedSectionStayStoredButBuildNothing) {
    CTevEngine engine = engineFor(256, 360);
    const common::Bytes before = extracted(engine, touch(1, 1));

    Fields fields =
        with(with(kDefaults, 13, 1), 11, 10);  // larger images, another search type, too many samples
    EXPECT_EQ(applyFields(engine, fields), 20);
    // The refused sample number leaves the earlier 3 in place, while the new image size and search
    // type are kept and the default rotation of 64 is stored as 42. Extraction must nevertheless
    // give the same bytes as before.
    fields[11] = 3;
    fields[16] = 42;
    EXPECT_EQ(argsOf(engine), fields);
    EXPECT_EQ(extracted(engine, touch(1, 1)), before);
}

class ArgsFiles : public testing::Test {
protected:
    [[nodiscard]] const char* path() const { return m_path.c_str(); }

    int loadText(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is loaded.
        std::ofstream{m_path} << text;
        return codeThrownBy([&] { m_engine.LoadArgsText(path()); });
    }

    // Must be declared before m_path, whose initialiser uses it.
    support::TempFolder m_folder;
    std::string m_path = (m_folder.path() / "args").string();
    CTevEngine m_engine;
};

TEST_F(ArgsFiles, InBinaryHoldTheStoredFieldsAndMayBeShort) {
    applyFields(m_engine, kGiven);
    m_engine.SaveArgsBin(path());
    common::Bytes expected(84);
    common::ByteWriter out{expected};
    for (const uint32_t field : with(kGiven, 16, 60)) out.u32le(field);
    EXPECT_EQ(host::readFile(m_path), expected);

    CTevEngine other;
    EXPECT_EQ(other.LoadArgsBin(path()), 0);
    EXPECT_EQ(argsOf(other), with(kGiven, 16, 40));

    // 40 bytes hold ten fields. The others come from the defaults, not from what the engine held,
    // and are then adjusted: 64 to 42, 512 to 268 and 368, 200 to 150.
    host::writeFile(m_path, std::span{expected}.first(40));
    other.LoadArgsBin(path());
    EXPECT_EQ(argsOf(other),
              (Fields{3, 2, 25, 8, 1, 300, 400, 250, 1024, 150, 3, 3, 5, 0, 8, 3, 42, 268, 368, 150, 3}));
}

TEST_F(ArgsFiles, InTextHaveTheirLayoutAndLoadAgain) {
    applyFields(m_engine, kGiven);
    m_engine.SaveArgsText(path());
    std::string text;
    std::getline(std::ifstream{m_path}, text, '\0');
    EXPECT_EQ(text, R"(

[FEATURE EXTRACTION ARGUMENTS]
Feature format:    3
Feature size:      2
Data type:         25
Impression type:   8
Quality control:   1
Image width:       300
Image height:      400
X resolution:      250
Y resolution:      1024
Max minu num:      150
Min minu num:      9


[FINGER ENROLL ARGUMENTS]
Sample number:     4
Threshold:         7


[MATCH ARGUMENTS]
Search type:       2
Match option:      12
Threshold:         6
Max rotation:      60
Max X translation: 100
Max Y translation: 200
Max minu num:      140
Min minu num:      5
)");
    CTevEngine other;
    EXPECT_EQ(other.LoadArgsText(path()), 0);
    EXPECT_EQ(argsOf(other), with(kGiven, 16, 40));
}

TEST_F(ArgsFiles, InTextMayHaveOneWordForEachCaptionButNeedEveryNumber) {
    const std::string allButLast =
        "[A] Feature 3 b 2 c 25 d 8 e 1 f 300 g 400 h 250 i 1024 Max 150 k 9\n[B] l 4 m 7\n"
        "[C] n 2 o 12 p 6 q 90 r 100 s 200 t 140 u ";
    // 4294967301 is 2^32 + 5 and must not wrap round to a valid 5. 200 is a proper number but one
    // above the greatest value allowed.
    for (const char* last : {"", "five", "5x", "-5", "4294967301", "200"}) {
        EXPECT_EQ(loadText(allButLast + last), 20) << last;
    }
    EXPECT_EQ(loadText(allButLast + "5"), 0);
    EXPECT_EQ(argsOf(m_engine), with(kGiven, 16, 60));
}

/// What writeArgsText writes for `fields`, up to and including the last number.
std::string textOf(const Fields& fields) {
    std::ostringstream out;
    writeArgsText(std::bit_cast<TevArgs>(fields), out);
    std::string text = out.str();
    text.pop_back();
    return text;
}

TEST_F(ArgsFiles, InTextAllowAWordOf256LettersAnd8KiBUpToTheLastNumber) {
    const std::string text = textOf(kGiven);
    const auto withHeader = [&](size_t letters) {
        std::string changed = text;
        const std::string_view header = "[FEATURE EXTRACTION ARGUMENTS]";
        return changed.replace(changed.find(header), header.size(), std::string(letters, 'F'));
    };
    // The blanks in front count towards the bound, so `total` is the position of the last number's
    // end.
    const auto afterBlanks = [&](size_t total) { return std::string(total - text.size(), ' ') + text; };
    EXPECT_EQ(loadText(withHeader(256)), 0);
    EXPECT_EQ(loadText(withHeader(257)), 20);
    EXPECT_EQ(loadText(afterBlanks(8 * 1024)), 0);
    EXPECT_EQ(loadText(afterBlanks(8 * 1024 + 1)), 20);
}

/// `start`, and then `filler` until `length` letters in all have been given. It counts what it gives.
class LongText : public std::streambuf {
public:
    LongText(std::string start, char filler, size_t length)
        : m_start{std::move(start)}, m_filler{filler}, m_length{length} {}

    [[nodiscard]] size_t given() const { return m_given; }

protected:
    // No buffer is ever set up, so each letter read passes through uflow, which counts it. Peeking
    // comes here and counts nothing, which makes m_given the exact number of letters consumed.
    int_type underflow() override {
        if (m_given == m_length) return traits_type::eof();
        return traits_type::to_int_type(m_given < m_start.size() ? m_start[m_given] : m_filler);
    }

    int_type uflow() override {
        const int_type letter = underflow();
        if (letter != traits_type::eof()) ++m_given;
        return letter;
    }

private:
    std::string m_start;
    char m_filler;
    size_t m_length;
    size_t m_given = 0;
};

// A megabyte stands for a stream without end: reading it all would already be the fault.
TEST(ArgsText, AreReadNoFurtherThanTheirLastNumberOrTheirBounds) {
    constexpr size_t kLength = size_t{1} << 20;
    const std::string text = textOf(kGiven);
    LongText trailed{text + '\n', 'x', kLength};
    std::istream trailedIn{&trailed};
    // No engine is involved, so the rotation comes back as the unscaled 90.
    EXPECT_EQ(std::bit_cast<Fields>(readArgsText(trailedIn)), kGiven);
    // One letter more is allowed, since a number's end shows only in what follows it.
    EXPECT_LE(trailed.given(), text.size() + 1);

    // The bound, and the letter that crosses it.
    for (const auto& [filler, mostGiven] :
         {std::pair{' ', size_t{8 * 1024 + 1}}, std::pair{'x', size_t{256 + 1}}}) {
        LongText endless{"", filler, kLength};
        std::istream in{&endless};
        EXPECT_EQ(codeThrownBy([&] { readArgsText(in); }), 20) << filler;
        EXPECT_LE(endless.given(), mostGiven) << filler;
    }
}

TEST_F(ArgsFiles, ThatCannotBeOpenedOrWrittenGive19) {
    const std::string missing = (m_folder.path() / "no-folder" / "args").string();
    const std::string folder = m_folder.path().string();
    for (const char* bad : {missing.c_str(), folder.c_str()}) {
        EXPECT_EQ(codeThrownBy([&] { m_engine.SaveArgsBin(bad); }), 19);
        EXPECT_EQ(codeThrownBy([&] { m_engine.SaveArgsText(bad); }), 19);
        EXPECT_EQ(codeThrownBy([&] { m_engine.LoadArgsBin(bad); }), 19);
        EXPECT_EQ(codeThrownBy([&] { m_engine.LoadArgsText(bad); }), 19);
    }
    // This one opens and then has no room.
    if (std::filesystem::is_character_file("/dev/full")) {
        // Writes to this device fail for lack of space, which a buffered stream may notice only
        // when it is flushed. Expecting 19 therefore covers errors that appear after a successful
        // open.
        EXPECT_EQ(codeThrownBy([&] { m_engine.SaveArgsBin("/dev/full"); }), 19);
    }
}

}  // namespace
}  // namespace tevKNL
