/*
 * Pins down the base64 encoder and decoder: known pairs in both directions, all byte values, and
 * the decoder's lenient handling of odd input. Only a wrong length gives the error text; foreign
 * characters are decoded by plain arithmetic.
 */
#include <gtest/gtest.h>

#include <string>

#include "base64.h"

TEST(Base64, RfcVectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(plain), encoded) << plain;
        EXPECT_EQ(base64Decode(encoded), plain) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    // Lengths 254, 255 and 256 leave remainders 2, 0 and 1 when divided by 3, so every padding
    // form occurs. They encode to 340, 340 and 344 characters.
    for (std::size_t length = bytes.size() - 2; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        const std::string encoded = base64Encode(part);
        EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(base64Decode(encoded), part);
    }
}

TEST(Base64, WrongLengthYieldsErrorText) {
    for (const char* text : {"YQ", "Y", "YWJjZ", "YWJjZGU"}) {
        EXPECT_EQ(base64Decode(text), "ERROR") << text;
    }
}

TEST(Base64, ForeignCharactersAndInnerPaddingAreNotRejected) {
    // "=" inside a group counts as zero bits.
    EXPECT_EQ(base64Decode("Y=Jj"), std::string("\x60\x02\x63", 3));
    // A foreign character counts as 64: one bit more than its position holds.
    EXPECT_EQ(base64Decode("YWJ*"), std::string("\x61\x62\x80", 3));
    // W leaves 0x60 in the second byte, and 64 shifted down by two bits adds 0x10, giving 0x70.
    EXPECT_EQ(base64Decode("YW\xff="), std::string("\x61\x70", 2));
}
