/*
 * Checks how settings are built from named text values, and what happens to values that are turned
 * away. Each test goes through one helper that hands a map to the reader as its lookup, so the
 * inputs come from the test and not from the process environment. The results are read from two
 * places: the fields, and the list of problems that a refused value adds to.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The lookup answers null for a name that is not in the map, which keeps "not set" apart from "set
// to empty text"; the latter is a refused value for hosts and ports. The pointer it returns
// belongs to the map's own string, so it holds only while the map lives. A map written inline at
// the call lasts until that call has returned.
Settings readFrom(const std::map<std::string, std::string>& environment) {
    return Settings::fromLookup([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(Settings, DefaultsWhenNothingIsSet) {
    const Settings settings = readFrom({});
    EXPECT_EQ(settings.webHost, "localhost");
    EXPECT_EQ(settings.webPort, 443);
    EXPECT_EQ(settings.gameHost, "localhost");
    EXPECT_EQ(settings.gamePort, 1337);
    EXPECT_EQ(settings.clockReply, "00000000");
    EXPECT_EQ(settings.editorUser, "");
    EXPECT_TRUE(settings.problems.empty());
}

TEST(Settings, TakesEveryVariable) {
    const Settings settings = readFrom({{"BRACKWATER_WEB_HOST", "web.test"},
                                        {"BRACKWATER_WEB_PORT", "8443"},
                                        {"BRACKWATER_GAME_HOST", "127.0.0.1"},
                                        {"BRACKWATER_GAME_PORT", "40000"},
                                        {"BRACKWATER_CLOCK_REPLY", "ab12CD34"},
                                        {"BRACKWATER_EDITOR_USER", "builder"}});
    EXPECT_EQ(settings.webHost, "web.test");
    EXPECT_EQ(settings.webPort, 8443);
    EXPECT_EQ(settings.gameHost, "127.0.0.1");
    EXPECT_EQ(settings.gamePort, 40000);
    EXPECT_EQ(settings.clockReply, "ab12CD34");
    EXPECT_EQ(settings.editorUser, "builder");
    EXPECT_TRUE(settings.problems.empty());

    // 250 letters and ".de" make 253 characters, the longest host shown to be accepted. The
    // refusal test below starts at 254.
    const std::string longestHost = std::string(250, 'a') + ".de";
    EXPECT_EQ(readFrom({{"BRACKWATER_GAME_HOST", longestHost}}).gameHost, longestHost);
}

TEST(Settings, RefusedValuesKeepTheirDefaultAndAreReported) {
    const std::string tooLongHost = std::string(251, 'a') + ".de";
    // 1,048,576 characters. The case table keeps bare pointers into this string and the one above,
    // so both must be declared before it and outlive it.
    const std::string hugeHost(1 << 20, 'h');
    struct Case {
        const char* name;
        const char* value;
    };
    // The two ports have different upper limits: the game port already refuses 65535, while the
    // web port is tried at 65536. The clock reply must have exactly eight characters, so seven and
    // nine both fail.
    const Case cases[] = {
        {"BRACKWATER_WEB_HOST", ""},         {"BRACKWATER_WEB_PORT", "0"},
        {"BRACKWATER_WEB_PORT", "65536"},    {"BRACKWATER_WEB_PORT", "44x"},
        {"BRACKWATER_WEB_PORT", " 443"},     {"BRACKWATER_WEB_PORT", ""},
        {"BRACKWATER_GAME_PORT", "65535"},   {"BRACKWATER_GAME_PORT", "-1"},
        {"BRACKWATER_GAME_HOST", ""},        {"BRACKWATER_CLOCK_REPLY", "1234567"},
        {"BRACKWATER_CLOCK_REPLY", "123456789"}, {"BRACKWATER_CLOCK_REPLY", "1234*678"},
        {"BRACKWATER_WEB_HOST", "web.test\r\n"}, {"BRACKWATER_GAME_HOST", "game host"},
        {"BRACKWATER_GAME_HOST", "user@game.test"}, {"BRACKWATER_WEB_HOST", tooLongHost.c_str()},
        {"BRACKWATER_WEB_HOST", hugeHost.c_str()},
    };
    const Settings defaults = readFrom({});
    // One variable is set per round, so the other fields must keep their defaults too, and exactly
    // one problem may be listed.
    for (const Case& refused : cases) {
        SCOPED_TRACE(std::string(refused.name) + "=" + refused.value);
        const Settings settings = readFrom({{refused.name, refused.value}});
        EXPECT_EQ(settings.webHost, defaults.webHost);
        EXPECT_EQ(settings.webPort, defaults.webPort);
        EXPECT_EQ(settings.gameHost, defaults.gameHost);
        EXPECT_EQ(settings.gamePort, defaults.gamePort);
        EXPECT_EQ(settings.clockReply, defaults.clockReply);
        // An assertion that ends the test, because the next line indexes the first problem.
        ASSERT_EQ(settings.problems.size(), 1u);
        EXPECT_NE(settings.problems[0].find(refused.name), std::string::npos);
    }
}

}  // namespace
