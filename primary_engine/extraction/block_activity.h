#pragma once

#include <cstdint>

/// Where an image shows any pattern at all. The activity of a block of 8 x 8 pixels is their variance after a
/// slight blur. The outermost blocks are left out, and an image without others gives 0 throughout.
namespace primary {

struct QuadrantActivity {
    int mean = 0;
    int activePercent = 0;  ///< The blocks above the mean, or above the nearest value in 50..1500.
    int topVersusBottom =
        0;  ///< How far the means of the two upper quadrants, added, are from the two lower.
    int leftVersusRight = 0;
};

/// For a binary image of `width` x `height` pixels, row after row.
QuadrantActivity blockActivityQuadrants(const uint8_t* binary, int width, int height);

/// For a grey image. `mean` receives an eighth of the mean activity, and `activePercent` the share of blocks
/// above that, or above the nearest value in 125..400. Returns 0.
int blockActivity(int width, int height, const uint8_t* image, uint8_t& activePercent, int& mean);

}  // namespace primary
