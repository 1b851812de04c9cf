/*
 * Keeps the game in step with the web service from a background thread. In the lobby each step may
 * join a ready game and then polls when the countdown has run out; elsewhere the thread turns once
 * a second and polls only while connected to a game. A poll fetches the status on a second thread
 * and, before a game is ready, the periodic data on the web thread itself. Statuses go through the
 * board, which rejects stale ones by sequence number, and other results go to the sink. The main
 * thread feeds in snapshots.
 */
#include "web_communication.h"

#include "console_output.h"
#include "logger.h"
#include "web.h"
#include "web_reply.h"
#include "web_status_texts.h"

namespace {

const logger log;

using Clock = std::chrono::steady_clock;

std::int64_t microsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

}  // namespace

WebCommunication::WebCommunication(WebStatusBoard& board, WebEndpoint endpoint, Sink& sink)
    : board(board), endpoint(std::move(endpoint)), sink(sink) {}

void WebCommunication::start() {
    webThread = std::thread([this] { webCommunication(); });
}

// Must run on a thread other than the two it joins, so not from a sink callback. A second call
// finds nothing to join and does no harm, which lets the destructor call it again.
void WebCommunication::stop() {
    {
        // Setting the flag under wakeLock keeps pause from testing it, missing the notification
        // and then sleeping its full time.
        std::lock_guard<std::mutex> guard(wakeLock);
        stopWebThread = true;
    }
    // Comes before the joins, which would otherwise wait for running requests to finish or time
    // out. Since a cancellation stays raised, this endpoint's web calls fail from here on, even
    // after another start.
    endpoint.cancellation->cancel();
    wake.notify_all();
    if (webThread.joinable()) {
        webThread.join();
    }
    // Covers a status request begun by a direct call of pollWebStatus, without the web thread.
    joinStatusRequest();
}

void WebCommunication::publish(Snapshot snapshot) {
    std::lock_guard<std::mutex> guard(snapshotLock);
    published = std::move(snapshot);
}

WebCommunication::Snapshot WebCommunication::snapshot() const {
    std::lock_guard<std::mutex> guard(snapshotLock);
    return published;
}

void WebCommunication::requestImmediatePoll() {
    {
        std::lock_guard<std::mutex> guard(wakeLock);
        // Set under wakeLock, although atomic, so a pause about to begin cannot miss it. Outside
        // the lobby it does not cut the pause short but stays set until the next updateWeb.
        pollNow = true;
    }
    wake.notify_all();
}

void WebCommunication::pause(std::chrono::microseconds duration, bool wakeForPoll) {
    std::unique_lock<std::mutex> guard(wakeLock);
    wake.wait_for(guard, duration, [&] { return stopWebThread || (wakeForPoll && pollNow); });
}

void WebCommunication::webCommunication() {
    Clock::time_point lastStep = Clock::now();
    while (true) {
        {
            std::lock_guard<std::mutex> guard(wakeLock);
            if (stopWebThread) {
                break;
            }
        }
        // One copy serves the whole decision, so screen and loggedIn come from the same publish.
        const Snapshot current = snapshot();
        if (current.screen == kLobbyScreen && current.loggedIn) {
            const Clock::time_point stepStart = Clock::now();
            const std::int64_t sinceLast =
                std::chrono::duration_cast<std::chrono::microseconds>(stepStart - lastStep).count();
            // Moves only in lobby steps, so time spent elsewhere is counted into the first step
            // back in the lobby.
            lastStep = stepStart;
            updateWeb(pacer.stepMilliseconds(sinceLast));
            pause(std::chrono::microseconds(WebPacer::sleepMicros(microsSince(stepStart))), true);
        } else {
            // A stop ends this pause early, yet the rest of the turn still runs; with the
            // cancellation raised, its requests fail quickly.
            pause(std::chrono::seconds(1), false);
            ConsoleOutput::write("webCommunication, webStatus <" + WebStatusTexts::statusText(board.getWebStatus()) +
                                 "\n");
            if (board.getWebStatus() == WebStatusTexts::kConnectedGame) {
                // Passing the full interval makes a poll due on each such turn: 1000 - 1000 = 0,
                // which is below 1.
                pollWebStatus(kPollIntervalMs);
            }
        }
    }
    joinStatusRequest();
}

void WebCommunication::updateWeb(int elapsedMs) {
    // Reads and clears in one operation before any request, so a wish that arrives during this
    // step survives for the next one.
    const bool immediate = pollNow.exchange(false);
    if (board.getWebStatus() == WebStatusTexts::kInGame) {
        // Once at the first step at 6, then once per poll interval while the service stays at 6.
        joinCountdown -= elapsedMs;
        if (joinCountdown <= 0) {
            joinGame(snapshot());
            joinCountdown = kPollIntervalMs;
        }
    } else {
        // Leaves the countdown used up, so the next time a game is ready the first step joins
        // without delay.
        joinCountdown = 0;
    }
    pollWebStatus(immediate ? kImmediatePoll : elapsedMs);
}

