/*
 * Turns datagrams into changes of entities, map and view, and builds the outgoing ones. An
 * incoming datagram passes from postDatagram on the receive thread through the mailbox to
 * serverInput, which splits it at "*" and lets handleMessage choose a handler by the first letter.
 * Handlers either skip what they cannot read or throw, which drops the rest of that datagram.
 * Outgoing messages go through sendWithKey, which needs the key that login stores. The byte
 * counter and the loop generation are the state both threads touch.
 */
#include "game.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "decimal_text.h"
#include "entity_factory.h"
#include "separated_list.h"

namespace {

// A datagram that cannot be read on: the rest of it is dropped.
class MalformedDatagram : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// For fields without which the message makes no sense: the throw ends the whole datagram in
// serverInput, not just this message.
int readStrictInt(std::string_view text) {
    int value = 0;
    if (!DecimalText::readStrictInt(text, value)) {
        throw MalformedDatagram("not an integer: " + std::string(text));
    }
    return value;
}

// Called after a list has been read to its end, so the elements before a cut-off tail have already
// been seen by the caller.
void requireWellFormed(const SeparatedList& list, std::string_view what) {
    if (list.isMalformed()) {
        throw MalformedDatagram(std::string(what) + " without its separator");
    }
}

// The strict integers of a list in which each is followed by "_".
std::vector<int> readIntList(std::string_view payload) {
    std::vector<int> values;
    SeparatedList list(payload, '_');
    std::string_view element;
    while (list.next(element)) {
        values.push_back(readStrictInt(element));
    }
    requireWellFormed(list, "number");
    return values;
}

// Exclusive upper bounds for the fields of an equip line; a slot, for example, may be 0, 1 or 2.
constexpr int kSlotCount = 3;
constexpr int kColorCount = 6;
constexpr int kAmountCount = 16;
constexpr int kRangeCount = 3;
constexpr int kTypeCount = 5;

bool isBelow(int value, int count) {
    return value >= 0 && value < count;
}

}  // namespace

Game::Game(GameView& view, bridge& map, const Settings& settings, MainThreadMailbox& mailbox)
    : view(view),
      map(map),
      clockReply(settings.clockReply),
      entities(map),
      mailbox(mailbox),
      link([this](std::string datagram,
                  Clock::time_point arrival) { postDatagram(std::move(datagram), arrival); },
           settings) {}

void Game::login(const std::string& userName, const std::string& key) {
    connectionKey = key;
    link.setAuthRequest(key);
    BW_LOG(log, "Login successful, userName: " + userName + ", connectionKey: ************", logger::kDebug);
}

// Sends nothing before login. While the ping timer is above zero a frame only counts it down, so
// the ping leaves on the first frame that finds it used up, and the chat acknowledgement shares
// that rhythm.
void Game::update(int milliseconds) {
    if (connectionKey.empty()) {
        return;
    }
    if (link.getPingTimer() > 0.0f) {
        link.decreasePingTimer(static_cast<float>(milliseconds));
        return;
    }
    const Clock::time_point now = Clock::now();
    // The same time is remembered and sent, because handlePingEcho looks up the echoed time among
    // the remembered ones.
    sentPings.remember(now);
    sendWithKey('f', messages.timeToString(now));
    link.resetPingTimer();
    const std::string acknowledgement = view.getChatAcknowledgement();
    if (!acknowledgement.empty()) {
        sendWithKey('k', acknowledgement);
    }
}

void Game::sendInput(const InputCommand& command) {
    if (connectionKey.empty()) {
        return;
    }
    std::string text = command.toText();
    // An unchanged input is not sent again; clearLastInput lifts this for the next one.
    if (text == lastInput) {
        return;
    }
    lastInput = std::move(text);
    sendWithKey('i', lastInput);
}

void Game::sendBuild(const Vec3f& worldPoint, const VoxelRecord& record, bool force) {
    // A forced build at cell (3, 0, 7) sends "3_0_7_", the encoded voxel and "_1", the same field
    // order that buildVoxel reads.
    const Vec3i cell = map.worldToGrid(worldPoint);
    sendWithKey('b', std::to_string(cell.x) + "_" + std::to_string(cell.y) + "_" + std::to_string(cell.z) +
                         "_" + bridge::encodeVoxel(record) + "_" + (force ? "1" : "0"));
}

void Game::clientEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex) {
    // The slot stands directly before the built text with no separator, which is why handleEquip
    // takes exactly one character for it.
    const std::string payload =
        std::to_string(slot) + messages.build(colorIndex, amountIndex, rangeIndex, typeIndex);
    BW_LOG(log, "send o" + payload, logger::kDebug);
    sendWithKey('o', payload);
}

