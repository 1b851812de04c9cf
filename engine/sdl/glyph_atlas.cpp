/*
 * Bakes a font into a single texture and turns UTF-8 text into textured quads. load() fills both
 * the glyph table and the texture, and layout() adds nothing until it has succeeded. layout()
 * splits text into lines using measure() for the widths, then layoutLine() appends four vertices
 * and six indices per glyph. The caller draws the result with texture() bound.
 */
#include "engine/sdl/glyph_atlas.h"

#include "engine/sdl/utf8_decoder.h"
#include "engine/text_wrap.h"
#include "platform/regular_file.h"

namespace engine::sdl {
namespace {

// Our faces are a few hundred kilobytes.
constexpr size_t kMaxFontBytes = 32 << 20;

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
}

bool GlyphAtlas::load(const std::string& fontPath) {
    const std::string font = RegularFile::read(fontPath, kMaxFontBytes).value_or(std::string());
    if (font.empty()) {
        error_ = "cannot read the font " + fontPath;
        return false;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    const int result = stbtt_BakeFontBitmap(reinterpret_cast<const unsigned char*>(font.data()), 0, kBakePixels, coverage.data(), kAtlasSize,
                                            kAtlasSize, kFirstCodePoint, kCodePointCount, glyphs_.data());
    if (result == 0) {
        error_ = "cannot bake the font " + fontPath;
        return false;
    }
    // A negative result means only some glyphs fitted; those are still usable.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The single red channel holds coverage. The swizzle makes shaders read it as (1, 1, 1,
    // coverage), so text can be tinted and blended like any RGBA texture.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// The subtraction is signed, so control characters go negative and are rejected instead of
// wrapping. 'A' (65) gives index 33, while 256 gives 224, one past the end, and so null.
const stbtt_bakedchar* GlyphAtlas::glyphOf(char32_t codePoint) const {
    const auto glyph = static_cast<int64_t>(codePoint) - kFirstCodePoint;
    return glyph >= 0 && glyph < kCodePointCount ? &glyphs_[static_cast<size_t>(glyph)] : nullptr;
}

float GlyphAtlas::measure(std::string_view text) const {
    float advance = 0.0f;
    for (const char32_t codePoint : decodeUtf8(text)) {
        if (const stbtt_bakedchar* glyph = glyphOf(codePoint)) {
            advance += glyph->xadvance;
        }
    }
    // Advances are in baked pixels; a sum of 96 is 96 / 64 = 1.5 em.
    return advance / kBakePixels;
}

void GlyphAtlas::layout(std::string_view text, float wrapEms, std::vector<SceneVertex>& vertices,
                        std::vector<uint32_t>& indices) const {
    if (!isLoaded()) {
        return;
    }
    const auto lines = wrapText(text, wrapEms, [this](std::string_view slice) { return measure(slice); });
    for (size_t line = 0; line < lines.size(); ++line) {
        layoutLine(lines[line], static_cast<float>(line) * kLineSpacingEms, vertices, indices);
    }
}

void GlyphAtlas::layoutLine(std::string_view line, float baseline, std::vector<SceneVertex>& vertices,
                            std::vector<uint32_t>& indices) const {
    // Baked coordinates are pixels with y down; the plane is ems with y up.
    const float toEm = 1.0f / kBakePixels;
    float penX = 0.0f;
    float penY = baseline * kBakePixels;
    for (const char32_t codePoint : decodeUtf8(line)) {
        const stbtt_bakedchar* glyph = glyphOf(codePoint);
        if (glyph == nullptr) {
            continue;
        }
        stbtt_aligned_quad quad;
        // Advances penX for the next glyph as well as filling the quad. The final 1 selects
        // OpenGL's fill rule, which adds no half-pixel shift.
        stbtt_GetBakedQuad(glyphs_.data(), kAtlasSize, kAtlasSize, static_cast<int>(glyph - glyphs_.data()),
                           &penX, &penY, &quad, 1);
        // Indices count from the vertices already present, so several texts can share one pair of
        // vectors.
        const auto first = static_cast<uint32_t>(vertices.size());
        const float left = quad.x0 * toEm;
        const float right = quad.x1 * toEm;
        const float top = -quad.y0 * toEm;
        const float bottom = -quad.y1 * toEm;
        // Corners run counter-clockwise seen from +z, matching the normal. The texture's t grows
        // downwards, so the bottom corners take t1.
        vertices.push_back({{left, bottom, 0.0f}, {0.0f, 0.0f, 1.0f}, {quad.s0, quad.t1}});
        vertices.push_back({{right, bottom, 0.0f}, {0.0f, 0.0f, 1.0f}, {quad.s1, quad.t1}});
        vertices.push_back({{right, top, 0.0f}, {0.0f, 0.0f, 1.0f}, {quad.s1, quad.t0}});
        vertices.push_back({{left, top, 0.0f}, {0.0f, 0.0f, 1.0f}, {quad.s0, quad.t0}});
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(first + corner);
        }
    }
}

}  // namespace engine::sdl
