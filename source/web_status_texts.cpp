/*
 * Maps the web service's digits to display texts and colours through plain switches. Values
 * without a case, such as 0 or the -1 of an unreadable digit, fall to a default, so every int
 * gives a result.
 */
#include "web_status_texts.h"

#include "palette.h"

std::string WebStatusTexts::errorText(int error) {
    switch (error) {
        case 1: return "Timeout";
        case 2: return "Offline";
        case 3: return "Game invalid";
        case 4: return "Character invalid";
        default: return "Unknown";
    }
}

std::string WebStatusTexts::statusText(int status) {
    switch (status) {
        case 1: return "Online";
        case 2: return "In queue";
        case 3: return "Found game";
        case 4: return "Accepted game";
        case 5: return "Rejected game";
        case 6: return "In game";
        case 7: return "Connected game";
        case 8: return "Leaving game";
        default: return "Unknown";
    }
}

// The cases match those of statusText, so a status added there needs its colour here, or it shows
// in the dark red of unknown ones.
ImVec4 WebStatusTexts::statusColor(int status) {
    using namespace palette;
    switch (status) {
        case 1: return colorGreenLight;
        case 2: return colorGoldLight;
        case 3: return colorBlueLight;
        case 4: return colorGreen;
        case 5: return colorRedLight;
        case 6: return colorBlue;
        case 7: return colorGold;
        case 8: return colorGoldDark;
        default: return colorRedDark;
    }
}
