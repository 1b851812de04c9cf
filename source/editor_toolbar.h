#pragma once

class InterfaceSizing;

// The map editor's status panel at the top right: which of its three switches are on.
class EditorToolbar {
  public:
    explicit EditorToolbar(InterfaceSizing& sizing) : sizing(sizing) {}

    void draw(bool mirror, bool rapidDelete, bool hideCanvas);

  private:
    InterfaceSizing& sizing;
};
