/*
 * Runs an HTTPS server on a listener thread and answers the sign-in page and the commands from a
 * lobby that outlives each server. A request handler takes the lock, passes admit, which records
 * the request and holds it while it is stalled, then answers with a page the test set or, failing
 * that, from the lobby. The handlers and the test's calls share the lobby, the records, the
 * answers and the stall flags, all under that one lock. A second start succeeds only after stop
 * has joined the listener.
 */
#include "web_service_peer.h"

#include <algorithm>
#include <chrono>

#include "service_page.h"

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
// Sign-in requests carry no command word, so their stalls and set answers are filed under this
// one. admit receives an empty word for them and substitutes it.
constexpr const char* kSignInWord = "/";

// The command word is the query's first element, before any "&".
std::string commandWord(const std::string& target) {
    const size_t query = target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    const size_t end = target.find('&', query + 1);
    // For "/command.php?joinQueue&skin=2" this takes the text between "?" and "&", "joinQueue".
    // With no "&" it takes the rest of the target.
    return target.substr(query + 1, end == std::string::npos ? std::string::npos : end - query - 1);
}

}  // namespace

WebServicePeer::WebServicePeer(const std::string& certificatePath, const std::string& keyPath)
    : certificatePath(certificatePath), keyPath(keyPath) {}

WebServicePeer::~WebServicePeer() {
    stop();
}

// A listener that ended by itself is still joinable, so after a start that failed while listening,
// stop() must run before the next start.
bool WebServicePeer::start(int port) {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (listener.joinable()) {
            return false;
        }
        stopping = false;
    }
    // A server that has listened once is not reused: each start binds a fresh one.
    server = std::make_unique<httplib::SSLServer>(certificatePath.c_str(), keyPath.c_str());
    if (!server->is_valid()) {
        return false;
    }
    server->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        serveSignInPage(request, response);
    });
    server->Post("/", [this](const httplib::Request& request, httplib::Response& response) {
        serveSignIn(request, response);
    });
    server->Get("/command.php", [this](const httplib::Request& request, httplib::Response& response) {
        serveCommand(request, response);
    });
    const char* host = "127.0.0.1";
    // The two bind calls report differently, one with a port and one with a bool. Both are brought
    // to one form here: the port, or -1 on failure.
    const int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        return false;
    }
    // Kept through stop(), which is how restart() finds the same port again.
    boundPort = bound;
    // Both flags are cleared before the listener thread exists. A true left from the previous run
    // would end the wait below too early.
    listenerEnded = false;
    workersStarted = false;
    // The server reports itself running before it starts its worker threads; waiting for them
    // too means every thread of the service exists once start returns, so a test counting the
    // process's threads from then on sees only what others start and end.
    server->new_task_queue = [this] {
        // httplib takes ownership of the queue it is handed and deletes it when listening ends.
        auto* workers = new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
        workersStarted = true;
        return workers;
    };
    listener = std::thread([this] {
        server->listen_after_bind();
        listenerEnded = true;
    });
    // stop() only reaches a server that has started listening.
    while ((!server->is_running() || !workersStarted) && !listenerEnded) {
        // listenerEnded is part of the condition because a listen that fails at once never reports
        // running, and the loop would not end.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !listenerEnded;
}

// The order matters: stalled handlers are woken first, because the join waits for the worker
// threads and a handler still waiting in admit would block it forever. The lock is released before
// the join, since those handlers need it to finish. With no listener to join, a repeated call does
// nothing more.
void WebServicePeer::stop() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    stallEnded.notify_all();
    if (listener.joinable()) {
        server->stop();
        listener.join();
    }
}

// Goes straight to the lobby, past admit and cannedPage, so neither a stall nor a set answer
// affects it.
std::string WebServicePeer::actAs(const std::string& user, const std::string& word,
                                  const WebServiceLobby::Arguments& arguments) {
    std::lock_guard<std::mutex> guard(lock);
    return lobby.actAs(user, word, arguments);
}

std::vector<RecordedRequest> WebServicePeer::requests() const {
    std::lock_guard<std::mutex> guard(lock);
    return recorded;
}

std::size_t WebServicePeer::countRequests(const std::string& word) const {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<std::size_t>(
        std::count_if(recorded.begin(), recorded.end(), [&](const RecordedRequest& r) { return r.command == word; }));
}

// Counts what is in the list now, so clearRequests() starts the count again from zero. It returns
// at once when enough requests are already there.
bool WebServicePeer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> guard(lock);
    return requestRecorded.wait_for(guard, timeout, [&] { return recorded.size() >= count; });
}

