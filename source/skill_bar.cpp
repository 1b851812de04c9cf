/*
 * Lays out and draws the row of skill slots and the player's health bar at the bottom of the
 * display. layout() turns the entry order into positions, each with an icon or a loadout slot, and
 * draw() measures them, opens the window and draws them from left to right. draw() also stores the
 * row's width, which drawOwnHealth() uses, so it has to run first for the bar to match the current
 * row.
 */
#include "skill_bar.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "card_vocabulary.h"
#include "icon_lookup.h"
#include "imgui_window.h"
#include "interface_gauges.h"
#include "interface_sizing.h"
#include "palette.h"

std::vector<SkillBar::Position> SkillBar::layout(const std::vector<int>& order, std::size_t cooldownCount,
                                                 std::size_t loadoutCount) {
    // Fewer cooldown entries leave out loadout slots from the right; more than the bar holds
    // leave none out.
    const long shortBy = std::max(static_cast<long>(order.size()) + 2 - static_cast<long>(cooldownCount), 0L);
    std::vector<Position> positions;
    int i = 0;
    for (const int entry : order) {
        // Skipped entries do not advance i, so the next valid one takes their place, and draw()
        // can index the cooldowns with whatever remains.
        if (entry < 0 || static_cast<std::size_t>(entry) >= cooldownCount) {
            continue;
        }
        ++i;
        Position position;
        position.entry = static_cast<std::size_t>(entry);
        if (i == 1) {
            position.icon = kAutoIcon;
        } else if (i == 2) {
            position.icon = kDashIcon;
        }
        const int slot = i - 3;
        // With shortBy at 1, slot 2 fails because 1 > 0, so only the third and fourth positions
        // take loadout slots.
        if (slot >= 0 && slot <= 2 && shortBy <= 2 - slot && static_cast<std::size_t>(slot) < loadoutCount) {
            position.loadoutSlot = slot;
        }
        // The shield and flash move left as loadout slots drop out: with shortBy at 1 they are the
        // fifth and sixth positions. A loadout position has i + shortBy of at most 5, so the two
        // never collide.
        if (i + shortBy == 6) {
            position.icon = kShieldIcon;
        } else if (i + shortBy == 7) {
            position.icon = kFlashIcon;
        }
        positions.push_back(position);
    }
    return positions;
}

void SkillBar::draw(int elapsedMs, const std::vector<int>& order, std::vector<int>& cooldowns,
                    const std::map<int, int>& charges, std::map<int, int>& flash,
                    const std::vector<SkillSlot>& loadout, const std::vector<engine::TexturePtr>& icons,
                    const CardVocabulary& vocabulary) {
    const float gap = sizing.scaled(4);
    const float margin = sizing.scaled(8);
    const float large = std::trunc(sizing.scaled(80));
    const float small = std::trunc(sizing.scaled(48));
    const std::vector<Position> positions = layout(order, cooldowns.size(), loadout.size());
    // Placed before it begins, so the width is counted first.
    float x = gap;
    for (const Position& position : positions) {
        x += (position.loadoutSlot >= 0 ? large : small) + 2.0f * margin + gap;
    }
    // Without positions x is just one gap and the difference is negative, hence the clamp to zero.
    width = std::max(x - 2.0f * gap, 0.0f);
    const float height = gap + sizing.scaled(80) + 2.0f * margin + margin + sizing.scaled(32) + sizing.scaled(32) + margin;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##match.skills", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {(display.x - x) / 2.0f, display.y - height}, {x, height});
    x = gap;
    for (const Position& position : positions) {
        float size = small;
        int icon = position.icon;
        ImVec4 color = palette::colorWhite75;
        std::string label;
        if (position.loadoutSlot >= 0) {
            const SkillSlot& slot = loadout[static_cast<std::size_t>(position.loadoutSlot)];
            size = large;
            icon = slot.icon;
            color = slot.color;
            label = vocabulary.getShortLabel(slot.amountIndex, slot.rangeIndex);
        }
        const int entry = static_cast<int>(position.entry);
        const auto charge = charges.find(entry);
        // Subtracting the size lines up the bottoms: at scale 1 a large slot starts at 4 and a
        // small one at 36, both ending at 84. Indexing flash adds a zero for an entry it lacks,
        // whereas charges is only searched, and a missing charge gives an empty text.
        gauges.drawSkillSlot(elapsedMs, x, gap + sizing.scaled(80) - size, size, iconTexture(icons, icon), color,
                             cooldowns[position.entry], flash[entry], label,
                             charge != charges.end() ? std::to_string(charge->second) : "");
        x += size + 2.0f * margin + gap;
    }
}

void SkillBar::drawOwnHealth(int elapsedMs, const EntityMarker& marker) {
    const float gap = sizing.scaled(4);
    const float bar = sizing.scaled(32);
    // Adding the two gaps back gives the skill window's width when the row has slots, so the
    // centred bar sits under it.
    const float windowWidth = width + 2.0f * gap;
    const float windowHeight = 2.0f * bar + sizing.scaled(8);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##match.health", ImguiWindow::standardFlags() | ImGuiWindowFlags_NoInputs,
                             {(display.x - windowWidth) / 2.0f, display.y - windowHeight}, {windowWidth, windowHeight});
    gauges.drawHealthBar(elapsedMs, gap, 0.0f, width, bar, marker, bar, false);
}
