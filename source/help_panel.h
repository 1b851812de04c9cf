#pragma once

#include <array>

class InterfaceSizing;

// The key help lines just left of the minimap.
class HelpPanel {
  public:
    static constexpr std::array<const char*, 5> kLines = {"Stats (TAB)", "Controls (I)", "Chat Team (ENTER)",
                                                          "Chat All (SHIFT+ENTER)", "Settings (Esc)"};

    explicit HelpPanel(InterfaceSizing& sizing) : sizing(sizing) {}

    void draw();

  private:
    InterfaceSizing& sizing;
};
