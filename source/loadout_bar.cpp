/*
 * Lays out the equipped cards as a centred row at the bottom edge of the display, with sizes from
 * InterfaceSizing, buttons from WidgetKit and tiles from InterfaceGauges.
 */
#include "loadout_bar.h"

#include <imgui.h>

#include "card_vocabulary.h"
#include "icon_lookup.h"
#include "imgui_window.h"
#include "interface_gauges.h"
#include "interface_sizing.h"
#include "palette.h"
#include "widget_kit.h"

void LoadoutBar::draw(bool showEquip, const std::vector<SkillSlot>& loadout,
                      const std::vector<engine::TexturePtr>& icons, const CardVocabulary& vocabulary,
                      const std::function<void(int)>& onEquip) {
    const float gap = sizing.scaled(4);
    const float tile = sizing.scaled(80);
    const float buttonHeight = sizing.scaled(32);
    // One gap leads and one follows each tile: at scale 1, three cards take 4 + 3 * 84 = 256
    // pixels.
    const float width = gap + static_cast<float>(loadout.size()) * (tile + gap);
    const float height = buttonHeight + gap + tile + sizing.scaled(8);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImguiWindow window("##lobby.loadout", ImguiWindow::standardFlags(),
                             {(display.x - width) / 2.0f, display.y - height}, {width, height});
    float x = gap;
    for (const SkillSlot& slot : loadout) {
        if (showEquip) {
            // Copied by value into the callback, so it reports this slot's own index and not its
            // position in the row.
            const int index = slot.slotIndex;
            // The three buttons share their text, so each slot needs its own id.
            ImGui::PushID(index);
            widgets.styledButton(WidgetKit::standardButton(palette::colorCharcoal), x, 0.0f, tile, buttonHeight,
                                 widgets.uniqueLabel("EQUIP"), [&onEquip, index] { onEquip(index); });
            ImGui::PopID();
        }
        // The tile keeps its place below the button row even without buttons, so it doesn't jump
        // when they appear.
        gauges.drawIconTile(x, buttonHeight + gap, tile, iconTexture(icons, slot.icon), slot.color,
                            vocabulary.getShortLabel(slot.amountIndex, slot.rangeIndex), "");
        x += tile + gap;
    }
}
