// The second engine's extractor: its pipelines, masks and crops on images of any accepted size, and its BMP
// loaders. An input is a Request followed by the pixels of a tile, from which the images are laid.

#include <algorithm>
#include <optional>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "host/files.h"
#include "host/synthetic_finger.h"
#include "second_engine/extraction/extractor.h"
#include "second_engine/extraction/image_crop.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"

namespace {

using common::Bytes;
using tevKNL::CTevFtrExtract;
using tevKNL::FtrRecord;

// The input's first byte modulo `kOperations` selects one of these, and `kOperations` must stay
// last. The first five go to the extractor; cropping and loading have runners of their own.
enum Operation { kExtract, kExtractFast, kWithEnh, kFromEnh, kQuality, kCrop, kLoadBmp, kOperations };

/// Large images are slow, so only this value of a side's first byte allows one.
constexpr uint8_t kAnySide = 0xA5;

// Takes three bytes. Usual sides are 75 to 274, marked ones 75 to 2048: a stored 1000 gives 75
// without the marker and 1075 with it.
int readSide(common::ByteReader& in) {
    const int choices = in.u8() == kAnySide ? 2048 - 75 + 1 : 200;
    return 75 + in.u16le() % choices;
}

// The decoded input. The images are not stored in it but laid on demand from the tile, so a few
// bytes can describe a large image.
struct Request {
    // The bytes before the tile: operation and option 2, two sides 6, margins 4, tile width and
    // background 2, `first` and `second` 4. `seed` sizes its buffer by this.
    static constexpr size_t kSize = 18;

    // Members are initialised in the order of their declaration, so that order is the input's
    // layout. Moving a member would change what every stored input means and break `seed`, which
    // writes the same order.
    explicit Request(common::ByteReader in)
        : operation{in.u8() % kOperations},
          option{in.u8()},
          width{readSide(in)},
          height{readSide(in)},
          margins{in.u8(), in.u8(), in.u8(), in.u8()},
          tileWidth{1 + in.u8()},
          background{in.u8()},
          first{static_cast<int16_t>(in.u16le())},
          second{static_cast<int16_t>(in.u16le())},
          tile{in.bytes(in.remaining())} {}

    /// The background, with the tile repeated inside the margins. `skip` gives another image of the tile.
    [[nodiscard]] Bytes image(int cols, int rows, size_t skip = 0) const {
        Bytes pixels(static_cast<size_t>(cols) * rows, background);
        if (tile.empty()) return pixels;
        // A margin byte is at most 255 of 512, so opposite margins never meet. With 128 rows and
        // margins of 80, 128 * 80 / 512 = 20 rows stay background at the top and at the bottom.
        for (int y = rows * margins.top / 512; y < rows - rows * margins.bottom / 512; ++y) {
            for (int x = cols * margins.left / 512; x < cols - cols * margins.right / 512; ++x) {
                // The last modulo lets the tile have any length, even less than one row of
                // `tileWidth`. `skip` shifts the start within the tile, which changes the picture
                // but not its margins.
                pixels[y * cols + x] = tile[(skip + y * tileWidth + x % tileWidth) % tile.size()];
            }
        }
        return pixels;
    }

