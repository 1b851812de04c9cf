#pragma once

#include <epoxy/gl.h>

#include <stb/stb_truetype.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/gpu_mesh.h"

namespace engine::sdl {

// Glyphs of one font baked once with stb_truetype into a coverage texture. Text becomes quads
// in a plane: x to the right, y up, the first line's baseline at y = 0, one unit per em.
class GlyphAtlas {
  public:
    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // Reads and bakes the font file; on failure `error()` says why and no text is drawn.
    bool load(const std::string& fontPath);
    bool isLoaded() const { return texture_ != 0; }
    const std::string& error() const { return error_; }

    // The texture reads as white with the glyph coverage in alpha.
    GLuint texture() const { return texture_; }

    // Appends the quads of `text` (UTF-8; code points outside the baked range are skipped).
    // Lines break at line feeds and, when `wrapEms` is above 0, between words so that a line
    // stays within that many ems; lines are 1.2 em apart.
    void layout(std::string_view text, float wrapEms, std::vector<SceneVertex>& vertices,
                std::vector<uint32_t>& indices) const;
    // The advance of `text` on one line, in ems.
    float measure(std::string_view text) const;

  private:
    // The baked glyph of a code point; null outside the baked range.
    const stbtt_bakedchar* glyphOf(char32_t codePoint) const;
    void layoutLine(std::string_view line, float baseline, std::vector<SceneVertex>& vertices,
                    std::vector<uint32_t>& indices) const;

    static constexpr int kFirstCodePoint = 32;
    static constexpr int kCodePointCount = 224;  // printable ASCII and Latin-1
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixels = 64.0f;
    static constexpr float kLineSpacingEms = 1.2f;

    GLuint texture_ = 0;
    std::array<stbtt_bakedchar, kCodePointCount> glyphs_{};
    std::string error_;
};

}  // namespace engine::sdl
