/*
 * Carries text to and from the game server over two UDP sockets. The constructor resolves the host
 * and prepares the send socket; startReceiveThread then runs receiveLoop, which waits for the key,
 * opens its own socket and stays in receiveDatagrams until a stop or an error. The threads meet in
 * stopFlag, which is atomic, and in the key and the receive socket pointer, which loopLock guards.
 * A stop sets the flag first and then wakes whichever wait the loop is in.
 */
#include "connection.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "console_output.h"
#include "control_characters.h"

namespace {

std::string errorNumber(const UdpSocket::Error& error) {
    return std::to_string(error.code);
}

}  // namespace

connection::connection(DatagramSink sink, const Settings& settings) : sink(std::move(sink)) {
    // The key port directly follows the message port: a game port of 7000 gives 7001. The host
    // must be resolved before the send socket is set up, which reads serverAddress.
    keyPort = settings.gamePort + 1;
    resolveHost(settings.gameHost);
    initSendSocket(settings.gamePort);
}

// Destroying a thread object that is still joinable would terminate the program, and without the
// stop the join could wait forever.
connection::~connection() {
    stop();
    if (receiveThread.joinable()) {
        receiveThread.join();
    }
}

void connection::resolveHost(const std::string& host) {
    UdpSocket::Error error;
    const std::optional<std::uint32_t> address = UdpSocket::resolveHost(host, error);
    if (!address) {
        // Nothing may go to a guessed address, so the connection stays unusable.
        ConsoleOutput::write("Error: could not resolve game server host <" + host + ">: " + error.text +
                             "\n");
        stopFlag = true;
        return;
    }
    // Kept in the addressText form, because receiveDatagrams compares it with the same form of
    // each sender.
    serverAddress = UdpSocket::Endpoint{*address, 0}.addressText();
    ConsoleOutput::write("Got IP <" + serverAddress + "> for host <" + host + ">\n");
}

void connection::initSendSocket(int port) {
    const UdpSocket::Error opened = sendSocket.open();
    if (opened.failed()) {
        ConsoleOutput::write("Error: socket creation failed with code " + errorNumber(opened) + "\n");
        return;
    }
    const std::optional<std::uint32_t> address = UdpSocket::parseAddress(serverAddress);
    if (!address) {
        ConsoleOutput::write("Error: Invalid IP address: " + serverAddress + "\n");
        sendSocket.close();
        return;
    }
    // Without it an unconnected socket never learns that the server has gone.
    sendSocket.reportPeerErrors();
    sendDestination = {*address, static_cast<std::uint16_t>(port)};
    sendReady = true;
    ConsoleOutput::write("Send socket initialized. Sending to " + serverAddress + ":" + std::to_string(port) +
                         "\n");
}

void connection::send(std::string_view text) {
    // The flag is set only at the end of initSendSocket, so after a failed set-up every send ends
    // here without touching the socket.
    if (!sendReady) {
        ConsoleOutput::write("Error: sendto failed with error code " + std::to_string(ENOTCONN) + "\n");
        return;
    }
    const UdpSocket::Error error = sendSocket.sendTo(text, sendDestination);
    if (!error.failed()) {
        return;
    }
    ConsoleOutput::write("Error: sendto failed with error code " + errorNumber(error) + "\n");
    // Other send errors are only printed; the datagram is lost and the loop keeps running.
    if (error.code == ECONNREFUSED) {
        stop();
    }
}

void connection::startReceiveThread() {
    // The old loop must be joined before the flag is cleared, or it could miss the stop and run
    // on; assigning over a joinable thread would also terminate the program. Since it joins, this
    // must not be called from the sink, which runs on the receive thread. A key set earlier is
    // kept, so a restart does not wait for a new one.
    stop();
    if (receiveThread.joinable()) {
        receiveThread.join();
    }
    stopFlag = false;
    receiveThread = std::thread(&connection::receiveLoop, this);
    std::ostringstream id;
    id << receiveThread.get_id();
    ConsoleOutput::write("THREAD RECEIVE: " + id.str() + "\n");
}

void connection::stop() {
    stopFlag = true;
    interruptReceive();
}

void connection::interruptReceive() {
    // With the lock held, a waiter has either not yet checked stopFlag or is already waiting, so
    // the wake-up cannot fall in between. The lock also keeps the socket alive during the
    // interrupt, as receiveLoop clears the pointer under it before the socket goes.
    std::lock_guard<std::mutex> guard(loopLock);
    keyChanged.notify_all();
    if (receiveSocket != nullptr) {
        receiveSocket->interrupt();
    }
}

void connection::setAuthRequest(std::string key) {
    {
        std::lock_guard<std::mutex> guard(loopLock);
        authRequest = std::move(key);
    }
    keyChanged.notify_all();
}

bool connection::hasAuthRequest() const {
    std::lock_guard<std::mutex> guard(loopLock);
    return !authRequest.empty();
}

// The loop checks the condition again after each wake-up, spurious ones included, and the poll
// interval bounds a single wait. A stop wins over a key that is already set.
std::string connection::waitForKey() {
    std::unique_lock<std::mutex> guard(loopLock);
    while (authRequest.empty() && !stopFlag) {
        keyChanged.wait_for(guard, kKeyPollInterval);
    }
    return stopFlag ? std::string() : authRequest;
}

