/*
 * Checks that a command word and its arguments become one request path, and that argument values
 * are percent-encoded.
 */
#include <gtest/gtest.h>

#include "web_command.h"

namespace {

TEST(WebCommand, ArgumentsFollowTheWordInOrder) {
    EXPECT_EQ(WebCommand("getStatus").path(), "/command.php?getStatus");
    EXPECT_EQ(WebCommand("answerParty").argument("targetUsername", "bob").argument("action", -1).path(),
              "/command.php?answerParty&targetUsername=bob&action=-1");
}

TEST(WebCommand, ValuesArePercentEncodedAsQueryComponents) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // Encoding works byte by byte, so the two bytes C3 BC become %C3%BC. A space becomes %20, not
    // a plus sign. The split literal stops the hex escape from swallowing the "e".
    const Case cases[] = {
        {"Alice-01_x.y~z", "Alice-01_x.y~z"},
        {"a&b=c", "a%26b%3Dc"},
        {"1+1 %", "1%2B1%20%25"},
        {"02_00_04_01_///", "02_00_04_01_%2F%2F%2F"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr%C3%BC%C3%9Fe"},
        {"#?;\"", "%23%3F%3B%22"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebCommand::encodeValue(c.value), c.encoded) << c.value;
    }
}

}  // namespace
