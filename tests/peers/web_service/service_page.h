#pragma once

#include <string>

// The pages of the stand-in web service: the texts the client cuts out, wrapped
// in a little HTML the way a browser-facing service would send them.
class ServicePage {
  public:
    // A page whose script sets `location.hash = "result:<reply>";`.
    static std::string reply(const std::string& reply);
    // The inventory page: "data:" and the list, then ";".
    static std::string inventory(const std::string& list);
    // The reply page followed by the five sections of the periodic lobby data.
    static std::string periodic(const std::string& reply, const std::string& friendList,
                                const std::string& friendRequests, const std::string& partyList,
                                const std::string& customList, const std::string& messages);
    // The sign-in form.
    static std::string signIn();
};
