/*
 * Reads separated text element by element and checks where the reading ends and whether the end
 * counts as malformed. An element is valid only when its separator follows; an empty element ends
 * the list quietly, while leftover text without a separator marks it malformed.
 */
#include "separated_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Reading {
    std::vector<std::string> elements;
    bool malformed;
};

Reading readAll(std::string_view text, char separator) {
    SeparatedList list(text, separator);
    Reading reading{{}, false};
    std::string_view element;
    while (list.next(element)) {
        // Copies the view into a string of its own. emplace_back is needed because the conversion
        // from string_view is explicit.
        reading.elements.emplace_back(element);
    }
    // Read after the loop, as an unterminated tail is only noticed when next fails.
    reading.malformed = list.isMalformed();
    return reading;
}

TEST(SeparatedListTest, EndsAtTheEndOrAnEmptyElementAndRejectsAnUnterminatedTail) {
    // In "3__5_" the empty element after "3" ends the list, so "5" is never read and nothing is
    // malformed. In "3_5" the tail is withheld and reported.
    const struct {
        const char* text;
        char separator;
        std::vector<std::string> elements;
        bool malformed;
    } cases[] = {
        {"3_5_", '_', {"3", "5"}, false},
        {"3__5_", '_', {"3"}, false},
        {"3_5", '_', {"3"}, true},
        {"", '_', {}, false},
        {"_", '_', {}, false},
        {"l*xa.b*", '*', {"l", "xa.b"}, false},
        {"l*x", '*', {"l"}, true},
        {"1_2_x_.3_4_y_.", '.', {"1_2_x_", "3_4_y_"}, false},
        {"a_b_/c_/", '/', {"a_b_", "c_"}, false},
        {"a_b_/c_", '/', {"a_b_"}, true},
        {"0a\n1b\n\n2c\n", '\n', {"0a", "1b"}, false},
        {"0a\n1b", '\n', {"0a"}, true},
    };
    for (const auto& c : cases) {
        const Reading reading = readAll(c.text, c.separator);
        EXPECT_EQ(reading.elements, c.elements) << c.text;
        EXPECT_EQ(reading.malformed, c.malformed) << c.text;
    }
}

TEST(SeparatedListTest, StaysEndedAfterTheListEnds) {
    SeparatedList list("a*", '*');
    std::string_view element;
    EXPECT_TRUE(list.next(element));
    EXPECT_FALSE(list.next(element));
    EXPECT_FALSE(list.next(element));
    EXPECT_FALSE(list.isMalformed());
}

}  // namespace
