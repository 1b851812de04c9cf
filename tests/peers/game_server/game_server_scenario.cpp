#include "game_server_scenario.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Splits off the first blank-separated word of `rest`.
std::string_view takeWord(std::string_view& rest) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    // Exactly one blank goes with the word, so "send  hi" leaves " hi" and the datagram keeps its
    // leading blank. The test for npos matters: npos + 1 wraps to 0 and would hand the same word
    // back.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

std::optional<std::chrono::milliseconds> readMilliseconds(std::string_view word) {
    long long value = 0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be a number: "250ms" stops from_chars before the end and is refused,
    // as are an empty word and a negative value.
    if (status != std::errc() || end != word.data() + word.size() || value < 0) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(value);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "send <text>" after a time directive; the text keeps its blanks.
bool readSend(std::string_view rest, std::string& datagram) {
    if (takeWord(rest) != "send") {
        return false;
    }
    // Whatever follows the single blank after "send" is the text, and an empty one gives an empty
    // datagram.
    const std::optional<std::string> bytes = GameServerScenario::unescape(rest);
    if (!bytes) {
        return false;
    }
    datagram = *bytes;
    return true;
}

// Returns false for an unknown directive, a bad value or words left over. The scenario may already
// be changed by then, so the caller has to drop it. A repeated directive overwrites the earlier
// value, except "at" and "every", which each add a step.
bool readLine(std::string_view line, GameServerScenario& scenario) {
    std::string_view rest = line;
    const std::string_view directive = takeWord(rest);
    if (directive == "key") {
        scenario.key = std::string(takeWord(rest));
        return !scenario.key.empty() && rest.empty();
    }
    if (directive == "clock-reply") {
        scenario.clockReply = std::string(takeWord(rest));
        return scenario.clockReply.size() == 8 && rest.empty();
    }
    if (directive == "echo-pings" || directive == "echo-chat") {
        const std::string_view value = takeWord(rest);
        (directive == "echo-pings" ? scenario.echoPings : scenario.echoChat) = value == "on";
        return (value == "on" || value == "off") && rest.empty();
    }
    if (directive == "player") {
        scenario.player = std::string(takeWord(rest));
        const std::string_view team = takeWord(rest);
        const auto [end, status] = std::from_chars(team.data(), team.data() + team.size(), scenario.team);
        return !scenario.player.empty() && status == std::errc() && end == team.data() + team.size() &&
               rest.empty();
    }
    if (directive == "on-clock-reply") {
        std::string datagram;
        if (!readSend(rest, datagram)) {
            return false;
        }
        scenario.onClockReply = datagram;
        return true;
    }
    if (directive == "at" || directive == "every") {
        const std::optional<std::chrono::milliseconds> time = readMilliseconds(takeWord(rest));
        if (!time) {
            return false;
        }
        GameServerScenario::Step step;
        step.at = *time;
        // The period is also the first moment: "every 500" gives at = 500 and every = 500. Zero is
        // refused, since a zero period in a step means that it happens once.
        if (directive == "every") {
            step.every = *time;
            if (time->count() == 0) {
                return false;
            }
        }
        // The look for "close" works on a copy, because takeWord would otherwise eat the "send"
        // that readSend still has to find in `rest`.
        std::string_view action = rest;
        if (directive == "at" && takeWord(action) == "close" && action.empty()) {
            step.action = GameServerScenario::Step::Action::close;
        } else if (!readSend(rest, step.datagram)) {
            return false;
        }
        scenario.steps.push_back(std::move(step));
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> GameServerScenario::unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case 'n':
                bytes += '\n';
                break;
            case '0':
                bytes += '\0';
                break;
            case '\\':
                bytes += '\\';
                break;
            case 'x': {
                // Both digits are required: "\x41" gives 4 * 16 + 1 = 65, while "\x4" at the end
                // of the text is broken. The index then skips the two digits, and the loop steps
                // past the last one.
                const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    return std::nullopt;
                }
                bytes += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return bytes;
}

std::optional<GameServerScenario> GameServerScenario::parse(std::string_view text, std::string& error) {
    GameServerScenario scenario;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines and remarks are skipped, so the number in the error matches
        // the line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos || line[first] == '#') {
            continue;
        }
        if (!readLine(line.substr(first), scenario)) {
            error = "line " + std::to_string(lineNumber) + " does not read: " + std::string(line);
            return std::nullopt;
        }
    }
    if (scenario.key.empty()) {
        error = "the scenario names no key";
        return std::nullopt;
    }
    if (scenario.echoChat && scenario.player.empty()) {
        error = "the chat echo needs a player";
        return std::nullopt;
    }
    return scenario;
}

std::optional<GameServerScenario> GameServerScenario::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty text here, which parse then refuses for its missing key.
    text << file.rdbuf();
    return parse(text.str(), error);
}
