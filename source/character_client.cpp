#include "character_client.h"

#include <utility>

#include "bridge.h"

CharacterClient::CharacterClient(std::string name, int team) : Character(std::move(name), team) {
    gravityScale = 0.65f;
    wallFriction = 0.5f;
}

void CharacterClient::attachToMap(bridge& map) {
    bodyHeight = 1.3f * static_cast<float>(map.getCellSize());
    probes.push_back(Vec3f{0.0f, bodyHeight, 0.0f});
}

void CharacterClient::setData(std::string_view text) {
    float x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0, newScale = 0;
    int newFacing = 0, newAim = 0;
    bool moving = false;
    std::string_view letter, action, newModel, statsText;
    const auto status = messages.parseFields(text, x, y, z, newFacing, newAim, vx, vy, vz, moving, letter,
                                             action, newModel, newScale, statsText);
    if (!acceptState(status, isWorldPoint(x, y, z) && isWorldPoint(vx, vy, vz) && isWorldValue(newScale) &&
                                 isStatsText(statsText))) {
        return;
    }
    const Vec3f previous = position;
    position = Vec3f{x, y, z} / 10.0f;
    // A dead character keeps the pose it fell in.
    if (state != "d") {
        facing = newFacing;
        aimAngle = newAim;
    }
    applyVelocity(vx, vy, vz);
    stateFlag = moving;
    // "y" revives the dead; for the living the landing is the client's own.
    if (letter != "y" || dead) {
        state = letter;
        setAnimationState(letter);
    }
    text2 = action;
    if (isText2Changed()) {
        text2Copy = action;
    }
    model = newModel;
    scale = newScale;
    parseStats(statsText);
    // Coming back from the parking point: shown at once where the server puts it.
    if (isParked(previous)) {
        momentum = velocity;
        airTime = 0.0f;
        renderPosition = position;
    }
    setUpdated(true);
}

void CharacterClient::setFacingFromText(std::string_view text) {
    facing = 0;
    DecimalText::readInt(text.substr(0, 3), facing);
}
