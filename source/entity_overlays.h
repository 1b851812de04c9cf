#pragma once

#include <imgui.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entity_marker.h"

class InterfaceGauges;
class InterfaceSizing;

// The small windows over characters (name, health, emote), towers and the nexus (segment bar).
class EntityOverlays {
  public:
    // Sender name to (emote word, remaining ms).
    using Emotes = std::map<std::string, std::pair<std::string, int>>;

    EntityOverlays(InterfaceSizing& sizing, InterfaceGauges& gauges) : sizing(sizing), gauges(gauges) {}

    // An emote counts down only while its character's overlay is drawn.
    void draw(int elapsedMs, const std::vector<EntityMarker>& markers, Emotes& emotes);

    // Whether an overlay whose content starts at (x0 + margin, y0 + margin) with that size
    // reaches into the display.
    static bool isOnDisplay(float x0, float y0, float margin, float width, float height, ImVec2 display);

  private:
    void drawCharacter(int elapsedMs, const EntityMarker& marker, Emotes& emotes, ImVec2 display);
    void drawSegments(const EntityMarker& marker, int segments, ImVec2 display);

    InterfaceSizing& sizing;
    InterfaceGauges& gauges;
};
