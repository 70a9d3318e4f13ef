#include "second_engine/extraction/debug/bmp_files.h"

#include <algorithm>
#include <cstdio>

#include "common/byte_writer.h"

namespace tevKNL {
namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kGreyLevels = 256;
constexpr int kPixelOffset = 1078;
constexpr int kPixelsPerMetre = 19686;
constexpr int64_t kMaxLoadedBytes = 641'128;
constexpr int32_t kNotLoaded = -1;

common::Bytes encodeBmp(imgStd::ConstImage image) {
    const int stride = (image.cols() + 3) & ~3;
    const int pixelBytes = stride * image.rows();
    common::Bytes file(kPixelOffset + pixelBytes);
    common::ByteWriter out{file};

    out.u8('B').u8('M').u32le(file.size()).u32le(0).u32le(kPixelOffset);
    out.u32le(kInfoHeaderSize).u32le(stride).u32le(image.rows());
    out.u16le(1).u16le(8).u32le(0).u32le(pixelBytes);  // one plane of eight bits, not compressed
    out.u32le(kPixelsPerMetre).u32le(kPixelsPerMetre).u32le(kGreyLevels).u32le(0);
    for (int grey = 0; grey < kGreyLevels; ++grey) out.u8(grey).u8(grey).u8(grey).u8(0);
    for (int y = image.rows() - 1; y >= 0; --y) out.bytes(image.row(y)).skip(stride - image.cols());
    return file;
}

}  // namespace

void saveBmp(imgStd::ConstImage image, const char* path) {
    const common::Bytes bytes = encodeBmp(image);
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

int32_t loadBmpRows(const char* path, int32_t width, int32_t height, RowOrder order, uint8_t* const* rows) {
    const int64_t size = kPixelOffset + int64_t{width} * height;
    if (width < 1 || height < 1 || size > kMaxLoadedBytes) return kNotLoaded;

    common::Bytes bytes(size);
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fputs("can not open file\n", stderr);
        return kNotLoaded;
    }
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read < bytes.size()) return kNotLoaded;

    const imgStd::ConstImage stored{&bytes[kPixelOffset], height, width};
    for (int y = 0; y < height; ++y) {
        std::copy_n(stored[order == RowOrder::kFlipped ? height - 1 - y : y], width, rows[y]);
    }
    return 0;
}

void copyBufferToRows(imgStd::ConstImage source, int column, int firstRow, imgStd::Image destination) {
    if (!source || !destination) return;
    for (int y = 0; y < destination.rows(); ++y) {
        for (int x = 0; x < destination.cols(); ++x) {
            const bool covered = source.contains(y - firstRow, x - column);
            destination[y][x] = covered ? source[y - firstRow][x - column] : 0;
        }
    }
}

}  // namespace tevKNL
