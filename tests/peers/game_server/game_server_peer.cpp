/*
 * Plays a scripted game server over two neighbouring UDP ports on loopback. One thread per port
 * records what arrives, and a third sends the scenario's steps, timed from the first valid key on
 * the key port. That key also supplies the address to which steps and answers go, so nothing can
 * be sent before it. Messages carrying the key may be answered at once, with the latest character
 * states appended. One mutex guards the record, the client address and the clock, and one
 * condition variable wakes both the timeline and waiting tests.
 */
#include "game_server_peer.h"

#include <algorithm>
#include <random>
#include <utility>

#include "entity_type.h"
#include "messages.h"

namespace {

constexpr std::uint32_t kLoopback = 0x0100007f;  // 127.0.0.1 in network byte order
constexpr int kPortAttempts = 200;
constexpr std::uint16_t kLowestPort = 20000;
constexpr std::uint16_t kHighestPort = 60000;

// The entity messages of `datagram` that describe characters ("x" name_team_kind_.state), each with
// its "*".
std::string characterMessages(std::string_view datagram) {
    const std::string kind = "_" + std::to_string(kCharacter) + "_.";
    std::string found;
    while (!datagram.empty()) {
        const std::size_t end = datagram.find('*');
        const std::string_view message = datagram.substr(0, end);
        datagram = end == std::string_view::npos ? std::string_view() : datagram.substr(end + 1);
        const std::size_t dot = message.find('.');
        if (message.starts_with('x') && dot != std::string_view::npos &&
            message.substr(0, dot + 1).ends_with(kind) && end != std::string_view::npos) {
            found.append(message).append("*");
        }
    }
    return found;
}

}  // namespace

GameServerPeer::GameServerPeer(GameServerScenario scenario) : scenario(std::move(scenario)) {}

GameServerPeer::~GameServerPeer() {
    shutDown();
}

// A messagePort of 0 draws random ports until a pair is free, at most kPortAttempts times, while a
// given port gets one attempt. `error` can still hold an earlier attempt's failure when this
// returns true, so only the return value tells the outcome.
bool GameServerPeer::start(std::string& error, std::uint16_t messagePort) {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> anyPort(kLowestPort, kHighestPort);
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        const auto port = static_cast<std::uint16_t>(messagePort != 0 ? messagePort : anyPort(random));
        UdpSocket::Error failure = messageSocket.open();
        if (!failure.failed()) {
            failure = messageSocket.bind({kLoopback, port});
        }
        if (!failure.failed()) {
            failure = keySocket.open();
        }
        if (!failure.failed()) {
            failure = keySocket.bind({kLoopback, static_cast<std::uint16_t>(port + 1)});
        }
        if (!failure.failed()) {
            boundMessagePort = port;
            break;
        }
        // A free message port with a taken neighbour is no use, so both are given up and the next
        // attempt opens a new pair.
        messageSocket.close();
        keySocket.close();
        error = "cannot bind 127.0.0.1:" + std::to_string(port) + " and the port above: " + failure.text;
        if (messagePort != 0) {
            return false;
        }
    }
    if (boundMessagePort == 0) {
        return false;
    }
    messageReceiver =
        std::thread(&GameServerPeer::receiveOn, this, std::ref(messageSocket), Recorded::Port::message);
    keyReceiver = std::thread(&GameServerPeer::receiveOn, this, std::ref(keySocket), Recorded::Port::key);
    timeline = std::thread(&GameServerPeer::playTimeline, this);
    return true;
}

// The timeline is joined first because a close step runs closePorts on that thread, and two
// threads must not join the same receivers. The flag is set under the lock so that a thread about
// to wait cannot miss it.
void GameServerPeer::shutDown() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    if (timeline.joinable()) {
        timeline.join();
    }
    closePorts();
}