void Game::sendChat(const std::string& base64Text, bool allChat) {
    sendWithKey(allChat ? 'j' : 'g', base64Text);
}

// Letter, key and payload follow each other without separators, so the key's end is not marked in
// the text.
void Game::sendWithKey(char letter, std::string_view payload) {
    std::string datagram;
    datagram.reserve(1 + connectionKey.size() + payload.size());
    datagram += letter;
    datagram += connectionKey;
    datagram += payload;
    link.send(datagram);
}

void Game::startConnection() {
    // Stopping first advances the generation, so datagrams still queued from the previous loop no
    // longer match once the new loop runs.
    stopConnection();
    link.startReceiveThread();
}

void Game::stopConnection() {
    link.stop();
    ++loopGeneration;
}

void Game::postDatagram(std::string datagram, Clock::time_point arrival) {
    // The generation is read before the running flag: a loop stopped in between is caught by
    // one check or the other.
    const std::uint64_t generation = loopGeneration.load();
    if (!link.isRunning()) {
        return;
    }
    const std::size_t cost = datagram.size() + kQueuedEntryOverhead;
    // fetch_add returns the old total, so adding the cost again gives the total including this
    // datagram. The bytes are reserved before the check and given back on refusal; a datagram of
    // 100 bytes reserves 228.
    if (queuedBytes.fetch_add(cost) + cost > kMaxQueuedBytes) {
        queuedBytes.fetch_sub(cost);
        BW_LOG(log, "datagram dropped: the main thread is behind", logger::kWarning);
        return;
    }
    // The closure owns its copy of the text, since it runs later on the main thread. The weak
    // token lets it notice that the Game is gone while the mailbox still holds it.
    mailbox.post([this, token = std::weak_ptr<const bool>(alive), datagram = std::move(datagram), arrival, cost,
                  generation] {
        // This must come before any use of a member, because `this` dangles once the token has
        // expired.
        if (token.expired()) {
            return;
        }
        // The reservation is returned even for a datagram of an old generation; otherwise each
        // restart would shrink the queue's budget for good.
        queuedBytes.fetch_sub(cost);
        if (generation == loopGeneration.load()) {
            serverInput(datagram, arrival);
        }
    });
}

// Clears the updated flag of the main entities, applies the messages in order, then parks the
// entities whose flag is still clear. Messages applied before a failure stay applied. No exception
// leaves this method, so one bad datagram cannot stop the main thread.
void Game::serverInput(std::string_view datagram, Clock::time_point arrival) {
    for (int index = 0; index < entities.getMainCount(); ++index) {
        entities.getEntity(index)->setUpdated(false);
    }
    std::string_view lastMessage;
    try {
        SeparatedList list(datagram, '*');
        std::string_view message;
        while (list.next(message)) {
            lastMessage = message;
            handleMessage(message.front(), message.substr(1), arrival);
        }
        // A cut-off datagram throws here, before parking, so entities named only in the lost tail
        // are not moved away.
        requireWellFormed(list, "message");
        parkUnnamedEntities();
    } catch (const std::exception& failure) {
        BW_LOG(log, "EXCEPTION: " + std::string(failure.what()) + " <" + std::string(lastMessage) + ">",
               logger::kDebug);
    } catch (...) {
        BW_LOG(log, "EXCEPTION: unknown failure <" + std::string(lastMessage) + ">", logger::kDebug);
    }
}

void Game::handleMessage(char letter, std::string_view payload, Clock::time_point arrival) {
    switch (letter) {
        case 'x':
            handleEntityState(payload);
            break;
        case 'b':
            buildVoxel(payload);
            break;
        case 'c':
            handleCooldowns(payload);
            break;
        case 'h':
            handleCharges(payload);
            break;
        case 'g':
            handleChat(payload);
            break;
        case 'l':
            view.setLoadingDone();
            break;
        case 's':
            handleScores(payload);
            break;
        case 'e':
            view.setOwnTeamTargets(payload == "1");
            break;
        case 'o':
            handleEquip(payload);
            break;
        case 'y':
            handleClock(payload);
            break;
        case 'f':
            handlePingEcho(payload, arrival);
            break;
        case 'm':
            handleMatchEnd(payload);
            break;
        case 'a':
        case 'd':
            markEntity(payload, letter == 'd');
            break;
        // Unknown letters are ignored and the datagram reads on.
        default:
            break;
    }
}

void Game::handleEntityState(std::string_view payload) {
    // The first "." separates the header with name, team and kind from the state text; the state
    // may contain further dots.
    const std::size_t dot = payload.find('.');
    if (dot == std::string_view::npos) {
        return;
    }
    std::string_view name;
    int team = 0;
    int kind = 0;
    if (!messages.parse(payload.substr(0, dot), name, team, kind)) {
        return;
    }
    updateOrCreateEntity(name, team, kind, payload.substr(dot + 1));
}

