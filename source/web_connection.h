#pragma once

#include <optional>
#include <string>

#include "web_endpoint.h"
#include "web_response.h"

// One HTTPS request on a connection of its own, with the certificate and host
// name verified against the endpoint's bundle. Any failure of the network, of
// TLS or of the limits below gives no response, and so does the endpoint's
// cancellation; the HTTP status plays no part.
class WebConnection {
  public:
    explicit WebConnection(WebEndpoint endpoint) : endpoint(std::move(endpoint)) {}

    // A GET of the path, with a "Cookie" header when `cookie` is given.
    std::optional<WebResponse> get(const std::string& path, const std::optional<std::string>& cookie) const;
    // A POST of an already encoded application/x-www-form-urlencoded body.
    std::optional<WebResponse> postForm(const std::string& path, const std::string& body) const;

    // Pages are short texts; a response larger than this, header lines included, is refused rather
    // than buffered.
    static constexpr size_t kMaxPageBytes = 1 << 20;

  private:
    WebEndpoint endpoint;
};
