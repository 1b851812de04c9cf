/*
 * Turns the text of the settings file into a GraphicsSettings and back. load reads the file up to
 * a size cap and hands the text to parse, which also supplies the defaults, so an absent,
 * unreadable or damaged file still yields a full set of values. The readable flag travels beside
 * them and tells the caller whether the file may be written again. save formats the values and
 * replaces the file.
 */
#include "graphics_settings_file.h"

#include <cctype>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>

#include "logger.h"
#include "text_file.h"

namespace {

// More than any settings file holds; a bigger one is read only this far.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Window sizes a display can show; anything else is taken as damage.
constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 16384;

// Leading blanks, an optional sign and the digits up to the first other character; 0 when there
// is no digit or the number does not fit an int.
int readDecimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    bool anyDigit = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        anyDigit = true;
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so value stays small enough that the next multiplication by
        // ten cannot overflow. The limit is one above INT_MAX to let "-2147483648" through;
        // "2147483648" without the sign is turned to 0 by the last line.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            return 0;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    value = negative ? -value : value;
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

bool usableSide(int pixels) {
    return pixels >= kSmallestSide && pixels <= kLargestSide;
}

bool knownPreset(const std::string& path) {
    return path == GraphicsSettingsFile::kStandardPreset || path == GraphicsSettingsFile::kEnhancedPreset;
}

}  // namespace

GraphicsSettings GraphicsSettingsFile::parse(std::string_view text, int screenWidth, int screenHeight) {
    GraphicsSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 and the last line would be parsed
        // forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // In a file with CRLF line ends, "true\r" would not equal "true" and no preset path would
        // match.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "height") {
            settings.height = readDecimal(value);
        } else if (key == "width") {
            settings.width = readDecimal(value);
        } else if (key == "fullscreen") {
            settings.fullscreen = value == "true";
        } else if (key == "fidelity") {
            settings.fidelity = value;
        }
    }
    // One bad side discards everything read: width=1920 with height=200 gives the screen's size,
    // fullscreen and the standard preset, even if the file named the enhanced one.
    if (!usableSide(settings.width) || !usableSide(settings.height)) {
        settings = GraphicsSettings{screenWidth, screenHeight, true, kStandardPreset};
    }
    if (!knownPreset(settings.fidelity)) {
        settings.fidelity = kStandardPreset;
    }
    return settings;
}

GraphicsSettingsFile::Loaded GraphicsSettingsFile::load(const std::string& path, int screenWidth,
                                                        int screenHeight) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    std::optional<std::string> text;
    if (exists && std::filesystem::is_regular_file(path, error)) {
        text = TextFile::read(path, kMaxFileBytes);
    }
    // An empty file is not a failed read: it gives an empty string, hence the defaults with
    // readable true. A directory of that name is never read and ends here.
    if (exists && !text) {
        BW_LOG(logger(), "cannot read the settings file <" + path + ">, using the default settings",
               logger::kWarning);
        return {parse({}, screenWidth, screenHeight), false};
    }
    return {parse(text.value_or(std::string{}), screenWidth, screenHeight), true};
}

// Uses the keys parse looks for, so values with usable sides and a known preset come back
// unchanged.
std::string GraphicsSettingsFile::format(const GraphicsSettings& settings) {
    return "height=" + std::to_string(settings.height) + "\nwidth=" + std::to_string(settings.width) +
           "\nfullscreen=" + (settings.fullscreen ? "true" : "false") + "\nfidelity=" + settings.fidelity +
           "\n";
}

bool GraphicsSettingsFile::save(const std::string& path, const GraphicsSettings& settings,
                                std::string& error) {
    if (TextFile::writeReplacing(path, format(settings), error)) {
        return true;
    }
    BW_LOG(logger(), "the settings were not saved: " + error, logger::kWarning);
    return false;
}
