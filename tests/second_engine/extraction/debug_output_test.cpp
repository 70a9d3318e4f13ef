/*
 * Tests the debug images and the log of the extractor, and the BMP files it writes and reads. A
 * DebugOutput object switches the output on for as long as it lives, so the tests put it in a
 * scope and look at the temporary folder during or after that scope. The pipeline test compares
 * the image names, in the order of their numbers, with fixed lists. The BMP tests check a file
 * field by field, load it back, and try files and sizes that must be refused.
 */
#include "second_engine/extraction/debug/debug_output.h"

#include <map>
#include <thread>

#include <gmock/gmock.h>

#include "common/byte_reader.h"
#include "host/files.h"
#include "second_engine/extraction/debug/bmp_files.h"
#include "second_engine/extraction/extractor.h"
#include "tests/support/canvas.h"
#include "tests/support/temp_folder.h"

namespace tevKNL {
namespace {

namespace fs = std::filesystem;
using support::Canvas;

class DebugFiles : public testing::Test {
protected:
    [[nodiscard]] std::string pathOf(const std::string& name) const {
        return (m_folder.path() / name).string();
    }
    [[nodiscard]] DebugPaths paths() const { return {pathOf("x"), pathOf("log.txt")}; }

    /// The names of the debug images in the order of their numbers, which must be distinct. Removes them.
    [[nodiscard]] std::vector<std::string> takeImageNames() const {
        std::map<int, std::string> byNumber;
        for (const fs::path& file : host::listFiles(m_folder.path(), ".bmp")) {
            const std::string name = file.stem().string();
            // A stem such as "x12_lastm_pOrg" gives the number 12 and the name "lastm_pOrg": the
            // first character is the prefix from paths(), and the name starts after the first
            // underscore. Numeric keys put 10 after 9, which sorting by file name would not.
            EXPECT_TRUE(byNumber.emplace(std::stoi(name.substr(1)), name.substr(name.find('_') + 1)).second);
            // Leaves the folder empty, so the next call sees just the images of the next run.
            fs::remove(file);
        }
        std::vector<std::string> names;
        for (const auto& entry : byNumber) names.push_back(entry.second);
        return names;
    }

    // The loaders take an array of row pointers. These point into the canvas, which must outlive
    // them.
    static std::vector<uint8_t*> rowsOf(Canvas& image) {
        std::vector<uint8_t*> rows;
        for (int y = 0; y < image.rows(); ++y) rows.push_back(image[y]);
        return rows;
    }

    support::TempFolder m_folder;
};

TEST_F(DebugFiles, ThePipelinesWriteTheirImagesOnlyWhileSwitchedOn) {
    const Canvas image = Canvas::grating(80, 80, 20, 9);
    const Canvas orientation{80, 80, 20};
    CTevFtrExtract extractor;
    extractor.Init({.imageWidth = 80, .imageHeight = 80});
    const auto run = [&](auto pipeline, auto... arguments) {
        FtrRecord record;
        // Set again for each run, since an extraction uses up the image it was given.
        extractor.SetImage(image.data(), 0, nullptr);
        (extractor.*pipeline)(&record, arguments...);
        return record;
    };

    FtrRecord watched;
    {
        const DebugOutput output{paths()};
        // Kept for the comparison after the scope, which shows that writing the images does not
        // change the record.
        watched = run(&CTevFtrExtract::FtrExtract);
        const std::vector<std::string> names = takeImageNames();
        EXPECT_EQ(names.front(), "imageEnhanceByNbrCompare_m_pEnhImg");
        EXPECT_THAT(names, testing::Contains("ortSmooth2_pOrtBin"));
        EXPECT_EQ(names.back(), "DeleteFalseMinutiea_m_pOrgImg");

        run(&CTevFtrExtract::FtrExtractFromEnh, image.data(), orientation.data());
        EXPECT_THAT(takeImageNames(),
                    testing::ElementsAre(
                        "ridgeWidthMap_loop1", "ridgeWidthMap sml", "beforeBinarization_m_pRdgWid_inImg",
                        "Skeleton_before_m_pRdgWid", "AfterdeleteSmallHolem_pEnhImg",
                        "Skeleton_before_m_pOrgImg", "Hilditch_m_pTmpImg", "Beforelastm_pOrg",
                        "Beforelastm_pEnhImg1_0001", "MarkMinutia_pSktImg", "MarkMinutia_m_pMskImg",
                        "MarkMinutia_pSkt", "lastm_pOrg", "lastm_pEnhImg1_0001", "lastm_pOrt_0002"));

        run(&CTevFtrExtract::FtrExtractWithEnh, image.data(), orientation.data());
        EXPECT_THAT(takeImageNames(),
                    testing::ElementsAre(
                        "m_pEnhImgtst", "orientationFieldWithQlt_m_pEnhImg", "mask0 sml",
                        "ZoomImage_m_pShrinkOrt", "ZoomImage_pOrt", "orientationFieldWithQlt_m_pOrtImg",
                        "ridgeWidthMap_loop1", "ridgeWidthMap sml", "beforeBinarization_m_pRdgWid_inImg_Rdg",
                        "Skeleton_before_m_pRdgWid", "AfterdeleteSmallHolem_pEnhImg", "Hilditch_m_pTmpImg",
                        "Beforelastm_pOrg", "Beforelastm_pEnhImg1_0001", "Beforelastm_pOrt_0002",
                        "MarkMinutia_pSktImg", "MarkMinutia_m_pMskImg", "MarkMinutia_pSkt", "lastm_pOrg",
                        "lastm_pEnhImg1_0001", "lastm_pOrt_0002"));
    }
    // The output object is gone, so extraction and logging must now leave the folder as empty as
    // takeImageNames left it.
    EXPECT_FALSE(DebugOutput::isOn());
    EXPECT_EQ(run(&CTevFtrExtract::FtrExtract), watched);
    appendFprLog("unseen");
    EXPECT_TRUE(fs::is_empty(m_folder.path()));
}

TEST_F(DebugFiles, ThreadsNeverShareAnImageNumber) {
    const DebugOutput output{paths()};
    const Canvas image{4, 4};
    {
        // The threads join at the end of this scope, so all 4 * 25 = 100 files are written before
        // they are counted. Since the name is the same each time, a number used twice would
        // overwrite a file or fail the check in takeImageNames.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                for (int n = 0; n < 25; ++n) dumpDebugBmp(image, "same.bmp");
            });
        }
    }
    EXPECT_EQ(takeImageNames().size(), 100U);
}