// Looks among the main entities first, then in the pool. A live match just takes the new state. A
// finished pooled one is replaced by a new entity marked as respawned, and an unknown name is
// appended.
void Game::updateOrCreateEntity(std::string_view name, int team, int kind, std::string_view state) {
    EntityClient* entity = entities.findEntity(name);
    bool replacesFinished = false;
    if (entity == nullptr) {
        entity = entities.findPooled(name);
        if (entity != nullptr && entity->isFinished()) {
            entity = nullptr;
            replacesFinished = true;
        }
    }
    if (entity != nullptr) {
        entity->setData(state);
        return;
    }
    std::unique_ptr<EntityClient> created = EntityFactory::create(kind, std::string(name), team, entities);
    entities.attach(*created);
    created->setData(state);
    // The drawn position starts at the entity's own position, so a new entity does not first show
    // up elsewhere.
    created->setRenderPosition(created->getPosition());
    if (replacesFinished) {
        created->setRespawned(true);
        entities.replacePooled(std::move(created));
    } else {
        entities.append(std::move(created));
    }
}

void Game::buildVoxel(std::string_view payload) {
    // The force flag ends the payload without its "_"; the scratch text keeps map loads free of allocations.
    voxelPayload.assign(payload);
    // With the added "_", "3_0_7_V_1" reads as five terminated fields. The fields are views into
    // voxelPayload, which must not change until they have been used.
    voxelPayload += '_';
    SeparatedList list(voxelPayload, '_');
    std::string_view fields[5];
    for (std::string_view& field : fields) {
        if (!list.next(field)) {
            return;
        }
    }
    Vec3i cell;
    int force = 0;
    const bool numbersRead =
        DecimalText::readStrictInt(fields[0], cell.x) && DecimalText::readStrictInt(fields[1], cell.y) &&
        DecimalText::readStrictInt(fields[2], cell.z) && DecimalText::readStrictInt(fields[4], force);
    const std::optional<VoxelRecord> record = bridge::decodeVoxel(fields[3]);
    // Unlike readStrictInt, a bad number here drops this message alone, so the other voxels of the
    // datagram still arrive.
    if (!numbersRead || !record) {
        BW_LOG(log, "voxel message dropped, it does not read: " + std::string(payload), logger::kWarning);
        return;
    }
    // When the map refuses the change, the scene and the markers stay as they are too.
    if (!map.createVoxel(cell, *record, force > 0)) {
        return;
    }
    // Removals take the queue too, so that they stay in order with the changes of the same cell.
    view.queueVoxel(*record, cell);
    // A resent or overwritten cell must not keep the markers of what it held before.
    dropMarkersAt(cell);
    if (bridge::isVoxelEmpty(*record)) {
        return;
    }
    // Even rotations give 2 and odd ones 1, so rotations 0 and 2 make equal markers.
    const BuildMarker marker{cell, record->rotation % 2 == 0 ? 2 : 1};
    if (record->material == VoxelRecord::kTurretMarker) {
        view.getTowerMarkers().push_back(marker);
    } else if (record->material == VoxelRecord::kNexusMarker) {
        view.getCoreMarkers().push_back(marker);
    }
}

void Game::removeMarkers(const Vec3i& cell) {
    // Goes straight to the scene, whereas removals arriving through buildVoxel wait in the view's
    // queue.
    view.removeVoxel(cell);
    dropMarkersAt(cell);
}

void Game::dropMarkersAt(const Vec3i& cell) {
    // Both lists are searched because the cell alone does not tell which kind of marker it held.
    for (std::vector<BuildMarker>* markers : {&view.getTowerMarkers(), &view.getCoreMarkers()}) {
        std::erase_if(*markers, [&cell](const BuildMarker& marker) { return marker.cell == cell; });
    }
}

void Game::handleCooldowns(std::string_view payload) {
    view.setSkillCooldowns(readIntList(payload));
}

void Game::handleCharges(std::string_view payload) {
    const std::vector<int> values = readIntList(payload);
    std::map<int, int> charges;
    // Values come in key and value pairs: "0_2_1_5_" gives 0 -> 2 and 1 -> 5. A last value without
    // a partner is ignored, and a repeated key keeps its later value.
    for (std::size_t index = 0; index + 1 < values.size(); index += 2) {
        charges[values[index]] = values[index + 1];
    }
    view.setSkillCharges(std::move(charges));
}

