/*
 * Shows the result of a finished match as a fading picture with a leave button under it. The win
 * and loss flags become a kind, and the kind picks the picture, the caption and the colour. draw()
 * runs once per frame and counts down a fade timer that the caller owns, so the same variable has
 * to be passed every time. The resulting alpha goes to both the picture and the button's result
 * colour, which keeps them fading together.
 */
#include "result_window.h"

#include <algorithm>

#include "drawing_kit.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "palette.h"
#include "text_align.h"
#include "widget_kit.h"

namespace {

struct ResultLook {
    const char* picture;
    const char* buttonText;
    ImVec4 color;
};

// Any kind other than win or loss falls to the draw look, so the function always returns a usable
// one.
ResultLook lookOf(int kind) {
    switch (kind) {
        case ResultWindow::kWin:
            return {"../data/kzk_win.png", "Thank you!", palette::colorGreenLight};
        case ResultWindow::kLoss:
            return {"../data/kzk_lose.png", "Next time!", palette::colorRedLight};
        default:
            return {"../data/kzk_draw.png", "Surprising!", palette::colorGreyLight};
    }
}

// The picture is drawn unscaled.
constexpr float kPictureSide = 480.0f;

}  // namespace

int ResultWindow::resultKind(bool win, bool loss) {
    return win ? kWin : loss ? kLoss : kDraw;
}

// With kFadeMs at 500, a timer of 500 and a 100 ms frame leave 400 and give alpha 0.2. A timer
// started above kFadeMs would give a negative alpha.
float ResultWindow::fadeAlpha(int& fadeMs, int elapsedMs) {
    if (fadeMs <= 0) {
        return 1.0f;
    }
    fadeMs = std::max(fadeMs - elapsedMs, 0);
    return 1.0f - static_cast<float>(fadeMs) / static_cast<float>(kFadeMs);
}

engine::Texture* ResultWindow::picture(int kind, const char* path) {
    engine::TexturePtr& texture = resultTextures[kind];
    // The pointer is set before loading and load()'s outcome is not looked at, so the path matters
    // only on the first call for a kind.
    if (!texture) {
        texture = engine::Texture::create();
        texture->load(path, engine::TEXTURE_SAMPLER_FILTER_LINEAR);
    }
    return texture.get();
}

void ResultWindow::draw(int elapsedMs, bool win, bool loss, int& fadeMs, const std::string& errorText,
                        const std::function<void()>& onLeave) {
    const int kind = resultKind(win, loss);
    const ResultLook look = lookOf(kind);
    const float alpha = fadeAlpha(fadeMs, elapsedMs);
    ImVec4 color = look.color;
    color.w = alpha;

    const float margin = sizing.scaled(8);
    // Only the margins scale here: at scale 1 the side is 480 + 16 = 496.
    const float side = kPictureSide + 2.0f * margin;
    const float buttonWidth = sizing.scaled(160);
    const float buttonHeight = sizing.scaled(60);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##match.result", ImguiWindow::standardFlags(),
                             {display.x / 2.0f - side / 2.0f, display.y / 2.0f - side / 2.0f - buttonHeight - margin},
                             {side, side});
    DrawingKit::drawImageBox(margin, margin, side - 2.0f * margin, side - 2.0f * margin, picture(kind, look.picture),
                             palette::colorTransparent, 0.0f, 0.0f, palette::colorTransparent, alpha);
    const WidgetKit::ButtonColors colors = {palette::colorWhite25,  color,
                                            palette::colorTransparent, palette::colorWhite,
                                            palette::colorCharcoal, palette::colorWhite};
    // At scale 1 the button spans 368 to 428 of the 496 high window, which leaves room for the
    // error text from 432 to 456.
    const float buttonX = side / 2.0f - buttonWidth / 2.0f;
    const float buttonY = side / 2.0f + 2.0f * buttonHeight;
    widgets.styledButton(colors, buttonX, buttonY, buttonWidth, buttonHeight, widgets.uniqueLabel(look.buttonText),
                         onLeave);
    if (!errorText.empty()) {
        DrawingKit::drawText(buttonX, buttonY + buttonHeight + sizing.scaled(4), buttonWidth, sizing.scaled(24),
                             errorText, palette::colorRedLight, kAlignCentre, sizing.getFontIndex(15, true), 0);
    }
}
