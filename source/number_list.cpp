/*
 * Reads numbers from white-space separated text. Tokens cuts off one token at a time, a character
 * check decides whether it may be a number, and DecimalText converts it. readAll() joins these
 * steps for both number types and stops at the first token that fails either test.
 */
#include "number_list.h"

#include "decimal_text.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A token counts only when the number fills it: "12abc" ends the list.
bool isIntToken(std::string_view token) {
    // The token must not be empty; Tokens::next() returns true only for one that has characters.
    std::size_t start = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (start == token.size()) {
        return false;
    }
    for (std::size_t i = start; i < token.size(); ++i) {
        if (!isDigit(token[i])) {
            return false;
        }
    }
    return true;
}

// Checks characters, not their order: "nan", "inf" and "0x10" fail on a letter and "+." for want
// of a digit.
bool isFloatToken(std::string_view token) {
    bool hasDigit = false;
    for (const char c : token) {
        if (isDigit(c)) {
            hasDigit = true;
        } else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
            return false;
        }
    }
    return hasDigit;
}

// Hands out the tokens of a text one at a time.
class Tokens {
  public:
    explicit Tokens(std::string_view text) : rest(text) {}

    bool next(std::string_view& token) {
        std::size_t start = 0;
        while (start < rest.size() && isBlank(rest[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < rest.size() && !isBlank(rest[end])) {
            ++end;
        }
        token = rest.substr(start, end - start);
        // Removes the blanks and the token together, so the next call starts right behind it; at
        // the end of the text the token is empty and the result is false.
        rest.remove_prefix(end);
        return !token.empty();
    }

  private:
    std::string_view rest;
};

template <typename Result, typename Value>
Result readAll(std::string_view text, std::size_t limit, bool (*isToken)(std::string_view),
               DecimalText::Reading (*read)(std::string_view, Value&)) {
    Result result;
    Tokens tokens(text);
    std::string_view token;
    // The limit is tested first, so a list that ends on it takes no further token and leaves
    // stoppedAt empty.
    while (result.values.size() < limit && tokens.next(token)) {
        Value value{};
        if (!isToken(token) || read(token, value) != DecimalText::Reading::number) {
            // "1 2 12abc 4" gives 1 and 2 and stops at "12abc"; the 4 is not read. The view points
            // into the caller's text and is valid only as long as that is.
            result.stoppedAt = token;
            break;
        }
        result.values.push_back(value);
    }
    return result;
}

}  // namespace

NumberList::Ints NumberList::readInts(std::string_view text, std::size_t limit) {
    return readAll<Ints, int>(text, limit, isIntToken, DecimalText::readInt);
}

NumberList::Floats NumberList::readFloats(std::string_view text, std::size_t limit) {
    return readAll<Floats, float>(text, limit, isFloatToken, DecimalText::readFloat);
}
