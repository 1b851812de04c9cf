#pragma once

#include <string_view>

// One list of the game protocol or of a web reply in which every element, the
// last one included, is followed by its separator. The list ends at the end of
// its text or at an empty element; an element without its separator makes the
// list malformed and is not handed out.
//
//     SeparatedList messages(datagram, '*');
//     std::string_view message;
//     while (messages.next(message)) { ... }
//     if (messages.isMalformed()) { ... }
class SeparatedList {
  public:
    SeparatedList(std::string_view text, char separator) : rest(text), separator(separator) {}

    // The next element, or false when the list has ended or turned out malformed.
    bool next(std::string_view& element);

    bool isMalformed() const { return malformed; }

  private:
    std::string_view rest;
    char separator;
    bool malformed = false;
};
