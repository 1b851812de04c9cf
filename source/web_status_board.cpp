/*
 * Keeps the status and error text behind one mutex and decides which replies may change them. A
 * request takes its number from nextSequence and brings it back with the reply; storing a reply
 * records that number, which makes lower ones stale.
 */
#include "web_status_board.h"

#include "web_status_texts.h"

int WebStatusBoard::getWebStatus() const {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    return webStatus;
}

std::string WebStatusBoard::getWebErrorText() const {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    return webErrorText;
}

void WebStatusBoard::setWebStatus(int status) {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    webStatus = status;
    webErrorText.clear();
}

void WebStatusBoard::setWebErrorText(std::string text) {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    webErrorText = std::move(text);
}

std::uint64_t WebStatusBoard::nextSequence() {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    return ++sequences;
}

WebStatusBoard::Outcome WebStatusBoard::applyCommandStatus(std::uint64_t sequence, int status) {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    // With 5 applied, a late reply numbered 4 is dropped, while 5 itself would pass.
    if (isStale(sequence)) {
        return Outcome::stale;
    }
    store(sequence, status);
    return Outcome::applied;
}

WebStatusBoard::Outcome WebStatusBoard::applyPolledStatus(std::uint64_t sequence, int status) {
    std::lock_guard<std::mutex> guard(webStatusMutex);
    if (isStale(sequence)) {
        return Outcome::stale;
    }
    if (webStatus != WebStatusTexts::kConnectedGame) {
        store(sequence, status);
        return Outcome::applied;
    }
    // In status 7, a polled 6, 7 or 8 changes nothing, not even lastApplied; a polled 1 is stored
    // and returns forceUnload.
    if (status >= WebStatusTexts::kInGame) {
        return Outcome::unchanged;
    }
    store(sequence, status);
    return Outcome::forceUnload;
}

// The caller must hold webStatusMutex, which cannot be locked twice.
void WebStatusBoard::store(std::uint64_t sequence, int status) {
    lastApplied = sequence;
    webStatus = status;
    webErrorText.clear();
}