void WebServicePeer::clearRequests() {
    std::lock_guard<std::mutex> guard(lock);
    recorded.clear();
}

void WebServicePeer::answerWith(const std::string& word, const std::string& body) {
    std::lock_guard<std::mutex> guard(lock);
    fixedPages[word] = body;
}

void WebServicePeer::answerOnceWith(const std::string& word, const std::string& body) {
    std::lock_guard<std::mutex> guard(lock);
    oneShotPages[word].push_back(body);
}

void WebServicePeer::clearAnswer(const std::string& word) {
    std::lock_guard<std::mutex> guard(lock);
    fixedPages.erase(word);
    oneShotPages.erase(word);
}

// This flag and stalledWords are independent: a word stalled by name stays held after the general
// stall is lifted. Waiting handlers check both again at each wake-up.
void WebServicePeer::setStalled(bool stall) {
    {
        std::lock_guard<std::mutex> guard(lock);
        stalled = stall;
    }
    stallEnded.notify_all();
}

void WebServicePeer::setStalled(const std::string& word, bool stall) {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (stall) {
            stalledWords.insert(word);
        } else {
            stalledWords.erase(word);
        }
    }
    stallEnded.notify_all();
}

// The caller must hold `guard`. The request is recorded before the wait, so a test can see a
// stalled request arrive. While it waits the lock is free, so other requests and the test's calls
// go on; on return it is held again.
bool WebServicePeer::admit(const httplib::Request& request, const std::string& command,
                           std::unique_lock<std::mutex>& guard) {
    RecordedRequest entry;
    entry.method = request.method;
    entry.target = request.target;
    entry.command = command;
    entry.arguments = request.params;
    if (!command.empty()) {
        // httplib lists the bare command word as an argument without a value.
        const auto word = entry.arguments.find(command);
        if (word != entry.arguments.end() && word->second.empty()) {
            // Only the recorded copy loses the word: "?getStatus&a=1" is recorded with the
            // argument a alone, while the lobby still gets request.params whole.
            entry.arguments.erase(word);
        }
    }
    entry.headers.insert(request.headers.begin(), request.headers.end());
    if (request.has_header("Cookie")) {
        entry.cookie = request.get_header_value("Cookie");
    }
    entry.contentType = request.get_header_value("Content-Type");
    entry.body = request.body;
    recorded.push_back(std::move(entry));
    requestRecorded.notify_all();

    const std::string stallWord = command.empty() ? kSignInWord : command;
    // `stopping` comes first so that stop() releases a request whatever stalls are set.
    stallEnded.wait(guard, [&] { return stopping || (!stalled && stalledWords.count(stallWord) == 0); });
    return !stopping;
}

// Call with the lock held: a one-shot page is used up by being returned. Its queue stays in the
// map once emptied, hence the check for an empty one.
std::optional<std::string> WebServicePeer::cannedPage(const std::string& word) {
    const auto queued = oneShotPages.find(word);
    if (queued != oneShotPages.end() && !queued->second.empty()) {
        std::string page = std::move(queued->second.front());
        queued->second.pop_front();
        return page;
    }
    const auto fixed = fixedPages.find(word);
    if (fixed == fixedPages.end()) {
        return std::nullopt;
    }
    return fixed->second;
}

// Does not ask cannedPage, so an answer set for "/" leaves this page as it is.
void WebServicePeer::serveSignInPage(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock<std::mutex> guard(lock);
    if (admit(request, {}, guard)) {
        response.set_content(ServicePage::signIn(), kHtml);
    }
}

void WebServicePeer::serveSignIn(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock<std::mutex> guard(lock);
    if (!admit(request, {}, guard)) {
        return;
    }
    if (const auto page = cannedPage(kSignInWord)) {
        response.set_content(*page, kHtml);
        return;
    }
    // An empty cookie means no session to hand out. The page is the same either way, so only the
    // header tells the client the outcome.
    const std::string cookie = lobby.signIn(request.params);
    if (!cookie.empty()) {
        response.set_header("Set-Cookie", cookie);
    }
    response.set_content(ServicePage::signIn(), kHtml);
}

void WebServicePeer::serveCommand(const httplib::Request& request, httplib::Response& response) {
    const std::string word = commandWord(request.target);
    std::unique_lock<std::mutex> guard(lock);
    if (!admit(request, word, guard)) {
        return;
    }
    // A set page replaces the lobby call altogether: with one set for "joinQueue", the player's
    // status does not move.
    const auto page = cannedPage(word);
    response.set_content(page ? *page : lobby.page(word, request.params, request.get_header_value("Cookie")),
                         kHtml);
}
