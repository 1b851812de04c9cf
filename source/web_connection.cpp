#include "web_connection.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "broken_pipe_guard.h"
#include "web_request_watch.h"

namespace {

// A header value with a line break would start a header of its own.
bool isSafeHeaderValue(const std::string& value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// OpenSSL judges the host during the handshake, as RFC 6125 says: a certificate with DNS names is
// judged by them alone, never by its common name.
bool checkHostInHandshake(SSL_CTX* context, const std::string& host) {
    if (context == nullptr) {
        return false;
    }
    X509_VERIFY_PARAM* parameters = SSL_CTX_get0_param(context);
    X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return X509_VERIFY_PARAM_set1_ip_asc(parameters, host.c_str()) == 1 ||
           X509_VERIFY_PARAM_set1_host(parameters, host.c_str(), host.size()) == 1;
}

// Counts every record that arrives after the handshake keys are in place: the status line, the
// header lines and the body, with the records' own few bytes of overhead.
void countArrivingRecord(int writing, int, int contentType, const void* bytes, size_t length, SSL*,
                         void* watch) {
    constexpr size_t kRecordHeaderBytes = 5;
    constexpr unsigned char kApplicationData = 23;
    if (writing != 0 || contentType != SSL3_RT_HEADER || length < kRecordHeaderBytes) {
        return;
    }
    const auto* header = static_cast<const unsigned char*>(bytes);
    if (header[0] == kApplicationData) {
        static_cast<WebRequestWatch*>(watch)->received((size_t{header[3]} << 8) | header[4]);
    }
}

std::optional<WebResponse> requestOnce(const WebEndpoint& endpoint, httplib::Request& request) {
    // The read time-out holds per read; the watch bounds the whole call, bytes arriving or not.
    WebRequestWatch watch(endpoint.cancellation,
                          WebRequestWatch::Clock::now() + endpoint.connectTimeout + 2 * endpoint.readTimeout,
                          WebConnection::kMaxPageBytes);
    if (watch.isAborted()) {
        return std::nullopt;
    }
    // Writing to a socket the watch shut down must fail the call, not end the process.
    const BrokenPipeGuard quietBrokenPipe;

    httplib::SSLClient client(endpoint.host, endpoint.port);
    client.set_ca_cert_path(endpoint.caBundlePath);
    client.enable_server_certificate_verification(true);
    if (!checkHostInHandshake(client.ssl_context(), endpoint.host)) {
        return std::nullopt;
    }
    SSL_CTX_set_msg_callback(client.ssl_context(), countArrivingRecord);
    SSL_CTX_set_msg_callback_arg(client.ssl_context(), &watch);
    client.set_socket_options([&watch](socket_t socket) { watch.adopt(socket); });
    client.set_connection_timeout(endpoint.connectTimeout);
    client.set_read_timeout(endpoint.readTimeout);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    // Paths arrive percent-encoded already and go out exactly as built.
    client.set_url_encode(false);

    WebResponse response;
    request.content_receiver = [&response](const char* data, size_t length, uint64_t, uint64_t) {
        if (response.body.size() + length > WebConnection::kMaxPageBytes) {
            return false;
        }
        response.body.append(data, length);
        return true;
    };

    httplib::Response reply;
    httplib::Error error = httplib::Error::Success;
    // A shut-down socket can look like the end of a page that has no length: an aborted call
    // never counts as answered.
    if (!client.send(request, reply, error) || watch.isAborted()) {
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
