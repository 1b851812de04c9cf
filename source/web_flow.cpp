/*
 * Turns the player's actions in the interface into calls to the web service and brings the results
 * back to the main thread. An operation checks its input on the main thread, then a request thread
 * makes the blocking call with its own copy of the cookie. What a reply changes in the flow or the
 * view is posted to the mailbox, so those members need no lock; the status board is written
 * straight from the request thread. The web-communication thread hands its polled data to the sink
 * methods, which post in the same way. finishSignIn sets the cookie and the login flag, and
 * frame() publishes them for the polling.
 */
#include "web_flow.h"

#include "base64.h"
#include "card_list_reader.h"
#include "console_output.h"
#include "control_characters.h"
#include "logger.h"
#include "path_name.h"
#include "web.h"
#include "web_flow_view.h"
#include "web_reply.h"
#include "web_status_texts.h"

namespace {

const logger log;

constexpr const char* kDefaultSkin = "anime01";

// The flow's calls end together at its stop, and nothing else's.
WebEndpoint withOwnCancellation(WebEndpoint endpoint) {
    // The endpoint came by value, so replacing the pointer here leaves the caller's endpoint and
    // its other copies on their old cancellation.
    endpoint.cancellation = std::make_shared<WebCancellation>();
    return endpoint;
}

void wipe(std::string& secret) {
    // Overwrites before clear(), because clear() resets the length and leaves the remaining
    // characters in the buffer.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// One row per webAction number. gateStatus is the status the board must show for the command to go
// out, and call is the Web member that sends it with the cookie.
struct Command {
    const char* name;
    int gateStatus;
    std::string (Web::*call)(const std::string&) const;
};

// These are indexes into kCommands, so they must move with its rows. kLeaveGame is also the upper
// bound of webAction's range check and has to stay the last index.
constexpr int kLeaveGame = 4;
constexpr int kRejectGame = 3;

const Command kCommands[] = {
    {"joinQueue", WebStatusTexts::kOnline, &Web::joinQueue},
    {"cancelQueue", WebStatusTexts::kInQueue, &Web::cancelQueue},
    {"acceptGame", WebStatusTexts::kFoundGame, &Web::acceptGame},
    {"rejectGame", WebStatusTexts::kFoundGame, &Web::rejectGame},
    {"leaveGame", WebStatusTexts::kConnectedGame, &Web::leaveGame},
};

}  // namespace

WebFlow::WebFlow(WebStatusBoard& board, WebFlowView& view, MainThreadMailbox& mailbox, WebEndpoint endpointIn)
    : board(board),
      view(view),
      mailbox(mailbox),
      endpoint(withOwnCancellation(std::move(endpointIn))),
      communication(board, endpoint, *this) {
    // Started in the body, when the flow's members are all built, because the new thread may call
    // the sink methods at once and those use the mailbox and the alive token.
    communication.start();
}

WebFlow::~WebFlow() {
    // stop() is public as well, so this may be its second run. It must come before the members go,
    // since tasks on the web threads hold a raw pointer to the flow.
    stop();
}

void WebFlow::stop() {
    // The web thread first: it may be waiting on a call the cancellation ends.
    communication.stop();
    runner.stop();
}

void WebFlow::frame() {
    runner.reap();
    // Hands over a snapshot of main thread state, so that the web thread need not read these
    // members while they change.
    communication.publish({cookie, view.getSkinName(), view.getSkillsText(), view.getScreenId(), loggedIn});
}

void WebFlow::post(std::function<void()> work) {
    // The work usually captures `this`, so it runs only if the token can still be locked. The
    // token dies with the flow, which turns work left in the mailbox into a no-op.
    mailbox.post([token = std::weak_ptr<bool>(alive), work = std::move(work)] {
        if (token.lock()) {
            work();
        }
    });
}

void WebFlow::request(std::function<void(const std::string& cookie)> task) {
    // The cookie is copied here, on the calling main thread; reading the member inside the task
    // would race with finishSignIn.
    runner.run([task = std::move(task), cookieCopy = cookie] { task(cookieCopy); });
}

void WebFlow::printResult(const std::string& what, const std::string& reply) {
    ConsoleOutput::write(what + ", result <" + escapeControlCharacters(reply) + ">\n");
}

// Sign-in and the player's data.

void WebFlow::submitLogin(const std::string& user, std::string password) {
    if (loggedIn || signInRunning) {
        wipe(password);
        return;
    }
    if (user.empty() || password.empty()) {
        loginError = "MISSING CREDENTIALS";
        wipe(password);
        return;
    }
    // Set before the thread starts, so a second submit in the meantime is turned away above. Both
    // outcomes below clear it on the main thread, the failure in its own post and the success in
    // finishSignIn.
    signInRunning = true;
    // Goes to the runner directly, as there is no cookie to copy yet. The lambda is mutable so
    // that it can wipe its own copy of the password right after the login call.
    runner.run([this, user, password = std::move(password)]() mutable {
        const Web web(endpoint);
        std::string loginCookie = web.login(user, password);
        wipe(password);
        if (loginCookie.empty()) {
            post([this] {
                loginError = "INVALID CREDENTIALS";
                signInRunning = false;
            });
            return;
        }
        std::string skinList = web.getData(loginCookie);
        printResult("getData", skinList);
        std::string inventory = web.getInventory(loginCookie);
        post([this, user, loginCookie = std::move(loginCookie), skinList = std::move(skinList),
              inventory = std::move(inventory)] { finishSignIn(user, loginCookie, skinList, inventory); });
    });
}

// Runs on the main thread from the mailbox. The skin list is comma-separated: "a,b" gives "a" with
// "b" left over, then "b" with nothing left, which ends the loop. A trailing comma adds no empty
// entry, and an empty list skips the loop.
void WebFlow::finishSignIn(const std::string& name, const std::string& cookieText, const std::string& skinList,
                           const std::string& inventory) {
    cookie = cookieText;
    userName = name;
    loggedIn = true;
    signInRunning = false;
    bool ownsDefault = false;
    std::string firstSkin;
    std::string_view rest(skinList);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string skin(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (!path_name::isPathName(skin)) {
            BW_LOG(log, "a skin name that is no plain name is dropped", logger::kWarning);
            continue;
        }
        if (view.getSkinName().empty()) {
            view.setSkinName(skin);
        }
        ConsoleOutput::write(skin + "\n");
        view.addSkin(skin);
        ownsDefault = ownsDefault || skin == kDefaultSkin;
        if (firstSkin.empty()) {
            firstSkin = skin;
        }
    }
    applyInventory(inventory, true);
    // The condition groups as (ownsDefault || firstSkin.empty()). The default is chosen when it is
    // in the list or when no usable name came; otherwise the first accepted name is, so "b,c"
    // selects "b".
    view.setSkin(ownsDefault || firstSkin.empty() ? kDefaultSkin : firstSkin);
    view.showLobby(userName);
    // Publishes the new cookie and login flag now instead of at the next frame.
    frame();
}

// With append the cards also join the owned ones, as at sign-in. A reload passes false, because
// adding them again would show them twice; it just repeats the equip calls for the slots.
void WebFlow::applyInventory(const std::string& list, bool append) {
    for (const CardListReader::InventoryCard& card : CardListReader::readInventory(list)) {
        if (append) {
            view.addOwnedSkill(card.record);
        }
        for (int slot = 0; slot < 3; ++slot) {
            if (card.equipped[static_cast<std::size_t>(slot)]) {
                view.serverEquipSkill(slot, card.record);
            }
        }
    }
}

void WebFlow::reloadInventory() {
    if (!loggedIn) {
        return;
    }
    request([this](const std::string& cookieCopy) {
        std::string inventory = Web(endpoint).getInventory(cookieCopy);
        post([this, inventory = std::move(inventory)] { applyInventory(inventory, false); });
    });
}

void WebFlow::equipCallback(int slotIndex) {
    ConsoleOutput::write("send equip skill to slot <" + std::to_string(slotIndex) + ">\n");
    const SkillRecord record = view.getCurrentCardSkill();
    // The view changes at once, without waiting for the service, whose reply is merely printed. A
    // record without an id is not sent.
    view.serverEquipSkill(slotIndex, record);
    if (record.id.empty() || slotIndex < 0) {
        return;
    }
    request([this, id = record.id, slotIndex](const std::string& cookieCopy) {
        printResult("equipSkill", Web(endpoint).equipSkill(cookieCopy, id, slotIndex));
    });
}

// The queue and game commands.

void WebFlow::webAction(int action) {
    if (action == 1) {
        ConsoleOutput::write("cancelCallback\n");
    }
    // The range check guards the table index below. A command still waiting for its reply blocks
    // the next one, and the refused one is dropped, not queued.
    if (action < 0 || action > kLeaveGame || commandInFlight) {
        return;
    }
    // The reference may be captured by the request thread because the table is static and
    // constant.
    const Command& command = kCommands[action];
    // The command must fit the status on the board, such as accepting only once a game is found.
    // Joining the queue is also refused to a member of a joined party or custom group.
    if (board.getWebStatus() != command.gateStatus ||
        (action == 0 && (groups.isJoinedParty() || groups.isJoinedCustom()))) {
        return;
    }
    commandInFlight = true;
    // Taken before the call leaves, so that the board can recognise a reply that has become stale
    // by the time it arrives.
    const std::uint64_t sequence = board.nextSequence();
    request([this, action, &command, sequence](const std::string& cookieCopy) {
        const std::string reply = (Web(endpoint).*command.call)(cookieCopy);
        ConsoleOutput::write(std::string(command.name) + ", result <" + WebReply::masked(reply) + ">\n");
        bool unload = false;
        const int error = WebReply::errorDigit(reply);
        // An error digit wins over a status. A failed reject shows no error text, and a reply with
        // neither digit changes nothing on the board.
        if (error != 0) {
            if (action != kRejectGame) {
                board.setWebErrorText(WebStatusTexts::errorText(error));
            }
        } else if (const int status = WebReply::statusDigit(reply); status >= 0) {
            if (board.applyCommandStatus(sequence, status) == WebStatusBoard::Outcome::stale) {
                ConsoleOutput::write(std::string(command.name) + ", stale reply dropped\n");
            } else if (action == kLeaveGame) {
                // A service that still holds the game keeps the match.
                unload = status != WebStatusTexts::kInGame && status != WebStatusTexts::kConnectedGame;
            }
        }
        // Posted after an error, a stale reply or a success alike; if the flag stayed up,
        // webAction would refuse every later command.
        post([this, unload] {
            commandInFlight = false;
            if (unload) {
                view.setUnloadRequested();
            }
        });
    });
}

void WebFlow::leaveLostGame() {
    // The flag is raised first because webAction may refuse, for instance with another command in
    // flight. statusPolled then tries again at each poll that reports kConnectedGame, and lowers
    // the flag at the first other status.
    leavingLostGame = true;
    webAction(kLeaveGame);
}

// Friends and messages.

void WebFlow::addFriend(const std::string& name) {
    if (name.empty()) {
        return;
    }
    request([this, name](const std::string& cookieCopy) {
        printResult("requestFriend", Web(endpoint).requestFriend(cookieCopy, name, 0));
    });
}

void WebFlow::acceptFriendCallback(const std::string& name) {
    ConsoleOutput::write("Accept <" + escapeControlCharacters(name) + ">\n");
    if (name.empty()) {
        return;
    }
    request([this, name](const std::string& cookieCopy) {
        // The same call as addFriend with 0; rejecting sends -1. The poll is asked for after the
        // call returns, so that it can pick up the result.
        printResult("requestFriend", Web(endpoint).requestFriend(cookieCopy, name, 0));
        communication.requestImmediatePoll();
    });
}

void WebFlow::rejectFriendCallback(const std::string& name) {
    ConsoleOutput::write("Reject <" + escapeControlCharacters(name) + ">\n");
    if (name.empty()) {
        return;
    }
    request([this, name](const std::string& cookieCopy) {
        printResult("requestFriend", Web(endpoint).requestFriend(cookieCopy, name, -1));
        communication.requestImmediatePoll();
    });
    // The NO button calls this from inside the loop over the friends, so the entry must outlive
    // the frame; endFrame() takes it out.
    friends.removeAfterFrame(name);
}

bool WebFlow::sendFriendMessage(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    const std::string target = friends.getActiveConversation();
    if (!target.empty()) {
        // Only the copy sent is Base64; the conversation gets the plain text right away. The
        // return value tells that there was text, not that it was delivered.
        request([this, target, encoded = base64Encode(text)](const std::string& cookieCopy) {
            printResult("messageFriend", Web(endpoint).messageFriend(cookieCopy, target, encoded));
        });
    }
    friends.addOwnMessage(target, userName, text);
    return true;
}

// Groups.

void WebFlow::duoCallback(const std::string& name) {
    ConsoleOutput::write("Duo <" + escapeControlCharacters(name) + ">\n");
    if (name.empty()) {
        return;
    }
    request([this, name](const std::string& cookieCopy) {
        printResult("requestParty", Web(endpoint).requestParty(cookieCopy, name));
        communication.requestImmediatePoll();
    });
}

void WebFlow::customCallback(const std::string& name) {
    ConsoleOutput::write("Custom <" + escapeControlCharacters(name) + ">\n");
    if (name.empty()) {
        return;
    }
    request([this, name](const std::string& cookieCopy) {
        printResult("requestCustom", Web(endpoint).requestCustom(cookieCopy, name));
        communication.requestImmediatePoll();
    });
}

void WebFlow::answerGroup(const std::string& kind, const std::string& target, int action) {
    // The kind picks the service call, and one that is neither "DUO" nor "CUSTOM" is ignored.
    const bool party = kind == "DUO";
    if ((!party && kind != "CUSTOM") || target.empty()) {
        return;
    }
    request([this, party, target, action](const std::string& cookieCopy) {
        const Web web(endpoint);
        if (party) {
            printResult("answerParty", web.answerParty(cookieCopy, target, action));
        } else {
            printResult("answerCustom", web.answerCustom(cookieCopy, target, action));
        }
        communication.requestImmediatePoll();
    });
}

// What the web threads hand over.

void WebFlow::periodicData(WebCommunication::PeriodicData data) {
    post([this, data = std::move(data)] { applyPeriodicData(data); });
}

void WebFlow::connectionKey(std::string key) {
    post([this, key = std::move(key)] { view.setConnectionKey(key); });
}

void WebFlow::forceUnload() {
    post([this] { view.forceUnload(); });
}

void WebFlow::statusPolled(int status) {
    post([this, status] {
        if (!leavingLostGame) {
            return;
        }
        if (status == WebStatusTexts::kConnectedGame) {
            webAction(kLeaveGame);
        } else {
            leavingLostGame = false;
        }
    });
}

void WebFlow::applyPeriodicData(const WebCommunication::PeriodicData& data) {
    if (!data.newCards.empty()) {
        for (const SkillRecord& record : CardListReader::readNewCards(data.newCards)) {
            view.addOwnedSkill(record);
        }
        view.openBooster(data.newCards);
    }
    friends.applyNames(data.friendList, false);
    friends.applyNames(data.friendRequests, true);
    // Rebuilt before the next line, which passes on the joined flags this produces.
    groups.rebuild(data.partyList, data.customList, userName);
    view.setJoinedGroups(groups.isJoinedParty(), groups.isJoinedCustom());
    friends.applyMessages(data.messages);
}
