/*
 * Builds each page by joining a shared head and tail around texts that are inserted as they stand,
 * without any escaping.
 */
#include "service_page.h"

namespace {
// Left open inside the head element, so that a page can add its script before closing it.
const std::string kHead = "<!DOCTYPE html><html><head><title>brackwater</title>";
const std::string kTail = "</body></html>";

std::string script(const std::string& reply) {
    return "<script>location.hash = \"result:" + reply + "\";</script>";
}
}  // namespace

std::string ServicePage::reply(const std::string& reply) {
    return kHead + script(reply) + "</head><body>" + kTail;
}

std::string ServicePage::inventory(const std::string& list) {
    return kHead + "</head><body><pre>data:" + list + ";</pre>" + kTail;
}

std::string ServicePage::periodic(const std::string& reply, const std::string& friendList,
                                  const std::string& friendRequests, const std::string& partyList,
                                  const std::string& customList, const std::string& messages) {
    // Each section ends with ";" even when its list is empty, as in "party:;custom:;", so all five
    // labels are present in the same order whatever the lists hold.
    return kHead + script(reply) + "</head><body><pre>friendlist:" + friendList +
           ";friendrequests:" + friendRequests + ";party:" + partyList + ";custom:" + customList +
           ";messages:" + messages + ";</pre>" + kTail;
}

std::string ServicePage::signIn() {
    return kHead + "</head><body><form method=\"post\" action=\"/\">" +
           "<input name=\"username\"><input name=\"password\" type=\"password\">" +
           "<input type=\"submit\" name=\"login\" value=\"Log+me+in\"></form>" + kTail;
}
