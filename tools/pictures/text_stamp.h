#pragma once

#include <stb_truetype.h>

#include <string>
#include <vector>

#include "picture_canvas.h"

// Text rasterised from a TrueType or OpenType face onto a canvas.
class TextStamp {
  public:
    // A face that cannot be read leaves the stamp unloaded; it then draws nothing.
    explicit TextStamp(const std::string& fontPath);
    bool loaded() const { return loaded_; }

    float width(const std::string& text, float pixels) const;
    // The text with the top of its line at (x, y), `pixels` high.
    void draw(PictureCanvas& canvas, const std::string& text, float x, float y, float pixels,
              PictureCanvas::Colour colour) const;

  private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
    bool loaded_ = false;
};
