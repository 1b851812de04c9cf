#pragma once

#include <string>
#include <string_view>

// A status reply of the web service: an error digit, a status digit, then the
// command's payload (the connection key after a join). A digit that is missing
// or not a decimal digit reads as -1.
class WebReply {
  public:
    static int errorDigit(std::string_view reply) { return digitAt(reply, 0); }
    static int statusDigit(std::string_view reply) { return digitAt(reply, 1); }
    static std::string_view payload(std::string_view reply) {
        return reply.size() > 2 ? reply.substr(2) : std::string_view();
    }
    // What may reach the console: the two digits, the rest hidden (it can be the connection key),
    // control characters escaped.
    static std::string masked(std::string_view reply);

  private:
    static int digitAt(std::string_view reply, std::size_t index);
};
