/*
 * Applies a modifier's state text, placing it directly since it does not move between texts.
 */
#include "projectile_modifier_client.h"

#include <utility>

#include "console_output.h"

ProjectileModifierClient::ProjectileModifierClient(std::string name, int team)
    : ProjectileModifier(std::move(name), team) {}

void ProjectileModifierClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, newScale = 0, time = 0;
    int newFacing = 0;
    std::string_view newModel;
    const auto status = messages.parseFields(text, x, y, z, newFacing, newModel, newScale, time);
    // A refused text returns before any of the fields below change.
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldValue(newScale) && isTimeValue(time))) {
        return;
    }
    // Coordinates arrive in tenths.
    position = Vec3f{x, y, z} / 10.0f;
    facing = newFacing;
    model = newModel;
    scale = newScale;
    // With 3000 ms sent and a 40 ms delay, 2960 remain.
    timeLeft = time - static_cast<float>(latencyEstimate());
    renderPosition = position;
    ConsoleOutput::write("Got PROJECTILE_MODIFIER position " + position.toString() + "\n");
    setUpdated(true);
}
