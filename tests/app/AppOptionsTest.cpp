/*
 * Checks the command line parser: its defaults, where the data folder comes from, both ways to
 * write a value, and the messages for bad input. The parser returns either options or an error,
 * and std::get throws when the other one is held, which fails the test.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace quarvel::app {
namespace {

// Passes no XDG data folder and a fixed home, so results do not depend on the machine's
// environment.
OptionsResult parse(std::vector<std::string_view> args) {
    return parseAppOptions(args, std::nullopt, std::string("/home/u"));
}

TEST(AppOptions, DefaultsWithoutArguments) {
    const auto options = std::get<AppOptions>(parse({}));
    EXPECT_EQ(options.port, 8517);
    EXPECT_EQ(options.dataDir, "/home/u/.local/share/quarvel");
    EXPECT_TRUE(options.openBrowser);
    EXPECT_FALSE(options.configUrl);
    EXPECT_FALSE(options.language);
}

TEST(AppOptions, XdgDataHomeWins) {
    const std::vector<std::string_view> none;
    // Both folders are given, so the result shows which one is preferred.
    const auto options =
        std::get<AppOptions>(parseAppOptions(none, std::string("/x"), std::string("/home/u")));
    EXPECT_EQ(options.dataDir, "/x/quarvel");
}

TEST(AppOptions, AcceptsEveryOptionInBothSpellings) {
    // Mixes values after a space with values after an equals sign; port 0 is the lowest one
    // accepted, and --help does not stop the other options from being read.
    const auto options =
        std::get<AppOptions>(parse({"--port", "0", "--data-dir=/d", "--config-url",
                                    "https://h/c.json", "--lang=de", "--no-browser", "--help"}));
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.dataDir, "/d");
    EXPECT_EQ(options.configUrl, "https://h/c.json");
    EXPECT_EQ(options.language, "de");
    EXPECT_FALSE(options.openBrowser);
    EXPECT_TRUE(options.showHelp);
}

// messagePart needs to be only a piece of the message, so the wording around it may change.
struct BadCase {
    std::vector<std::string_view> args;
    const char* messagePart;
};

TEST(AppOptions, RejectsBadOptionsWithAClearMessage) {
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--port"}, "--port needs a value"},
        {{"--port", "70000"}, "from 0 to 65535"},
        {{"--port", "-1"}, "from 0 to 65535"},
        {{"--port=8x"}, "from 0 to 65535"},
        {{"--data-dir="}, "must not be empty"},
        {{"--config-url", "file:///etc/passwd"}, "http:// or https://"},
        {{"--lang", "d"}, "language code"},
        {{"--lang", "de;rm"}, "language code"},
        {{"--no-browser=yes"}, "takes no value"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        // ASSERT ends the test at the first case that is accepted, because std::get below needs an
        // error. front() needs at least one argument in each case.
        ASSERT_TRUE(std::holds_alternative<OptionError>(result)) << c.args.front();
        EXPECT_NE(std::get<OptionError>(result).message.find(c.messagePart), std::string::npos)
            << std::get<OptionError>(result).message;
    }
}

} // namespace
} // namespace quarvel::app
