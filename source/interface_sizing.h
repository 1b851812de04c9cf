#pragma once

#include <map>

// Design sizes at 96 DPI turned into display pixels, and font sizes into atlas indices, each
// computed once per value and scale.
class InterfaceSizing {
  public:
    // The atlas holds the regular face at 1 to 72 pixels, then the bold face at 1 to 72.
    static constexpr int kFontsPerFace = 72;

    // The scale of sizes and fonts alike.
    void setScale(float scale);
    float getScale() const { return uiScale_; }

    // Whether the size cache was made with another scale than the current one.
    bool scaleChanged() const { return uiScale_ != cachedScale_; }
    // Every cached size for the current scale.
    void rescale();
    float scaled(float value);
    // pixels times the whole part of the font scale, at most the largest font; bold fonts follow
    // the regular ones.
    int getFontIndex(int pixels, bool bold);
    // The label font size for a box of that height.
    static int fontSizeFor(int height);

  private:
    float uiScale_ = 1.0f;
    float cachedScale_ = 0.0f;
    float fontScale_ = 1.0f;
    float cachedFontScale_ = 0.0f;
    std::map<float, float> scaleCache_;
    std::map<int, int> fontIndexCache_;
};
