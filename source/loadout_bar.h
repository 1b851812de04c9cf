#pragma once

#include <functional>
#include <vector>

#include "engine/texture.h"
#include "skill_slot.h"

class CardVocabulary;
class InterfaceGauges;
class InterfaceSizing;
class WidgetKit;

// The lobby's row of the three equipped cards, each with its EQUIP button while a card is shown.
class LoadoutBar {
  public:
    LoadoutBar(InterfaceSizing& sizing, WidgetKit& widgets, InterfaceGauges& gauges)
        : sizing(sizing), widgets(widgets), gauges(gauges) {}

    // `onEquip` gets the slot's own index.
    void draw(bool showEquip, const std::vector<SkillSlot>& loadout, const std::vector<engine::TexturePtr>& icons,
              const CardVocabulary& vocabulary, const std::function<void(int slot)>& onEquip);

  private:
    InterfaceSizing& sizing;
    WidgetKit& widgets;
    InterfaceGauges& gauges;
};
