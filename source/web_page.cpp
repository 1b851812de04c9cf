/*
 * Cuts texts out of a page body by searching for a start marker and then for the first end marker
 * after it. The public methods choose the markers and decide how a failed search looks to the
 * caller: nullopt, an empty string or false.
 */
#include "web_page.h"

namespace {
constexpr std::string_view kReplyStart = "location.hash = \"result:";
constexpr std::string_view kReplyEnd = "\";";
constexpr std::string_view kInventoryStart = "data:";
constexpr std::string_view kSectionEnd = ";";
}  // namespace

std::optional<std::string> WebPage::reply() const {
    std::string text;
    if (!between(kReplyStart, kReplyEnd, text)) {
        return std::nullopt;
    }
    return text;
}

std::string WebPage::inventory() const {
    std::string text;
    // The result can be ignored, since text stays empty on failure.
    between(kInventoryStart, kSectionEnd, text);
    return text;
}

bool WebPage::section(std::string_view name, std::string& text) const {
    return between(name, kSectionEnd, text);
}

bool WebPage::between(std::string_view start, std::string_view end, std::string& text) const {
    const size_t startAt = body.find(start);
    if (startAt == std::string_view::npos) {
        return false;
    }
    const size_t from = startAt + start.size();
    const size_t to = body.find(end, from);
    if (to == std::string_view::npos) {
        return false;
    }
    text.assign(body.substr(from, to - from));
    return true;
}
