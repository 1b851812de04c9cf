#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/texture.h"
#include "entity_marker.h"
#include "skill_slot.h"

class CardVocabulary;
class InterfaceGauges;
class InterfaceSizing;

// The match's skill bar at the bottom centre, with the cooldowns and charges the server sends,
// and the player's own health bar over its lower part.
class SkillBar {
  public:
    // Icon numbers of the four fixed skills.
    static constexpr int kAutoIcon = 6;
    static constexpr int kDashIcon = 7;
    static constexpr int kShieldIcon = 8;
    static constexpr int kFlashIcon = 9;

    // What one position of the bar shows.
    struct Position {
        // The cooldown entry.
        std::size_t entry = 0;
        int icon = 0;
        // The loadout slot shown large; -1 for a small fixed skill.
        int loadoutSlot = -1;
        bool operator==(const Position&) const = default;
    };

    SkillBar(InterfaceSizing& sizing, InterfaceGauges& gauges) : sizing(sizing), gauges(gauges) {}

    // The positions from left to right for `order` over that many cooldown entries.
    static std::vector<Position> layout(const std::vector<int>& order, std::size_t cooldownCount,
                                        std::size_t loadoutCount);

    // Counts the cooldowns down and the flashes up in place.
    void draw(int elapsedMs, const std::vector<int>& order, std::vector<int>& cooldowns,
              const std::map<int, int>& charges, std::map<int, int>& flash, const std::vector<SkillSlot>& loadout,
              const std::vector<engine::TexturePtr>& icons, const CardVocabulary& vocabulary);
    // As wide as the bar drawn last.
    void drawOwnHealth(int elapsedMs, const EntityMarker& marker);
    float getWidth() const { return width; }

  private:
    InterfaceSizing& sizing;
    InterfaceGauges& gauges;
    float width = 0.0f;
};
