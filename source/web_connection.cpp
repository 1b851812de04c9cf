#include "web_connection.h"

#include <httplib.h>

namespace {

// A header value with a line break would start a header of its own.
bool isSafeHeaderValue(const std::string& value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::optional<WebResponse> requestOnce(const WebEndpoint& endpoint, httplib::Request& request) {
    httplib::SSLClient client(endpoint.host, endpoint.port);
    client.set_ca_cert_path(endpoint.caBundlePath);
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(endpoint.connectTimeout);
    client.set_read_timeout(endpoint.readTimeout);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    // Paths arrive percent-encoded already and go out exactly as built.
    client.set_url_encode(false);

    // The read time-out holds per read; this bounds a service that trickles its page.
    const auto deadline =
        std::chrono::steady_clock::now() + endpoint.connectTimeout + 2 * endpoint.readTimeout;
    WebResponse response;
    request.content_receiver = [&response, deadline](const char* data, size_t length, uint64_t, uint64_t) {
        if (response.body.size() + length > WebConnection::kMaxBodyBytes ||
            std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        response.body.append(data, length);
        return true;
    };

    httplib::Response reply;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(request, reply, error)) {
        return std::nullopt;
    }
    response.firstSetCookie = reply.get_header_value("Set-Cookie");
    return response;
}

}  // namespace

std::optional<WebResponse> WebConnection::get(const std::string& path,
                                              const std::optional<std::string>& cookie) const {
    httplib::Request request;
    request.method = "GET";
    request.path = path;
    if (cookie) {
        if (!isSafeHeaderValue(*cookie)) {
            return std::nullopt;
        }
        request.headers.emplace("Cookie", *cookie);
    }
    return requestOnce(endpoint, request);
}

std::optional<WebResponse> WebConnection::postForm(const std::string& path, const std::string& body) const {
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
    request.body = body;
    return requestOnce(endpoint, request);
}