    int operation;
    uint8_t option;
    int width;
    int height;
    imgStd::RoiRect margins;  ///< in 512ths of the side
    int tileWidth;
    uint8_t background;
    int first;
    int second;
    common::ByteSpan tile;
};

/// Nothing for an image that the extractor refuses.
std::optional<FtrRecord> extract(CTevFtrExtract& extractor, const Request& request) {
    // The extractor works on a window of at most `kMaxWorkSide` a side. The enhanced and
    // orientation images must have the size of that window, while the image and the mask have the
    // full size.
    const int cols = std::min(request.width, CTevFtrExtract::kMaxWorkSide);
    const int rows = std::min(request.height, CTevFtrExtract::kMaxWorkSide);
    const Bytes image = request.image(request.width, request.height);
    // An odd option adds a mask, laid from the same tile with a shift of 7.
    const Bytes mask = request.option % 2 == 1 ? request.image(request.width, request.height, 7) : Bytes{};
    const bool supplies = request.operation == kWithEnh || request.operation == kFromEnh;
    const Bytes enhanced = supplies ? request.image(cols, rows) : Bytes{};
    Bytes orientation = supplies ? request.image(cols, rows, 3) : Bytes{};
    // The option chooses which bits an orientation code may have: 126 clears the lowest and the
    // highest bit, 255 keeps the code as it is.
    for (uint8_t& code : orientation) code &= request.option;

    FtrRecord record;
    try {
        extractor.SetImage(image.data(), 1, mask.empty() ? nullptr : mask.data());
        switch (request.operation) {
            case kExtract: extractor.FtrExtract(&record); break;
            case kExtractFast: extractor.FtrExtractFast(&record, request.first); break;
            case kWithEnh: extractor.FtrExtractWithEnh(&record, enhanced.data(), orientation.data()); break;
            case kFromEnh: extractor.FtrExtractFromEnh(&record, enhanced.data(), orientation.data()); break;
            default: extractor.GetQuality(&record.header.quality);
        }
    } catch (const imgStd::CLogicError& error) {
        // A refusal is acceptable only with `kBadArgument`, and only where the image was larger
        // than the window or just its quality was asked for. An image that fits the window must be
        // extracted, however poor it is.
        const bool isCropped = cols < request.width || rows < request.height;
        fuzz::require(error.GetErrorCode() == imgStd::kBadArgument, "an image is refused with code 3");
        fuzz::require(isCropped || request.operation == kQuality, "an image of the work size is extracted");
        return std::nullopt;
    }

    const tevKNL::FtrHeader header = record.header;
    fuzz::require(header.minuCount <= 150 && header.quality <= 100, "count and quality are in range");
    // When the image fits the window, `cols` equals the width, which leaves no room for a crop
    // origin above 0.
    fuzz::require(header.cropX + cols <= request.width && header.cropY + rows <= request.height,
                  "the window lies in the image");
    for (const tevKNL::FtrMinu& minutia : record.usedMinutiae()) {
        // Minutiae must keep 8 pixels away from the window's edges. `contains` takes the row
        // first, hence `y` before `x`.
        fuzz::require(imgStd::RoiRect{0, 0, cols, rows}.inset(8).contains(minutia.y, minutia.x) &&
                          minutia.direction < tevKNL::kFullTurn,
                      "a minutia lies in the window and has a direction");
    }
    return record;
}

// Runs the same request twice on one extractor, so that state left by the first run would show as
// a different result. Two refusals count as equal.
void runExtractor(const Request& request) {
    CTevFtrExtract extractor;
    extractor.Init({.imageWidth = static_cast<uint32_t>(request.width),
                    .imageHeight = static_cast<uint32_t>(request.height)});
    const std::optional<FtrRecord> record = extract(extractor, request);
    // The second run is only for images of up to 22500 pixels, such as 128 x 128, because large
    // ones are slow.
    if (request.width * request.height > 150 * 150) return;
    fuzz::require(extract(extractor, request) == record, "used pools give the result of new ones");
}

// Cuts a window out of a source and checks its last pixel against the source at the reported
// origin. Taking 74 from each side makes sources as small as 1 x 1.
void runCrop(const Request& request) {
    // A crop takes smaller sources than the extractor does.
    const int cols = request.width - 74;
    const int rows = request.height - 74;
    // The cast makes a negative value positive before the modulo, so the window has from 1 to
    // `cols` columns and never exceeds the source. With 99 and 196 columns it is 100 wide.
    const int winCols = 1 + static_cast<uint16_t>(request.first) % cols;
    const int winRows = 1 + static_cast<uint16_t>(request.second) % rows;
    const Bytes source = request.image(cols, rows);
    Bytes window(static_cast<size_t>(winCols) * winRows);

    tevKNL::CImgCrop crop;
    try {
        if (request.option % 4 == 0) {
            crop.CropByMask(source.data(), rows, cols, window.data(), winRows, winCols);
        } else if (request.option % 4 == 1) {
            // `first` comes from 16 signed bits, so its product with 65536 fits in an `int` at
            // both ends and spreads the argument over nearly the whole 32-bit range, negative
            // values included.
            crop.CropAt(source.data(), rows, cols, request.first * 65536, request.second, window.data(),
                        winRows, winCols);
        } else {
            // Only 2 and 3 get here, as the last argument of `Crop`.
            crop.Crop(source.data(), rows, cols, window.data(), winRows, winCols, request.option % 4);
        }
    } catch (const imgStd::CLogicError&) {
        return;
    }
    int32_t top = 0;
    int32_t left = 0;
    crop.GetCropOrigin(top, left);
    fuzz::require(top >= 0 && left >= 0 && top + winRows <= rows && left + winCols <= cols &&
                      window.back() == source[(top + winRows - 1) * cols + left + winCols - 1],
                  "the window is the one at the origin");
}

// Writes the laid pixels themselves as the file, without a BMP header in front, so the file has
// exactly width * height bytes. The folder and the path stay the same, and each run writes that
// file anew.
void runLoader(const Request& request) {
    static const support::TempFolder folder;
    const std::string path = (folder.path() / "print.bmp").string();
    host::writeFile(path, request.image(request.width, request.height));

    const bool fixedSize = request.option % 2 == 1;
    // The remainder keeps its sign, so the free loader also gets negative sizes, down to -1099.
    // The row buffers are clamped to zero for these, while the loader sees the raw values.
    const int width = fixedSize ? 256 : request.first % 1100;
    const int height = fixedSize ? 360 : request.second % 1100;
    std::vector<Bytes> image(std::max(height, 0), Bytes(std::max(width, 0)));
    // The loaders take a table of row pointers. Each row is an allocation of its own, so writing
    // past its end does not just land in the next row.
    std::vector<uint8_t*> rows;
    for (Bytes& row : image) rows.push_back(row.data());
    const int code = fixedSize ? CTevFtrExtract::loadBmp256x360(rows.data(), path.c_str())
                               : CTevFtrExtract::loadBmp(rows.data(), path.c_str(), width, height);
    // Any code but -1 requires a file with room for 1078 bytes and all the pixels. For the fixed
    // size that is 1078 + 256 * 360 = 93238 bytes, which a 260 x 360 seed of 93600 covers.
    fuzz::require(code == -1 || 1078 + width * height <= request.width * request.height,
                  "a short file is refused");
}

// Writes the fields in the order in which `Request` reads them, with one margin for all four sides
// and a synthetic print as the tile.
Bytes seed(int operation, int option, int width, int height, int margin) {
    const host::Print tile = host::syntheticPrint(operation + 1, 1, 128, 128);
    Bytes input(Request::kSize + tile.pixels.size());
    common::ByteWriter out{input};
    out.u8(operation).u8(option);
    // Reverses `readSide`: 274 is the largest side that does without the marker, stored as 199. A
    // side of 1100 is stored as 1025 behind `kAnySide`.
    for (const int side : {width, height}) out.u8(side < 275 ? 0 : kAnySide).u16le(side - 75);
    out.fill(4, static_cast<uint8_t>(margin))
        .u8(tile.width - 1)
        .u8(230)
        .u16le(99)
        .u16le(101)
        .bytes(tile.pixels);
    return input;
}

}  // namespace

