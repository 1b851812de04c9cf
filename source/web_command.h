#pragma once

#include <string>
#include <string_view>

// The request path of one web-service command: "/command.php?" and the command
// word, then "&key=value" per argument in the order they are added. Values are
// percent-encoded, so no value can add or change a query key.
class WebCommand {
  public:
    explicit WebCommand(std::string_view word);

    WebCommand& argument(std::string_view key, std::string_view value);
    WebCommand& argument(std::string_view key, int value);

    const std::string& path() const { return requestPath; }

    // RFC 3986 query-component encoding: unreserved characters stay, every other byte becomes %XX.
    static std::string encodeValue(std::string_view value);

  private:
    std::string requestPath;
};
