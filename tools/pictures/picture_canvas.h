#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture drawn from simple filled shapes, written as PNG.
class PictureCanvas {
  public:
    struct Colour {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        uint8_t a = 255;
    };
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    PictureCanvas(int width, int height, Colour background);

    int width() const { return width_; }
    int height() const { return height_; }

    void fillRect(int x, int y, int width, int height, Colour colour);
    void fillDisc(float centreX, float centreY, float radius, Colour colour);
    void fillRing(float centreX, float centreY, float innerRadius, float outerRadius, Colour colour);
    // A convex polygon, corners in order.
    void fillPolygon(const std::vector<Point>& corners, Colour colour);
    void fillBar(Point from, Point to, float thickness, Colour colour);
    // Lays `colour` over one pixel with `coverage` (0 to 1) of its alpha; outside pixels are skipped.
    void blendPixel(int x, int y, Colour colour, float coverage);

    bool writePng(const std::string& path) const;

  private:
    template <class Inside>
    void fillWhere(Inside inside, Colour colour);

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};
