#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The body of one web-service page and the texts the client cuts from it.
// The page owns its body; every cut is a copy.
class WebPage {
  public:
    explicit WebPage(std::string body) : body(std::move(body)) {}

    // The text between `location.hash = "result:` and the next `";`; nothing when either is missing.
    std::optional<std::string> reply() const;
    // The text after the first "data:" up to the next ";"; empty when either is missing.
    std::string inventory() const;
    // The text after the first `name` up to the next ";", or nothing when the page lacks it.
    // Sections are searched in the whole body, independently of each other.
    bool section(std::string_view name, std::string& text) const;

  private:
    // The text after the first `start` up to the next `end`; false when either is missing.
    bool between(std::string_view start, std::string_view end, std::string& text) const;

    std::string body;
};
