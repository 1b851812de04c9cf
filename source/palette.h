/*
 * Holds a fixed set of ImGui colours as inline constants, so all sources that include it share one
 * object per colour. The interface colours go through fromBytes, which turns bytes into the 0 to 1
 * floats ImGui takes, while the minimap colours are written as floats directly. All of them are
 * const, so a tint with another alpha needs its own constant or a changed copy.
 */
#pragma once

#include <imgui.h>

// The interface's fixed colours. Components are bytes / 255; a name ending in 25, 50 or 75 has that
// alpha in hundredths, every other alpha 1.
namespace palette {

// A palette colour from its bytes and alpha.
inline ImVec4 fromBytes(int red, int green, int blue, float alpha = 1.0f) {
    // The casts come before the division because whole-number division would turn 54 / 255 into 0
    // instead of about 0.212. Nothing is clamped: a byte above 255 gives a component above 1.
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, alpha};
}

inline const ImVec4 colorBlack = fromBytes(0, 0, 0);
// Alpha is 0 here although the name carries no number.
inline const ImVec4 colorTransparent = fromBytes(0, 0, 0, 0.0f);
// The bytes become about 0.212, 0.412 and 0.702. The 25, 50 and 75 variants repeat them by hand,
// so a change of this blue has to be made in all four lines.
inline const ImVec4 colorBlue = fromBytes(54, 105, 179);
inline const ImVec4 colorBlue25 = fromBytes(54, 105, 179, 0.25f);
inline const ImVec4 colorBlue50 = fromBytes(54, 105, 179, 0.50f);
inline const ImVec4 colorBlue75 = fromBytes(54, 105, 179, 0.75f);
// The dark shades hold about 0.68 of the plain colour's bytes: 54 gives 37 and 179 gives 122.
inline const ImVec4 colorBlueDark = fromBytes(37, 72, 122);
inline const ImVec4 colorBlueLight = fromBytes(115, 155, 213);
inline const ImVec4 colorBlueLight75 = fromBytes(115, 155, 213, 0.75f);
inline const ImVec4 colorBlueLighter = fromBytes(179, 201, 232);
inline const ImVec4 colorGrey = fromBytes(116, 116, 116);
inline const ImVec4 colorGreyDark = fromBytes(79, 79, 79);
// These three fade the dark grey, not colorGrey, so their bytes must follow colorGreyDark.
inline const ImVec4 colorGreyDark25 = fromBytes(79, 79, 79, 0.25f);
inline const ImVec4 colorGreyDark50 = fromBytes(79, 79, 79, 0.50f);
inline const ImVec4 colorGreyDark75 = fromBytes(79, 79, 79, 0.75f);
inline const ImVec4 colorGreyLight = fromBytes(164, 164, 164);
inline const ImVec4 colorGreen = fromBytes(75, 158, 90);
inline const ImVec4 colorGreen25 = fromBytes(75, 158, 90, 0.25f);
inline const ImVec4 colorGreen50 = fromBytes(75, 158, 90, 0.50f);
inline const ImVec4 colorGreenDark = fromBytes(51, 107, 61);
inline const ImVec4 colorGreenLight = fromBytes(132, 197, 144);
inline const ImVec4 colorGreenLighter = fromBytes(188, 223, 194);
inline const ImVec4 colorPaleBlue = fromBytes(188, 206, 248);
inline const ImVec4 colorNearBlack = fromBytes(11, 11, 11);
inline const ImVec4 colorNearBlack25 = fromBytes(11, 11, 11, 0.25f);
inline const ImVec4 colorNearBlack50 = fromBytes(11, 11, 11, 0.50f);
inline const ImVec4 colorLavender = fromBytes(152, 168, 248);
inline const ImVec4 colorCharcoal = fromBytes(24, 24, 24);
inline const ImVec4 colorMint = fromBytes(205, 252, 246);
inline const ImVec4 colorOffWhite = fromBytes(250, 247, 240);
inline const ImVec4 colorSilver = fromBytes(234, 234, 234);
inline const ImVec4 colorRed = fromBytes(172, 61, 61);
inline const ImVec4 colorRed25 = fromBytes(172, 61, 61, 0.25f);
inline const ImVec4 colorRed50 = fromBytes(172, 61, 61, 0.50f);
inline const ImVec4 colorRed75 = fromBytes(172, 61, 61, 0.75f);
inline const ImVec4 colorRedDark = fromBytes(117, 42, 42);
inline const ImVec4 colorRedLight = fromBytes(208, 121, 121);
inline const ImVec4 colorRedLight75 = fromBytes(208, 121, 121, 0.75f);
inline const ImVec4 colorRedLighter = fromBytes(229, 181, 181);
inline const ImVec4 colorWhite = fromBytes(255, 255, 255);
inline const ImVec4 colorWhite25 = fromBytes(255, 255, 255, 0.25f);
inline const ImVec4 colorWhite50 = fromBytes(255, 255, 255, 0.50f);
inline const ImVec4 colorWhite75 = fromBytes(255, 255, 255, 0.75f);
inline const ImVec4 colorGold = fromBytes(206, 175, 26);
inline const ImVec4 colorGoldDark = fromBytes(141, 120, 18);
inline const ImVec4 colorGoldLight = fromBytes(235, 211, 94);
// The translucent golds repeat the bytes of colorGoldLight; colorGold itself has no translucent
// variant.
inline const ImVec4 colorGoldLight25 = fromBytes(235, 211, 94, 0.25f);
inline const ImVec4 colorGoldLight50 = fromBytes(235, 211, 94, 0.50f);
inline const ImVec4 colorGoldLight75 = fromBytes(235, 211, 94, 0.75f);
inline const ImVec4 colorGoldLighter = fromBytes(244, 231, 167);

// Minimap cells by kind.
inline const ImVec4 minimapColor0{0.61f, 0.46f, 0.33f, 1.0f};
// These fractions are final and must not pass through fromBytes, which would divide them by 255
// again.
inline const ImVec4 minimapColor1{0.36f, 0.64f, 0.51f, 1.0f};
inline const ImVec4 minimapColor2{0.98f, 0.95f, 0.81f, 1.0f};
inline const ImVec4 minimapColor3{0.31f, 0.29f, 0.23f, 1.0f};
inline const ImVec4 minimapColor4{0.21f, 0.36f, 0.32f, 1.0f};
inline const ImVec4 minimapColor5{0.52f, 0.52f, 0.51f, 1.0f};
inline const ImVec4 minimapColor6{0.30f, 0.31f, 0.32f, 1.0f};
inline const ImVec4 minimapColor7{0.73f, 0.82f, 0.87f, 1.0f};
inline const ImVec4 minimapColorOther{0.16f, 0.29f, 0.37f, 1.0f};

}  // namespace palette
