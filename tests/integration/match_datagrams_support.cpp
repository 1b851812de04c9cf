/*
 * Composes match datagrams as plain strings: a message starts with a letter for its type and ends
 * with "*", so messages can be joined end to end. mapBurst() reads a map folder, writes a message
 * per filled cell and lets pack() spread them over datagrams. fullState() chains entity messages
 * from EntityStateText into one datagram instead. The functions keep no state between calls.
 */
#include "match_datagrams.h"

#include <algorithm>
#include <optional>

#include "bridge.h"
#include "entity_state_text.h"
#include "entity_type.h"
#include "map_folder.h"
#include "messages.h"

std::vector<std::string> MatchDatagrams::mapBurst(const std::string& resourceRoot, const std::string& mapName,
                                                  int width, int depth, std::string& error) {
    const std::optional<MapFolder> folder = MapFolder::open(resourceRoot, mapName, width, depth, error);
    std::vector<std::string> layers;
    // The folder is tested first, since it may be used only once it has opened.
    if (!folder || !folder->loadMapFromFile(layers, bridge::kMaxLayers, error)) {
        return {};
    }
    // A cell made up of '0' characters alone counts as unfilled and gets no message.
    const std::string empty(bridge::kCharsPerVoxel, '0');
    std::vector<std::string> messages;
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        for (int z = 0; z < depth; ++z) {
            for (int x = 0; x < width; ++x) {
                // Cells lie row by row with x running fastest: in a map 32 wide, x = 3 and z = 2
                // is cell 67, which starts at 67 * kCharsPerVoxel.
                const std::size_t at = static_cast<std::size_t>(x + width * z) * bridge::kCharsPerVoxel;
                // substr throws when its start lies past the end, so the start is capped at the
                // layer's size. A layer that is too short then yields an empty or cut record,
                // which the size check below drops.
                const std::string record =
                    layers[layer].substr(std::min(at, layers[layer].size()), bridge::kCharsPerVoxel);
                if (record.size() == empty.size() && record != empty) {
                    messages.push_back("b" + Messages().build(x, static_cast<int>(layer), z, record) + "1*");
                }
            }
        }
    }
    return pack(messages);
}

std::vector<std::string> MatchDatagrams::pack(const std::vector<std::string>& messages) {
    std::vector<std::string> datagrams;
    for (const std::string& message : messages) {
        // The size is checked before appending, so messages stay whole and in order. With 59990
        // bytes held, a message of 9 still fits, while one of 10 would reach 60000 and opens a new
        // datagram. Each message must itself be shorter than the limit for the result to stay
        // below it.
        if (datagrams.empty() || datagrams.back().size() + message.size() >= kMaxBurstBytes) {
            datagrams.emplace_back();
        }
        datagrams.back() += message;
    }
    return datagrams;
}

std::string MatchDatagrams::loadingDone() {
    return "l*";
}

std::string MatchDatagrams::clock(int milliseconds) {
    return "y" + std::to_string(milliseconds) + "*";
}

std::string MatchDatagrams::scores(const std::string& first, const std::string& second,
                                   const std::vector<ScoreboardRow>& rows) {
    const Messages fields;
    std::string datagram = "s" + fields.build(first, second) + "/";
    for (const ScoreboardRow& row : rows) {
        datagram += fields.build(row.name, row.team, row.kills, row.deaths, row.score) + "/";
    }
    return datagram + "*";
}

std::string MatchDatagrams::cooldowns(const std::vector<int>& milliseconds) {
    std::string datagram = "c";
    for (const int value : milliseconds) {
        datagram += Messages().build(value);
    }
    return datagram + "*";
}

std::string MatchDatagrams::charges(const std::map<int, int>& chargesBySkill) {
    std::string datagram = "h";
    // The map hands out its skills in ascending order, so {0: 2, 2: 1} gives "h0_2_2_1_*".
    for (const auto& [skill, charge] : chargesBySkill) {
        datagram += Messages().build(skill, charge);
    }
    return datagram + "*";
}

std::string MatchDatagrams::equip(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) {
    // No separator follows the slot: slot 1 with 2, 3, 1, 4 starts "o12_3_1_4_". Slot 12 with
    // colour 3 would read the same as slot 1 with colour 23, so slots have to be one digit.
    return "o" + std::to_string(slot) + Messages().build(colorIndex, amountIndex, rangeIndex, typeIndex) +
           "\n*";
}

std::string MatchDatagrams::chat(int id, int team, const std::string& sender, const std::string& base64Text,
                                 int channel, int key) {
    return "g" + Messages().build(id, team, sender, base64Text, channel, key) + ".*";
}

std::string MatchDatagrams::finished(const std::string& name) {
    return "a" + name + "*";
}

std::string MatchDatagrams::end(int winnerTeam, const std::string& text) {
    return "m" + std::to_string(winnerTeam) + text + "*";
}

std::string MatchDatagrams::fullState(float shift) {
    std::string datagram;
    // The three skins the client ships, so that every character gets a node.
    const char* const skins[] = {"anime01", "anime02", "anime03"};
    // Facing runs from 0 to 324 in steps of 36, and the teams alternate between 1 and 2.
    for (int i = 0; i < 10; ++i) {
        EntityStateText::Character hero;
        hero.position = {static_cast<float>(i) - 5.0f + shift, 0.0f, static_cast<float>(i) * 0.5f};
        hero.facing = i * 36;
        hero.velocity = {0.1f, 0.0f, 0.1f};
        hero.moving = true;
        hero.state = "r";
        hero.model = skins[i % 3];
        hero.stats = {100, 100, 100, 80, 50, 50, 50, 50};
        datagram += EntityStateText::message("hero" + std::to_string(i), 1 + i % 2, kCharacter,
                                             EntityStateText::character(hero));
    }
    for (int i = 0; i < 8; ++i) {
        datagram +=
            EntityStateText::message("tower" + std::to_string(i), 1 + i % 2, kTower,
                                     EntityStateText::tower({static_cast<float>(i) * 2.0f - 8.0f, 0.0f, 4.0f},
                                                            false, "none", 1.0f, {0, 0, 500, 400}));
    }
    // Core i names tower i as its holder, so it refers to a tower already in the datagram; its own
    // position stays zero.
    for (int i = 0; i < 4; ++i) {
        datagram += EntityStateText::message(
            "core" + std::to_string(i), 1 + i % 2, kTowerCore,
            EntityStateText::towerCore({}, "tower" + std::to_string(i), "turretRedCore", 1.0f, {1, 1}));
    }
    for (int i = 0; i < 2; ++i) {
        datagram +=
            EntityStateText::message("nexus" + std::to_string(i), 1 + i, kNexus,
                                     EntityStateText::nexus({0.0f, 0.0f, static_cast<float>(i) * 10.0f},
                                                            "none", 1.0f, {0, 0, 2000, 1500}));
    }
    // The shots share one start and differ in heading and flight time. Flight times run from 0 to
    // 199, below the default maximum of 2000.
    for (int i = 0; i < 200; ++i) {
        EntityStateText::Projectile shot;
        shot.start = {shift, 0.5f, 0.0f};
        shot.speed = 0.01f;
        shot.heading = i % 360;
        shot.flightTime = static_cast<float>(i);
        datagram += EntityStateText::message("shot" + std::to_string(i), 1 + i % 2, kProjectile,
                                             EntityStateText::projectile(shot));
    }
    return datagram;
}
