#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the stand-in game server does during a match, read from a plain text
// file: one directive a line, blank lines and lines starting with "#" ignored.
//
//     key <text>                  the connection key it accepts (required)
//     clock-reply <8 characters>  the clock reply it expects (default 00000000)
//     echo-pings on|off           echo the client's "f" pings (default on)
//     player <name> <team>        the client's own character, for the chat echo
//     echo-chat on|off            answer each "j" or "g" with a "g" entry (default off; needs a player)
//     at <ms> send <text>         one datagram, <ms> after the first key arrived
//     every <ms> send <text>      one datagram every <ms> from the first key on
//     at <ms> close               stop answering and close both ports: the server has gone
//     on-clock-reply send <text>  one datagram in answer to each valid clock reply
//
// In <text>, "\n", "\0", "\\" and "\xHH" stand for a line feed, a zero byte, a
// backslash and the byte HH; everything else is taken as it stands.
struct GameServerScenario {
    struct Step {
        enum class Action { send, close };
        std::chrono::milliseconds at{0};
        // Zero: once.
        std::chrono::milliseconds every{0};
        Action action = Action::send;
        std::string datagram;
    };

    std::string key;
    std::string clockReply = "00000000";
    bool echoPings = true;
    std::string player;
    int team = 0;
    bool echoChat = false;
    std::vector<Step> steps;
    std::optional<std::string> onClockReply;

    // Nothing, with the line and the reason in `error`, when a line does not read.
    static std::optional<GameServerScenario> parse(std::string_view text, std::string& error);
    static std::optional<GameServerScenario> load(const std::string& path, std::string& error);
    // Turns the escapes of a datagram text into bytes; nothing for a broken escape.
    static std::optional<std::string> unescape(std::string_view text);
};
