#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge.h"
#include "connection.h"
#include "entity_store.h"
#include "game_view.h"
#include "input_command.h"
#include "logger.h"
#include "main_thread_mailbox.h"
#include "messages.h"
#include "sent_pings.h"
#include "settings.h"

// The client's side of a match: it applies the server's datagrams to the
// entities, the map and the view, and writes every message the client sends.
// The receive thread only posts datagrams to the main thread's mailbox, so all
// of the game state belongs to the main thread, and so does every call here
// (the web threads hand the connection key over through the mailbox too).
class Game {
  public:
    using Clock = std::chrono::steady_clock;

    // Datagrams waiting for the main thread beyond this are dropped, so that a
    // stalled frame cannot make the queue grow without bound. Each counts its
    // payload and what its queue entry costs besides (closure, text, token).
    static constexpr std::size_t kMaxQueuedBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kQueuedEntryOverhead = 128;

    // The view, the map and the mailbox must outlive the Game.
    Game(GameView& view, bridge& map, const Settings& settings, MainThreadMailbox& mailbox);

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Sign-in and connection.
    void login(const std::string& userName, const std::string& key);
    bool isLoggedIn() const { return link.hasAuthRequest(); }
    // Datagrams of an earlier loop that are still waiting are dropped at dispatch.
    void startConnection();
    void stopConnection();
    bool isConnected() const { return link.isRunning(); }

    // Once a frame of a running match: the ping and the chat acknowledgement.
    void update(int milliseconds);

    // Client messages.
    void sendInput(const InputCommand& command);
    // The next input goes out even when it equals the last one.
    void clearLastInput() { lastInput.clear(); }
    void sendBuild(const Vec3f& worldPoint, const VoxelRecord& record, bool force);
    void clientEquipSkill(int slot, int colorIndex, int amountIndex, int rangeIndex, int typeIndex);
    void sendChat(const std::string& base64Text, bool allChat);

    int getSkillRange(int slot) { return view.getSkillRange(slot); }
    int getSkillCooldown(int index) { return view.getSkillCooldown(index); }

    // Applies one server datagram; `arrival` is when the receive thread took it.
    void serverInput(std::string_view datagram, Clock::time_point arrival = Clock::now());
    void updateOrCreateEntity(std::string_view name, int team, int kind, std::string_view state);
    void buildVoxel(std::string_view payload);
    void markEntity(std::string_view name, bool immediate);
    // Empties the cell's scene node at once and drops its markers.
    void removeMarkers(const Vec3i& cell);

    // Entities.
    EntityClient* getEntity(int index) const { return entities.getEntity(index); }
    EntityClient* findEntity(std::string_view name) const { return entities.findEntity(name); }
    EntityClient* addEntity(std::unique_ptr<EntityClient> entity) {
        return entities.addEntity(std::move(entity));
    }
    bool removeEntity(int index, EntityClient* entity, bool force) {
        return entities.removeEntity(index, entity, force);
    }
    void printEntityCounts() const { entities.printEntityCounts(); }
    int nextEffectId() { return entities.nextEffectId(); }

  private:
    // One message of a datagram, letter first.
    void handleMessage(char letter, std::string_view payload, Clock::time_point arrival);
    void handleCooldowns(std::string_view payload);
    void handleCharges(std::string_view payload);
    void handleChat(std::string_view payload);
    void handleScores(std::string_view payload);
    void handleEquip(std::string_view payload);
    void handleClock(std::string_view payload);
    void handlePingEcho(std::string_view payload, Clock::time_point arrival);
    void handleMatchEnd(std::string_view payload);
    void handleEntityState(std::string_view payload);
    void parkUnnamedEntities();
    void dropMarkersAt(const Vec3i& cell);

    // Called on the receive thread.
    void postDatagram(std::string datagram, Clock::time_point arrival);

    void sendWithKey(char letter, std::string_view payload);

    GameView& view;
    logger log;
    bridge& map;
    std::string lastInput;
    std::string connectionKey;
    std::string clockReply;
    EntityStore entities;
    Messages messages;
    SentPings sentPings;
    std::string voxelPayload;
    MainThreadMailbox& mailbox;
    std::atomic<std::size_t> queuedBytes{0};
    // Advanced whenever a receive loop is stopped; a datagram runs only in its loop's generation.
    std::atomic<std::uint64_t> loopGeneration{0};
    // Posted datagrams run only while this Game lives.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    // Last, so that it is made last and its receive thread is joined before anything else goes.
    connection link;
};