void WebCommunication::joinGame(const Snapshot& current) {
    // Taken before the request goes out, so the number tells when the status was asked for, not
    // when the reply arrived.
    const std::uint64_t sequence = board.nextSequence();
    const std::string reply = Web(endpoint).joinGame(current.cookie, current.skinName, current.skills);
    ConsoleOutput::write("joinGame, result <" + WebReply::masked(reply) + ">\n");
    const int error = WebReply::errorDigit(reply);
    if (error != 0) {
        const std::string text = WebStatusTexts::errorText(error);
        board.setWebErrorText(text);
        ConsoleOutput::write("web_error <" + text + "> during joinGame\n");
        return;
    }
    const int status = WebReply::statusDigit(reply);
    if (status < 0) {
        return;
    }
    // Runs before the key is looked at, so a stale reply never hands over a key.
    if (board.applyCommandStatus(sequence, status) == WebStatusBoard::Outcome::stale) {
        ConsoleOutput::write("joinGame, stale reply dropped\n");
        return;
    }
    const std::string_view key = WebReply::payload(reply);
    if (status != WebStatusTexts::kConnectedGame || key.empty()) {
        return;
    }
    if (!isUsableKey(key)) {
        BW_LOG(log, "the service's connection key is not usable; nothing is handed over", logger::kWarning);
        return;
    }
    // key is only a view, so the sink gets a string of its own.
    sink.connectionKey(std::string(key));
}

// Counts down to the next poll. With steps of 33 ms, 1000 falls to 10 after 30 steps and to -23
// after the 31st, which polls; kImmediatePoll takes any countdown up to 1000 below 1 at once.
void WebCommunication::pollWebStatus(int elapsedMs) {
    pollCountdown -= elapsedMs;
    if (pollCountdown >= 1) {
        return;
    }
    const Clock::time_point start = Clock::now();
    const Snapshot current = snapshot();
    if (statusRequestRunning) {
        ConsoleOutput::write("skip status request, still running\n");
    } else {
        // The previous task has cleared its flag but its thread may still be joinable, and
        // assigning over a joinable std::thread ends the process.
        joinStatusRequest();
        // Must be set before the thread starts: a fast task could otherwise clear it first,
        // leaving it true for good and every later status request skipped.
        statusRequestRunning = true;
        const std::uint64_t sequence = board.nextSequence();
        // The cookie and sequence are captured by value because the task can outlive this call.
        statusThread = std::thread([this, cookie = current.cookie, sequence] { getStatusTask(cookie, sequence); });
    }
    if (board.getWebStatus() < WebStatusTexts::kInGame) {
        PeriodicData data;
        std::optional<std::string> cards = Web(endpoint).getDataPeriodic(
            current.cookie, data.friendList, data.friendRequests, data.partyList, data.customList, data.messages);
        // A failed poll applies nothing: an empty group map would let a party member queue alone.
        if (cards) {
            data.newCards = std::move(*cards);
            sink.periodicData(std::move(data));
        }
    }
    ConsoleOutput::write("pollWebStatus timespent <" + std::to_string(microsSince(start) / 1000) + ">\n");
    // The overshoot is dropped: -23 becomes 1000, not 977. A skipped status request also waits for
    // the next poll.
    pollCountdown = kPollIntervalMs;
}

// Runs on the status thread beside the web thread. Every branch must reach the last line, since an
// early return would leave statusRequestRunning set and block further status requests.
void WebCommunication::getStatusTask(std::string cookie, std::uint64_t sequence) {
    const std::string reply = Web(endpoint).getStatus(cookie);
    ConsoleOutput::write("getStatus, result <" + WebReply::masked(reply) + ">\n");
    const int error = WebReply::errorDigit(reply);
    if (error < 0) {
        ConsoleOutput::write("getStatus, failed\n");
    } else if (error > 0) {
        board.setWebErrorText(WebStatusTexts::errorText(error));
    } else if (const int status = WebReply::statusDigit(reply); status < 0) {
        ConsoleOutput::write("getStatus, invalid webStatus\n");
    } else {
        const WebStatusBoard::Outcome outcome = board.applyPolledStatus(sequence, status);
        switch (outcome) {
            case WebStatusBoard::Outcome::forceUnload:
                ConsoleOutput::write("getStatus, forceUnload\n");
                sink.forceUnload();
                break;
            case WebStatusBoard::Outcome::stale:
                ConsoleOutput::write("getStatus, stale reply dropped\n");
                break;
            case WebStatusBoard::Outcome::applied:
            case WebStatusBoard::Outcome::unchanged:
                break;
        }
        // When an unload is forced, the sink hears of it before it gets the status of the same
        // reply.
        if (outcome != WebStatusBoard::Outcome::stale) {
            sink.statusPolled(status);
        }
    }
    statusRequestRunning = false;
}

// Waits for the task to end and leaves the thread unjoinable, so repeated calls return at once.
void WebCommunication::joinStatusRequest() {
    if (statusThread.joinable()) {
        statusThread.join();
    }
}

// Accepts 64 characters and refuses 65. An empty key passes, so joinGame sorts that out
// beforehand.
bool WebCommunication::isUsableKey(std::string_view key) {
    if (key.size() > kMaxKeyLength) {
        return false;
    }
    for (const char byte : key) {
        // Bytes from 0x80 up fail either way: as signed char they are negative and below 0x20, as
        // unsigned they exceed 0x7e.
        if (byte < 0x20 || byte > 0x7e) {
            return false;
        }
    }
    return true;
}