void GameServerPeer::closePorts() {
    messageSocket.interrupt();
    keySocket.interrupt();
    for (std::thread* receiver : {&messageReceiver, &keyReceiver}) {
        if (receiver->joinable()) {
            receiver->join();
        }
    }
    // Taken only after the joins: a receiver in the middle of a datagram needs this lock to
    // finish, and holding it earlier would deadlock.
    std::lock_guard<std::mutex> guard(lock);
    messageSocket.close();
    keySocket.close();
    portsClosed = true;
}

std::optional<UdpSocket::Endpoint> GameServerPeer::downlink() const {
    std::lock_guard<std::mutex> guard(lock);
    return client;
}

// Datagrams leave from the key socket, including answers to the message port. Sending under the
// lock keeps closePorts from closing the socket midway, and means that a caller must not hold the
// lock itself.
bool GameServerPeer::send(std::string_view datagram) {
    std::lock_guard<std::mutex> guard(lock);
    if (!client || portsClosed) {
        return false;
    }
    return !keySocket.sendTo(datagram, *client).failed();
}

GameServerPeer::Records GameServerPeer::records() const {
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

// Returns what follows letter and key, in order of arrival: with the key "abcd", "fabcd12*" yields
// "12*" for 'f'. Messages with a wrong or cut-off key are left out.
std::vector<std::string> GameServerPeer::payloads(char letter) const {
    std::vector<std::string> found;
    for (const Recorded& record : records()) {
        if (record.port == Recorded::Port::message && !record.bytes.empty() &&
            record.bytes.front() == letter &&
            isKey(std::string_view(record.bytes).substr(1, scenario.key.size()))) {
            found.push_back(record.bytes.substr(1 + scenario.key.size()));
        }
    }
    return found;
}

bool GameServerPeer::waitFor(const std::function<bool(const Records&)>& condition,
                             std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> guard(lock);
    // The condition runs with the lock held, so it must look only at the list it is given; calling
    // records() or send() from it would deadlock.
    return changed.wait_for(guard, timeout, [&] { return condition(recorded); });
}

bool GameServerPeer::waitForKeys(std::size_t count, std::chrono::milliseconds timeout) const {
    return waitFor(
        [this, count](const Records& records) {
            // Repeated keys count each time, keep-alives do not.
            return static_cast<std::size_t>(
                       std::count_if(records.begin(), records.end(), [this](const Recorded& r) {
                           return r.port == Recorded::Port::key && isKey(r.bytes);
                       })) >= count;
        },
        timeout);
}

bool GameServerPeer::isKey(std::string_view bytes) const {
    return bytes == scenario.key;
}

void GameServerPeer::receiveOn(UdpSocket& socket, Recorded::Port port) {
    // Larger than the biggest UDP payload over IPv4, so no datagram is cut.
    std::vector<char> buffer(65536);
    while (true) {
        const UdpSocket::Received received = socket.receiveFrom(buffer);
        if (received.status != UdpSocket::Received::Status::Datagram) {
            return;
        }
        std::string bytes(buffer.data(), received.size);
        {
            // A test that sees the key recorded may send at once, so the client's
            // address is known from the same moment.
            std::lock_guard<std::mutex> guard(lock);
            recorded.push_back({port, bytes, Clock::now()});
            if (port == Recorded::Port::key) {
                noteKey(bytes, received.from);
            }
        }
        if (port == Recorded::Port::message) {
            handleMessage(bytes);
        }
        // Wakes the timeline as well, which sleeps until the first key.
        changed.notify_all();
    }
}

void GameServerPeer::noteKey(const std::string& bytes, const UdpSocket::Endpoint& from) {
    // Keep-alives and anything but the key are only recorded.
    if (!isKey(bytes)) {
        return;
    }
    // Called with the lock held. Each valid key redirects sending to its sender, but only the
    // first starts the clock: after keys at 0 s and 40 s, a step due at 45 s goes to the second
    // sender 5 s after its key.
    client = from;
    if (!firstKeyAt) {
        firstKeyAt = Clock::now();
    }
}

void GameServerPeer::handleMessage(const std::string& bytes) {
    // A datagram too short for the key fails the comparison, which keeps the substr below within
    // range.
    if (bytes.empty() || !isKey(std::string_view(bytes).substr(1, scenario.key.size()))) {
        return;
    }
    const std::string_view payload = std::string_view(bytes).substr(1 + scenario.key.size());
    const char letter = bytes.front();
    if (letter == 'f' && scenario.echoPings) {
        answer("f" + std::string(payload) + "*");
    } else if (letter == 'y' && payload == scenario.clockReply + "*" && scenario.onClockReply) {
        answer(*scenario.onClockReply);
    } else if ((letter == 'j' || letter == 'g') && scenario.echoChat) {
        answer(chatEcho(letter, payload));
    }
}

std::string GameServerPeer::chatEcho(char letter, std::string_view base64Text) {
    // "j" is all chat (channel 0), "g" the team's channel.
    const int channel = letter == 'j' ? 0 : scenario.team;
    // The two counters need no lock, since only the message receiver's thread gets here.
    return "g" +
           Messages().build(nextChatId++, scenario.team, scenario.player, std::string(base64Text), channel,
                            nextChatKey++) +
           ".*";
}

void GameServerPeer::answer(const std::string& datagram) {
    std::string states;
    {
        // Copied in a scope of its own because send() takes the same lock.
        std::lock_guard<std::mutex> guard(lock);
        states = characterStates;
    }
    send(datagram + states);
}

// Belongs before the first key: a timeline already waiting on the wall clock does not notice the
// switch.
void GameServerPeer::paceByTest() {
    std::lock_guard<std::mutex> guard(lock);
    pacedTime = std::chrono::milliseconds(0);
}

void GameServerPeer::advance(std::chrono::milliseconds elapsed) {
    {
        std::lock_guard<std::mutex> guard(lock);
        // Time passed before the first key is not counted, so the moments of the steps mean the
        // same as on the wall clock.
        if (!pacedTime || !firstKeyAt) {
            return;
        }
        *pacedTime += elapsed;
    }
    changed.notify_all();
}

// Needs the lock held and the first key seen. Returns false only when stopping; a moment already
// past returns at once, so late steps are caught up, not skipped.
bool GameServerPeer::waitForMoment(std::unique_lock<std::mutex>& guard, std::chrono::milliseconds at) {
    if (pacedTime) {
        changed.wait(guard, [&] { return stopping || *pacedTime >= at; });
        return !stopping;
    }
    return !changed.wait_until(guard, *firstKeyAt + at, [this] { return stopping; });
}

void GameServerPeer::playTimeline() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return stopping || firstKeyAt.has_value(); });
    // Each step's next moment after the first key, with the step it belongs to.
    std::vector<std::pair<std::chrono::milliseconds, std::size_t>> due;
    for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
        due.emplace_back(scenario.steps[index].at, index);
    }
    while (!stopping && !due.empty()) {
        // Equal moments go to the earlier entry, which keeps the scenario's order. A step at 0 ms
        // repeating every 100 ms and a single one at 250 ms play at 0, 100, 200, 250 and 300.
        const auto next = std::min_element(due.begin(), due.end());
        if (!waitForMoment(guard, next->first)) {
            return;
        }
        const GameServerScenario::Step& step = scenario.steps[next->second];
        if (step.every.count() > 0) {
            // Counted from the due moment, not from now, so delays do not add up.
            next->first += step.every;
        } else {
            due.erase(next);
        }
        // Both send() and closePorts() take the lock. A close step also ends the timeline,
        // dropping whatever was still due.
        guard.unlock();
        if (step.action == GameServerScenario::Step::Action::close) {
            closePorts();
            return;
        }
        send(step.datagram);
        guard.lock();
        // Replaces the earlier states whole: a step without character messages leaves nothing to
        // append to answers.
        characterStates = characterMessages(step.datagram);
    }
}
