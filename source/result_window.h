#pragma once

#include <imgui.h>

#include <functional>
#include <map>
#include <string>

#include "engine/texture.h"

class InterfaceSizing;
class WidgetKit;

// The end of a match: a picture for the result fading in, and the button that leaves the game.
class ResultWindow {
  public:
    // Result kinds; not the game results (0 draw, 1 win, 2 loss) the server's outcome gives.
    static constexpr int kWin = 1;
    static constexpr int kLoss = 2;
    static constexpr int kDraw = 3;
    static constexpr int kFadeMs = 500;

    ResultWindow(InterfaceSizing& sizing, WidgetKit& widgets) : sizing(sizing), widgets(widgets) {}

    // Win before loss before draw.
    static int resultKind(bool win, bool loss);
    // The picture's alpha after counting `fadeMs` down by the frame's time.
    static float fadeAlpha(int& fadeMs, int elapsedMs);

    // `errorText`, when not empty, says under the button why the last leave failed.
    void draw(int elapsedMs, bool win, bool loss, int& fadeMs, const std::string& errorText,
              const std::function<void()>& onLeave);

  private:
    engine::Texture* picture(int kind, const char* path);

    InterfaceSizing& sizing;
    WidgetKit& widgets;
    // Per kind, loaded on first use and kept for the run (a failed load included).
    std::map<int, engine::TexturePtr> resultTextures;
};
