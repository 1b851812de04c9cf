/*
 * Parses the tower's state text into locals and copies them to the tower once the checks accept
 * them, so a refused text leaves position and flag as they were.
 */
#include "tower_client.h"

#include <utility>

TowerClient::TowerClient(std::string name, int team) : Tower(std::move(name), team) {}

void TowerClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, newScale = 0;
    bool flag = false;
    std::string_view newModel, statsText;
    const auto status = messages.parseFields(text, x, y, z, flag, newModel, newScale, statsText);
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldValue(newScale) && isStatsText(statsText))) {
        return;
    }
    // Positions arrive in tenths: 125 becomes 12.5.
    position = Vec3f{x, y, z} / 10.0f;
    towerFlag = flag;
    applyAppearance(newModel, newScale, statsText);
}
