/*
 * Applies the server's nexus state: setData() parses into locals and returns before touching
 * position or appearance when the state is refused.
 */
#include "nexus_client.h"

#include <utility>

NexusClient::NexusClient(std::string name, int team) : Nexus(std::move(name), team) {}

void NexusClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, newScale = 0;
    std::string_view newModel, statsText;
    const auto status = messages.parseFields(text, x, y, z, newModel, newScale, statsText);
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldValue(newScale) && isStatsText(statsText))) {
        return;
    }
    // Coordinates arrive in tenths: 125 becomes 12.5.
    position = Vec3f{x, y, z} / 10.0f;
    applyAppearance(newModel, newScale, statsText);
}
