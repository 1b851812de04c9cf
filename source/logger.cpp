/*
 * Builds the console line of each log call and holds the static text helpers that lay it out.
 * log() puts time and level in front, escapes the message, function and file name, pads the pieces
 * into columns and hands ConsoleOutput the finished line in one call. Nothing is kept between
 * calls, so the helpers also work on their own.
 */
#include "logger.h"

#include <ctime>
#include <limits>

#include "console_output.h"
#include "control_characters.h"
#include "decimal_text.h"

namespace {

// localtime_r fills a struct of this call's own, so threads share no buffer; when it fails, the
// preset 00:00:00 is returned.
std::string localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[16] = "00:00:00";
    if (localtime_r(&now, &parts) != nullptr) {
        std::strftime(text, sizeof text, "%H:%M:%S", &parts);
    }
    return text;
}

std::string_view fileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The subtraction is unsigned and would wrap for a text longer than the width, so a fill is worked
// out only for a shorter one.
std::string padded(std::string_view text, int width, bool alignRight) {
    const std::size_t fill = width > 0 && text.size() < static_cast<std::size_t>(width)
                                 ? static_cast<std::size_t>(width) - text.size()
                                 : 0;
    std::string result;
    result.reserve(text.size() + fill);
    if (alignRight) {
        result.append(fill, ' ');
    }
    result += text;
    if (!alignRight) {
        result.append(fill, ' ');
    }
    return result;
}

}  // namespace

void logger::log(std::string_view message, std::string_view function, std::string_view file, int line,
                 std::string_view level) const {
    std::string head = "[" + localTimeOfDay() + ":";
    head += level;
    head += "] ";

    std::string escapedMessage;
    appendEscapingControlCharacters(escapedMessage, message);
    std::string escapedFunction;
    appendEscapingControlCharacters(escapedFunction, function);
    std::string escapedFile;
    appendEscapingControlCharacters(escapedFile, fileName(file));

    // Widths count the escaped characters. A WARNING head, [12:34:56:WARNING] and its blank, is
    // exactly 19 long; a DEBUG head is 17 and gets two blanks in front.
    std::string text = padLeft(head, 19);
    text += padRight(escapedMessage, 60);
    text += " [";
    text += padLeft(escapedFunction, 18);
    text += ":";
    text += escapedFile;
    text += ":";
    text += zeroPad(line, 3);
    text += "]\n";
    ConsoleOutput::write(text);
}

std::string logger::zeroPad(int value, int width) {
    std::string digits = std::to_string(value);
    if (width > 0 && digits.size() < static_cast<std::size_t>(width)) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string logger::padLeft(std::string_view text, int width) {
    return padded(text, width, true);
}

std::string logger::padRight(std::string_view text, int width) {
    return padded(text, width, false);
}

int logger::toInt(std::string_view text) {
    int value = 0;
    if (DecimalText::readInt(text, value) == DecimalText::Reading::outOfRange) {
        // As a text stream reads it: the nearest limit.
        const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
        // The outOfRange result carries no sign, so it is looked up here: -99999999999 gives the
        // lowest int, 99999999999 the highest.
        const bool negative = first != std::string_view::npos && text[first] == '-';
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return value;
}

std::string logger::toString(int value) {
    return std::to_string(value);
}
