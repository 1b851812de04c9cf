/*
 * Measures and paints a line of text with stb_truetype, one glyph at a time. The constructor reads
 * the whole font into memory and sets the flag that the other two methods test before they touch
 * the font. Both then walk the text with the same scale and advances, so a measured width matches
 * the distance the pen travels when drawing.
 */
#include "text_stamp.h"

#include <cmath>
#include <fstream>
#include <iterator>

TextStamp::TextStamp(const std::string& fontPath) {
    std::ifstream file(fontPath, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // font_ keeps pointing into data_, so these bytes must stay in place while it is used. A
    // missing file gives an empty buffer, tested first because the offset lookup reads it.
    loaded_ = !data_.empty() &&
              stbtt_InitFont(&font_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
}

float TextStamp::width(const std::string& text, float pixels) const {
    if (!loaded_) {
        return 0.0f;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font_, pixels);
    float pen = 0.0f;
    for (const char c : text) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font_, static_cast<unsigned char>(c), &advance, &bearing);
        pen += advance * scale;
    }
    return pen;
}

void TextStamp::draw(PictureCanvas& canvas, const std::string& text, float x, float y, float pixels,
                     PictureCanvas::Colour colour) const {
    if (!loaded_) {
        return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font_, pixels);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &lineGap);
    // y is the top of the line, so the baseline lies one scaled ascent lower: y 10 with an ascent
    // of 15.6 pixels gives 26.
    const int baseline = static_cast<int>(std::lround(y + ascent * scale));
    float pen = x;
    for (const char c : text) {
        const int codePoint = static_cast<unsigned char>(c);
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&font_, scale, scale, codePoint, &width, &height, &offsetX, &offsetY);
        // The pen keeps its fraction and only the glyph's place is rounded, so rounding errors
        // don't add up along the line.
        const int left = static_cast<int>(std::lround(pen)) + offsetX;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned char coverage = bitmap[row * width + column];
                if (coverage != 0) {
                    canvas.blendPixel(left + column, baseline + offsetY + row, colour, coverage / 255.0f);
                }
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font_, codePoint, &advance, &bearing);
        pen += advance * scale;
    }
}
