#include "second_engine/extraction/stages/smoothing.h"

#include "image_library/img_proc.h"

namespace tevKNL {
namespace {

template <typename Extreme>
void moveHalfWay(Image image, Image before, Extreme extreme) {
    before.copyFrom(image);
    for (int y = 1; y < image.rows() - 1; ++y) {
        for (int x = 1; x < image.cols() - 1; ++x) {
            uint8_t goal = before[y][x];
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) goal = extreme(goal, before[y + dy][x + dx]);
            }
            image[y][x] = static_cast<uint8_t>((before[y][x] + goal) >> 1);
        }
    }
}

}  // namespace

void meanSmooth(Image image, Image scratch) {
    scratch.copyFrom(image);
    imgStd::CImgProc{image.rows(), image.cols()}.BoxFilter(scratch, image, 1);
}

void simpleGaussSmooth(Image destination, ConstImage source) {
    destination.copyFrom(source);
    for (int y = 1; y < source.rows() - 1; ++y) {
        for (int x = 1; x < source.cols() - 1; ++x) {
            const int neighbours = source[y - 1][x] + source[y + 1][x] + source[y][x - 1] + source[y][x + 1];
            destination[y][x] = static_cast<uint8_t>((4 * source[y][x] + neighbours) >> 3);
        }
    }
}

void minMaxMidSmooth(Image image, Image scratch) {
    moveHalfWay(image, scratch, std::ranges::max);
    moveHalfWay(image, scratch, std::ranges::min);
}

}  // namespace tevKNL