std::vector<Bytes> fuzz::seeds() {
    // The operations that take supplied images get options 126 and 255, which work there as the
    // mask of orientation codes. For crops the option picks the method: 2 goes to `Crop`, 0 to
    // `CropByMask`.
    return {seed(kExtract, 0, 128, 128, 0),      seed(kExtract, 1, 75, 75, 0),
            seed(kExtractFast, 0, 1100, 75, 60), seed(kExtract, 1, 75, 1030, 30),
            seed(kWithEnh, 126, 128, 128, 0),    seed(kFromEnh, 126, 128, 128, 0),
            seed(kFromEnh, 255, 270, 100, 0),    seed(kQuality, 0, 260, 200, 0),
            seed(kCrop, 2, 270, 270, 80),        seed(kCrop, 2, 700, 600, 90),
            seed(kCrop, 0, 200, 200, 80),        seed(kLoadBmp, 0, 128, 128, 0),
            seed(kLoadBmp, 1, 260, 360, 0)};
}

// Decodes the request once and sends it to the runner for its operation; a quality rating takes
// the extractor's path, like the extractions.
void fuzz::run(common::ByteSpan input) {
    const Request request{common::ByteReader{input}};
    if (request.operation == kCrop) return runCrop(request);
    if (request.operation == kLoadBmp) return runLoader(request);
    runExtractor(request);
}