TEST_F(DebugFiles, TheLogGrowsALineAtATime) {
    {
        const DebugOutput output{paths()};
        // The percent sign must arrive unchanged, which it would not if the text were used as a
        // format string.
        appendFprLog("100%s");
        appendFprLog("two");
    }
    const common::Bytes log = host::readFile(pathOf("log.txt"));
    std::string text{log.begin(), log.end()};
    // A log written in text mode on Windows has a carriage return before each line feed.
    std::erase(text, '\r');
    EXPECT_EQ(text, "100%s\ntwo\n");

    // Neither path can be opened, as the folder does not exist; the calls must return without
    // throwing.
    const DebugOutput nowhere{{pathOf("missing/x"), pathOf("missing/log.txt")}};
    appendFprLog("skipped");
    dumpDebugBmp(Canvas{4, 4}, "skipped.bmp");
}

TEST_F(DebugFiles, ABmpIsPaddedAndBottomUpAndLoadsBack) {
    // 255 columns are one short of a multiple of four, so each row needs a byte of padding.
    const Canvas image = Canvas::noise(360, 255, 1);
    const std::string path = pathOf("print.bmp");
    saveBmp(image, path.c_str());

    const common::Bytes file = host::readFile(path);
    common::ByteReader in{file};
    EXPECT_EQ(in.u16be(), 0x424D);
    // The pixels start at 14 + 40 + 256 * 4 = 1078 and take 256 * 360 = 92160 bytes, together
    // 93238. The header gives the padded width of 256. 0x80001 is one plane and 8 bits per pixel
    // read as a single number, and the last two fields are the first grey levels of the palette.
    for (const uint32_t field :
         {93238, 0, 1078, 40, 256, 360, 0x80001, 0, 92160, 19686, 19686, 256, 0, 0, 0x010101}) {
        EXPECT_EQ(in.u32le(), field);
    }

    const Canvas padded = Canvas{360, 256}.paste(image, {});
    Canvas loaded{360, 256, 1};
    EXPECT_EQ(CTevFtrExtract::loadBmp(rowsOf(loaded).data(), path.c_str(), 256, 360), 0);
    EXPECT_TRUE(loaded == padded);
    EXPECT_EQ(CTevFtrExtract::loadBmp256x360(rowsOf(loaded).data(), path.c_str()), 0);
    // loadBmp returns the rows top down, but loadBmp256x360 keeps the order of the file, so its
    // row 0 is row 359 of the image.
    EXPECT_TRUE(loaded == Canvas::painted(360, 256, [&](int y, int x) { return padded[359 - y][x]; }));
}

TEST_F(DebugFiles, TheLoadersRefuseWhatTheFileOrTheirBufferDoesNotHold) {
    const std::string shortFile = pathOf("short.bmp");
    const std::string longFile = pathOf("long.bmp");
    // One byte less than the 93238 that a full 256 x 360 file has.
    host::writeFile(shortFile, common::Bytes(93237));
    host::writeFile(longFile, common::Bytes(700'000));

    // Without rows to write to, anything but a refusal crashes.
    EXPECT_EQ(CTevFtrExtract::loadBmp256x360(nullptr, pathOf("missing.bmp").c_str()), -1);
    EXPECT_EQ(CTevFtrExtract::loadBmp256x360(nullptr, shortFile.c_str()), -1);
    // The file is long enough for 801 x 800 pixels, so that refusal has to come from the size
    // itself. The product of -4 and -4 is a harmless-looking 16, and 65536 * 65536 wraps to 0 in
    // 32 bits, so checking the product alone would let both through.
    for (const auto& [width, height] : {std::pair{801, 800}, {-4, -4}, {0, 9}, {65536, 65536}}) {
        EXPECT_EQ(CTevFtrExtract::loadBmp(nullptr, longFile.c_str(), width, height), -1);
    }
}

TEST(CopyBufferToRows, ClearsTheDestinationAndStaysInsideIt) {
    Canvas destination{6, 8, 9};
    // Five columns placed at x = 4 would reach x = 9 in a destination 8 wide, so the last is cut
    // off. The 9s that filled the destination must be 0 outside the copied part.
    copyBufferToRows(Canvas{2, 5, 7}, 4, 1, destination);
    EXPECT_TRUE(destination == Canvas(6, 8).fill({4, 1, 8, 3}, 7));
}

}  // namespace
}  // namespace tevKNL
