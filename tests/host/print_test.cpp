/*
 * Writes small PGM files into a temporary folder and checks what the readers make of them: names,
 * order, resolution and pixels for good files, and the text of the error for bad ones. The
 * synthetic fingers are pinned by checksums of their pixels.
 */
#include "host/print.h"

#include <gmock/gmock.h>

#include "common/crc8.h"
#include "host/files.h"
#include "host/synthetic_finger.h"
#include "tests/support/temp_folder.h"

namespace host {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class PrintFiles : public testing::Test {
protected:
    std::filesystem::path write(const char* name, std::string_view text) {
        writeFile(folder.path() / name, common::Bytes{text.begin(), text.end()});
        return folder.path() / name;
    }

    support::TempFolder folder;
};

TEST_F(PrintFiles, AreReadInNameOrderAtTheirFoldersResolution) {
    write("7_2.pgm", "P5 1 1 255 x");
    // Exactly one whitespace byte ends the header, so the four pixels are newline, space, '#' and
    // '!'. A reader that skipped further whitespace or took '#' for a comment here would lose
    // pixels.
    write("7_1.pgm", "P5\n# a comment\n2 2\n255\n\n #!");
    write("dpi", "569\n");
    const std::vector<Print> prints = readPrints(folder.path());
    ASSERT_EQ(prints.size(), 2U);
    EXPECT_EQ(prints[0].name, "7_1");
    EXPECT_EQ(prints[0].dpi, 569);
    EXPECT_EQ(prints[0].pixels, (common::Bytes{'\n', ' ', '#', '!'}));
}

TEST_F(PrintFiles, ThatAreBadAreRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "not a binary PGM"},           {"P2 1 1 255 7", "not a binary PGM"},
        {"P5 0 1 255 x", "bad PGM header"}, {"P5 99999999999 1 255 x", "bad PGM header"},
        {"P5 1 1 255", "bad PGM header"},   {"P5 1 1 65535 xx", "256 grey levels"},
        {"P5 2 2 255 abc", "last pixel"},
    };
    for (const auto& [text, reason] : cases) {
        // Each case overwrites the same file.
        const auto file = write("bad.pgm", text);
        EXPECT_THAT([&] { readPgm(file); }, ThrowsMessage<std::runtime_error>(HasSubstr(reason))) << text;
    }
    EXPECT_THAT([&] { readPrints(folder.path() / "absent"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("absent: is not a folder")));
}

TEST(SyntheticFingers, AreTheSameOnEveryTarget) {
    // Any change to the generator that alters the pixels will most likely change these values.
    EXPECT_EQ(common::crc8(syntheticPrint(1, 1).pixels), 0x1F);
    EXPECT_EQ(common::crc8(syntheticPrint(2, 3, 160, 160).pixels), 0x0D);
}

}  // namespace
}  // namespace host