// Every way out leaves stopFlag set, so isRunning tells the owner that the loop has ended,
// whatever the cause.
void connection::receiveLoop() {
    const std::string key = waitForKey();
    const std::optional<std::uint32_t> address = UdpSocket::parseAddress(serverAddress);
    if (key.empty()) {
        stopFlag = true;
        return;
    }
    // Checked again here because startReceiveThread clears the flag that a failed resolveHost had
    // set.
    if (!address) {
        ConsoleOutput::write("Error: Invalid IP address: " + serverAddress + "\n");
        stopFlag = true;
        return;
    }
    UdpSocket socket;
    const UdpSocket::Error opened = socket.open();
    if (opened.failed()) {
        ConsoleOutput::write(
            "Fehler: Der Socket konnte nicht erstellt werden, fehler code: " + errorNumber(opened) + "\n");
        stopFlag = true;
        return;
    }
    socket.reportPeerErrors();
    // Linux caps the size at net.core.rmem_max; a smaller buffer still works.
    socket.setReceiveBufferSize(kSystemReceiveBufferBytes);
    {
        std::lock_guard<std::mutex> guard(loopLock);
        receiveSocket = &socket;
    }
    const UdpSocket::Endpoint keyDestination{*address, static_cast<std::uint16_t>(keyPort)};
    // The flag is read after the pointer is published: a stop that came earlier found no socket to
    // interrupt and shows only in the flag, while a later one interrupts the socket.
    const std::string lastText = stopFlag ? std::string() : receiveDatagrams(socket, key, keyDestination);
    ConsoleOutput::write("what? done already? <" + escapeControlCharacters(lastText) + ">\n");
    {
        // The pointer is cleared before the socket is closed, so a concurrent stop cannot reach a
        // closed or destroyed one.
        std::lock_guard<std::mutex> guard(loopLock);
        receiveSocket = nullptr;
    }
    socket.close();
    stopFlag = true;
}

std::string connection::receiveDatagrams(UdpSocket& socket, const std::string& key,
                                         const UdpSocket::Endpoint& keyDestination) {
    socket.sendTo(key, keyDestination);
    ConsoleOutput::write("Sent auth request.\n");
    Clock::time_point keepAliveStart = Clock::now();
    std::vector<char> buffer(kReceiveBufferBytes);
    std::string lastText;
    while (!stopFlag) {
        // The wait ends when the keep-alive is due, so a server that never answers still
        // gets one, and its closed port is reported back to this socket.
        const auto untilKeepAlive = std::chrono::ceil<std::chrono::milliseconds>(
            keepAliveStart + kKeepAliveInterval - Clock::now());
        // Rounding up avoids waking a fraction of a millisecond early: 1.2 s after the last
        // keep-alive the wait is 1800 ms, and an overdue one waits 1 ms.
        const UdpSocket::Received received =
            socket.receiveFrom(buffer, std::max(untilKeepAlive, kKeepAliveCheckStep));
        if (received.status == UdpSocket::Received::Status::Interrupted) {
            break;
        }
        if (received.status == UdpSocket::Received::Status::Failed) {
            ConsoleOutput::write("ERROR: recvfrom, fehler code: " + errorNumber(received.error) + "\n");
            break;
        }
        // When the wait ends without a datagram, control falls through to the keep-alive check.
        if (received.status == UdpSocket::Received::Status::Datagram) {
            if (received.size == 0) {
                ConsoleOutput::write("WARNING: recvfrom, fehler code: EMPTY PACKAGE\n");
                continue;
            }
            // Stamped before the sender check and the copying, so that their time does not count.
            const Clock::time_point arrival = Clock::now();
            const std::string sender = received.from.addressText();
            if (sender != serverAddress) {
                ConsoleOutput::write("Sender <" + sender + "> not allowed\n.");
                std::this_thread::sleep_for(kForeignSenderPause);
                continue;
            }
            // A single byte is dropped without a message. Of the five bytes "ab", zero, "cd" the
            // sink gets "ab"; a datagram that starts with a zero byte still reaches it, as an
            // empty text.
            if (received.size >= 2) {
                // The text ends at the first zero byte, and one byte before the end of a full buffer.
                const std::size_t limit = std::min(received.size, buffer.size() - 1);
                const std::string_view bytes(buffer.data(), limit);
                lastText.assign(bytes.substr(0, bytes.find('\0')));
                sink(lastText, arrival);
            }
        }
        // The interval runs from the last keep-alive, not from the last datagram, so steady
        // traffic does not hold back the empty datagram sent here.
        if (Clock::now() - keepAliveStart > kKeepAliveInterval) {
            const UdpSocket::Error sent = socket.sendTo({}, keyDestination);
            keepAliveStart = Clock::now();
            // A pending report of the closed port may surface here instead of at the receive.
            if (sent.code == ECONNREFUSED) {
                ConsoleOutput::write("ERROR: sendto, fehler code: " + errorNumber(sent) + "\n");
                break;
            }
        }
    }
    return lastText;
}
