#pragma once

#include <optional>
#include <string>
#include <vector>

// A screenshot read back for coarse judging: the share of a region's pixels that lie within a
// colour distance of an expected colour, so that a black, frozen or misplaced frame fails while
// small differences of rendering pass.
class ScreenPicture {
  public:
    struct Rgb {
        int r = 0;
        int g = 0;
        int b = 0;
    };
    struct Region {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // Empty when the file does not read as a picture.
    static std::optional<ScreenPicture> load(const std::string& path);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    // The pixel nearest to (x, y) inside the picture.
    Rgb at(int x, int y) const;
    // Share (0 to 1) of the region's pixels whose largest channel difference to `expected` is at
    // most `distance`; pixels outside the picture count as misses.
    double shareNear(const Region& region, Rgb expected, int distance) const;

  private:
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<unsigned char> rgb;
};
