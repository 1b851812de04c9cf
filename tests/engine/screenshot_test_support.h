#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ivec2.h"

// A colour as a PNG screenshot holds it, compared with a tolerance per channel.
struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The pixels of a screenshot file of a known size.
class Screenshot {
  public:
    // Fails the test when the file is missing or of another size.
    void load(const std::string& path, engine::ivec2 size) {
        size_ = size;
        int width = 0;
        int height = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, nullptr, 3);
        ASSERT_NE(data, nullptr) << "no screenshot at " << path;
        pixels_.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        ASSERT_EQ(width, size.x);
        ASSERT_EQ(height, size.y);
    }
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * size_.x + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Pixels within `tolerance` of `colour` in the columns [left, right).
    int countNear(Rgb colour, int tolerance, int left, int right) const {
        int count = 0;
        for (int y = 0; y < size_.y; ++y) {
            for (int x = left; x < right; ++x) {
                count += at(x, y).near(colour, tolerance);
            }
        }
        return count;
    }

  private:
    engine::ivec2 size_;
    std::vector<unsigned char> pixels_;
};
