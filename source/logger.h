#pragma once

#include <string>
#include <string_view>

// Writes one log line for the calling function and source line.
#define BW_LOG(logWriter, message, level) (logWriter).log((message), __func__, __FILE__, __LINE__, (level))

// The log writer each logging class holds by value. One line per call on
// standard output: time and level, message, function, file name and line.
class logger {
  public:
    static constexpr std::string_view kDebug = "DEBUG";
    static constexpr std::string_view kNotice = "NOTICE";
    static constexpr std::string_view kWarning = "WARNING";
    static constexpr std::string_view kError = "ERROR";

    virtual ~logger() = default;

    void log(std::string_view message, std::string_view function, std::string_view file, int line,
             std::string_view level) const;

    // The decimal value right-aligned in `width`, filled with "0" (never cut).
    static std::string zeroPad(int value, int width);
    // The text right-aligned in `width`, filled with blanks (never cut).
    static std::string padLeft(std::string_view text, int width);
    // The text left-aligned in `width`, filled with blanks (never cut).
    static std::string padRight(std::string_view text, int width);
    // The leading decimal integer of the text; 0 when it has none, the nearest limit when it does
    // not fit an int.
    static int toInt(std::string_view text);
    static std::string toString(int value);
};
