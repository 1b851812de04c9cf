// The cutting of replies, inventory and lobby sections out of arbitrary page bodies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "source/web_page.h"

namespace {

constexpr std::string_view kReplyStart = "location.hash = \"result:";

// A cut text must stand in the body right after its marker and hold no end mark of its own.
void checkCut(std::string_view body, std::string_view start, const std::string& cut, std::string_view end) {
    if (cut.find(end) != std::string::npos) {
        std::abort();
    }
    const size_t at = body.find(start);
    if (!cut.empty() && (at == std::string_view::npos || body.substr(at + start.size(), cut.size()) != cut)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const WebPage page(body);
    if (const std::optional<std::string> reply = page.reply()) {
        checkCut(body, kReplyStart, *reply, "\";");
    }
    checkCut(body, "data:", page.inventory(), ";");
    for (const std::string_view name : {"friendlist:", "friendrequests:", "party:", "custom:", "messages:"}) {
        std::string section = "untouched";
        if (page.section(name, section)) {
            checkCut(body, name, section, ";");
        } else if (section != "untouched") {
            std::abort();
        }
    }
    return 0;
}