void Game::handleChat(std::string_view payload) {
    SeparatedList entries(payload, '.');
    std::string_view entry;
    while (entries.next(entry)) {
        int id = 0;
        int team = 0;
        std::string sender;
        std::string text;
        int channel = 0;
        int key = 0;
        // An entry that does not parse is skipped alone. Each good one is delivered at once, so a
        // missing final "." throws only after the earlier entries have been shown.
        if (messages.parse(entry, id, team, sender, text, channel, key)) {
            view.receiveChatMessage(id, team, std::move(sender), std::move(text), channel, key);
        }
    }
    requireWellFormed(entries, "chat entry");
}

void Game::handleScores(std::string_view payload) {
    SeparatedList entries(payload, '/');
    std::string_view entry;
    // The first entry holds the two team scores and the others are player rows. Unreadable team
    // scores are shown as empty texts instead of keeping the old ones.
    if (entries.next(entry)) {
        std::string first;
        std::string second;
        if (!messages.parse(entry, first, second)) {
            first.clear();
            second.clear();
        }
        view.setTeamScores(std::move(first), std::move(second));
    }
    std::vector<ScoreboardRow> rows;
    while (entries.next(entry)) {
        ScoreboardRow row;
        if (messages.parse(entry, row.name, row.team, row.kills, row.deaths, row.score)) {
            rows.push_back(std::move(row));
        }
    }
    // The check precedes setScoreboard, so a cut-off list leaves the previous scoreboard in place,
    // although the team scores are already set.
    requireWellFormed(entries, "scoreboard entry");
    view.setScoreboard(std::move(rows));
}

void Game::handleEquip(std::string_view payload) {
    SeparatedList lines(payload, '\n');
    std::string_view line;
    while (lines.next(line)) {
        const int slot = readStrictInt(line.substr(0, 1));
        // isBelow refuses -1, so an index that parsing leaves unset keeps the line from being
        // equipped.
        int colorIndex = -1;
        int amountIndex = -1;
        int rangeIndex = -1;
        int typeIndex = -1;
        messages.parse(line.substr(1), colorIndex, amountIndex, rangeIndex, typeIndex);
        if (isBelow(slot, kSlotCount) && isBelow(colorIndex, kColorCount) &&
            isBelow(amountIndex, kAmountCount) && isBelow(rangeIndex, kRangeCount) &&
            isBelow(typeIndex, kTypeCount)) {
            view.serverEquipSkill(slot, colorIndex, amountIndex, rangeIndex, typeIndex);
        }
    }
    requireWellFormed(lines, "equip line");
}

void Game::handleClock(std::string_view payload) {
    if (!isLoggedIn()) {
        return;
    }
    // A payload that is no integer throws here, before any reply is sent.
    view.setGameTime(readStrictInt(payload));
    // The only client message with a terminator.
    sendWithKey('y', clockReply + "*");
    // The reply restarts the ping timer just as a ping does, which puts off the next ping.
    link.resetPingTimer();
}

void Game::handlePingEcho(std::string_view payload, Clock::time_point arrival) {
    if (payload.empty()) {
        return;
    }
    // Measuring to the arrival time keeps the wait in the mailbox out of the latency. An echo that
    // yields no round trip adds no sample.
    const std::optional<int> roundTrip = sentPings.roundTrip(messages.parseTime(payload), arrival);
    if (roundTrip) {
        map.latency().addRoundTrip(*roundTrip);
    }
}

void Game::handleMatchEnd(std::string_view payload) {
    // One character holds the winner, and the remainder goes to the view as text.
    const int winner = readStrictInt(payload.substr(0, 1));
    view.endMatch(winner, std::string(payload.substr(1)));
}

void Game::markEntity(std::string_view name, bool immediate) {
    // The pool is searched before the main entities, the reverse of updateOrCreateEntity, so a
    // name present in both marks the pooled one.
    EntityClient* entity = entities.findPooled(name);
    if (entity == nullptr) {
        entity = entities.findEntity(name);
    }
    if (entity == nullptr) {
        return;
    }
    if (immediate) {
        entity->setLifetime(0);
    }
    // Setting the updated flag also keeps parkUnnamedEntities from moving this entity at the end
    // of the same datagram.
    entity->setUpdated(true);
    entity->setFinished(true);
}

void Game::parkUnnamedEntities() {
    const Vec3f& parkingPoint = map.getParkingPoint();
    for (int index = 0; index < entities.getMainCount(); ++index) {
        EntityClient* entity = entities.getEntity(index);
        const int kind = entity->getType();
        // Only these two kinds are parked; others stay where they are when a datagram leaves them
        // out. Both positions are set, so the drawn one does not lag behind at the old place.
        if (!entity->isUpdated() && (kind == kPlainEntity || kind == kCharacter)) {
            entity->setPosition(parkingPoint);
            entity->setRenderPosition(parkingPoint);
        }
    }
}
