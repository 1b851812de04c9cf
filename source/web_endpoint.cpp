/*
 * Takes only the host and port from the settings; the other fields keep the defaults of
 * WebEndpoint.
 */
#include "web_endpoint.h"

WebEndpoint WebEndpoint::fromSettings(const Settings& settings) {
    WebEndpoint endpoint;
    endpoint.host = settings.webHost;
    endpoint.port = settings.webPort;
    return endpoint;
}
