/*
 * Draws each visible sprite among the current Gui's direct children as one textured rectangle.
 * paint() saves the GL state, sets its own for flat blended drawing, then fills, uploads and draws
 * one quad per sprite before putting the saved state back.
 */
#include "engine/sdl/engine_gui_painter.h"

#include "engine/gui.h"
#include "engine/sdl/gl_state_snapshot.h"
#include "engine/sdl/gl_texture_cache.h"
#include "engine/sdl/gui_program.h"
#include "engine/sdl/pixel_projection.h"
#include "engine/widget_sprite.h"

namespace engine::sdl {

EngineGuiPainter::EngineGuiPainter() {
    // The offsets 0, 8 and 16 are those of position, uv and colour in Vertex; change them together
    // with the struct.
    mesh_.setLayout({{0, GL_FLOAT, 2, false}, {8, GL_FLOAT, 2, false}, {16, GL_UNSIGNED_BYTE, 4, true}},
                    static_cast<int>(sizeof(Vertex)));
}

void EngineGuiPainter::paint(const GuiProgram& program, GlTextureCache& textures, ivec2 windowSize) {
    const Gui& gui = *Gui::getCurrent();
    GlStateSnapshot saved;
    saved.capture();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, windowSize.x, windowSize.y);
    program.use(pixelProjection(windowSize));
    glActiveTexture(GL_TEXTURE0);
    // With the depth test off, child order decides what covers what: later sprites are blended
    // over earlier ones. Children that are not sprites fail the cast and are skipped.
    for (int i = 0; i < gui.getNumChildren(); ++i) {
        const auto sprite = gui.getChild(i).cast<WidgetSprite>();
        if (!sprite.isValid() || sprite->isHidden()) {
            continue;
        }
        const GLuint texture = textures.get(sprite->getTexture());
        if (texture == 0) {
            continue;
        }
        // A sprite that was never arranged still shows at its picture's size.
        const float width = static_cast<float>(sprite->getWidth() > 0 ? sprite->getWidth()
                                                                      : sprite->getTexture()->getWidth());
        const float height = static_cast<float>(sprite->getHeight() > 0 ? sprite->getHeight()
                                                                        : sprite->getTexture()->getHeight());
        const float left = static_cast<float>(sprite->getPositionX());
        const float top = static_cast<float>(sprite->getPositionY());
        // Corners run from the top left through the top right: a 100 by 50 sprite at (10, 20) gets
        // (10, 20), (110, 20), (110, 70), (10, 70). The two triangles share the diagonal between
        // corners 0 and 2.
        vertices_ = {{{left, top}, {0.0f, 0.0f}, {255, 255, 255, 255}},
                     {{left + width, top}, {1.0f, 0.0f}, {255, 255, 255, 255}},
                     {{left + width, top + height}, {1.0f, 1.0f}, {255, 255, 255, 255}},
                     {{left, top + height}, {0.0f, 1.0f}, {255, 255, 255, 255}}};
        indices_ = {0, 1, 2, 0, 2, 3};
        mesh_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex), indices_.data(), indices_.size());
        glBindTexture(GL_TEXTURE_2D, texture);
        mesh_.draw(GL_TRIANGLES, 0, 0, static_cast<int>(indices_.size()), 1);
    }
    saved.restore();
}

}  // namespace engine::sdl
