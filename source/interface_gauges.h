#pragma once

#include <imgui.h>

#include <map>
#include <string>

#include "entity_marker.h"

class InterfaceSizing;

namespace engine {
class Texture;
}

// The interface's gauges and card tiles, in the current GUI window. The health bars keep each
// entity's trailing value from frame to frame.
class InterfaceGauges {
  public:
    explicit InterfaceGauges(InterfaceSizing& sizing) : sizing_(sizing) {}

    // A health bar whose trail follows the health, and the second (shield) bar below it when
    // `secondHeight` is above 0.
    void drawHealthBar(int elapsedMs, float x, float y, float width, float height, const EntityMarker& marker,
                       float secondHeight, bool hideWhenEmpty);
    // The remaining health on the right in the own colour, the lost part on the left.
    void drawTeamBar(float x, float y, float width, float height, const EntityMarker& marker, int segments,
                     bool hideWhenEmpty);
    // A skill with its cooldown counted down in `cooldownMs` and, once it has run out, a gold flash
    // fading over a second, counted up in `flashMs`.
    void drawSkillSlot(int elapsedMs, float x, float y, float size, engine::Texture* texture,
                       const ImVec4& fill, int& cooldownMs, int& flashMs, const std::string& bottomLeft,
                       const std::string& bottomRight);
    // A card or skill icon with its two small labels.
    void drawIconTile(float x, float y, float size, engine::Texture* texture, const ImVec4& fill,
                      const std::string& bottomLeft, const std::string& bottomRight);

    // Forgets every trail (a new match).
    void clearTrails() { healthTrails_.clear(); }

  private:
    bool isDesignSize(float size, float designSize);
    void drawCornerLabels(float x, float y, float size, const std::string& bottomLeft,
                          const std::string& bottomRight);
    void drawPercentage(float x, float y, float width, float height, float ratio);

    InterfaceSizing& sizing_;
    std::map<std::string, float> healthTrails_;
};
