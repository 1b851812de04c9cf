/*
 * Checks how text is broken into lines for a given width, then how a text node stores that width.
 * The measuring function is passed in, so the wrapping cases use a made-up font whose widths can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/node_file.h"
#include "engine/object_text.h"
#include "engine/text_wrap.h"
#include "scene_test_support.h"

namespace {

// Every character half an em wide, spaces included.
float halfEmPerCharacter(std::string_view text) {
    // Counts bytes, which equals characters for the plain ASCII texts used here.
    return 0.5f * static_cast<float>(text.size());
}

// Copies the returned views into strings so that they compare with the expected lists.
std::vector<std::string> wrap(std::string_view text, float width) {
    std::vector<std::string> lines;
    for (const std::string_view line : engine::wrapText(text, width, halfEmPerCharacter)) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(TextWrapTest, WordsWrapOntoLinesWithinTheWidth) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"deal two damage", 0.0f, {"deal two damage"}},     // no width: one line
        {"deal two damage", 4.0f, {"deal two", "damage"}},  // "deal two" is exactly 4
        {"deal two damage", 3.5f, {"deal", "two", "damage"}},
        {"  spaced   out  ", 3.0f, {"spaced", "out"}},                 // outer spaces go
        {"a unbreakableword b", 2.0f, {"a", "unbreakableword", "b"}},  // too long stays whole
        {"one\ntwo three", 10.0f, {"one", "two three"}},               // feeds still break
        {"one\n\ntwo", 10.0f, {"one", "", "two"}},
        {"", 2.0f, {""}},
    };
    // "spaced" measures 6 * 0.5 = 3 and just fits, but "spaced out" would need 5. Empty text still
    // yields one empty line.
    for (const Case& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
    }
}

class TextNodeTest : public SceneTest {};

TEST_F(TextNodeTest, WrapWidthComesFromNodeFilesAndSurvivesCloning) {
    ASSERT_TRUE(engine::testing::startHeadless(fixtureData()));
    engine::ObjectTextPtr text = engine::ObjectText::cast(engine::NodeFile::load("wrapped_text.node"));
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->getWrapWidth(), 5.5f);
    EXPECT_FLOAT_EQ(engine::ObjectText::cast(text->clone())->getWrapWidth(), 5.5f);
    // A negative width is stored as 0, which means no wrapping.
    text->setWrapWidth(-1.0f);
    EXPECT_FLOAT_EQ(text->getWrapWidth(), 0.0f);
}

}  // namespace
