/*
 * Loads the regular and bold interface fonts with stb_truetype and draws one letter of each, to
 * prove that the files give visible glyphs.
 */
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The staged faces are OpenType with CFF outlines under a .ttf name; the GUI's rasteriser
// must still turn them into glyphs.
TEST(FontsTest, StagedFacesRasteriseGlyphs) {
    for (const char* face : {"Inter-Regular.ttf", "Inter-Bold.ttf"}) {
        std::ifstream file(std::string(BRACKWATER_DATA_DIR) + "/" + face, std::ios::binary);
        ASSERT_TRUE(file) << face;
        // The font info points into these bytes instead of copying them, so they must stay alive
        // until the last glyph is drawn.
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
        stbtt_fontinfo font;
        ASSERT_NE(stbtt_InitFont(&font, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)), 0)
            << face;
        int width = 0;
        int height = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, 0, stbtt_ScaleForPixelHeight(&font, 24.0f),
                                                         'A', &width, &height, nullptr, nullptr);
        ASSERT_NE(bitmap, nullptr) << face;
        // A blank bitmap would pass the null check, so pixels with more than half coverage (above
        // 128 of 255) are counted as well.
        int inked = 0;
        for (int i = 0; i < width * height; ++i) {
            inked += bitmap[i] > 128 ? 1 : 0;
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        EXPECT_GT(inked, 20) << face;
    }
}

}  // namespace
