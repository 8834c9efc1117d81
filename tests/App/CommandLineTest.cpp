/*
 * Checks the command-line parser through its two entry points: an argc/argv pair and a plain list
 * of words. The cases cover the defaults, accepted spellings, rejected input with the wording of
 * its error, and the usage text. Accepted and rejected values sit next to each other at some
 * limits, so a shifted range check shows up here.
 */
#include "App/CommandLine.h"

#include "Support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace App;

// An empty word list must succeed. The seed stays unset rather than zero, so a caller can tell no
// seed from a seed of 0.
TEST(CommandLine, Defaults) {
    CommandLineResult r = ParseCommandLine(std::vector<std::string>{});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_DOUBLE_EQ(r.options.fixedDt, 1.0 / 60.0);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_TRUE(r.options.acceptOffers);
}

TEST(CommandLine, GoodOptions) {
    Support::TempFolder t;
    // The folder has to exist, since a path that is not a folder is refused; the space in its name
    // checks that the path is kept whole.
    const std::string assets = t.File("a b");
    std::filesystem::create_directory(assets);
    const std::string assetsOption = "--assets=" + assets;
    // Mixes the two spellings, a value in the next word and a value after '='. The first entry is
    // the program name, which the list form does not take. Seed 4294967295 is the largest 32-bit
    // unsigned value; one more is refused in the bad cases.
    const char* argv[] = {"velk",   "--headless", "--frames",   "10",     "--fixed-dt=0.5",
                          "--seed", "4294967295", "--data-dir", "/tmp/d", assetsOption.c_str(),
                          "--size", "720x1280"};
    CommandLineResult r = ParseCommandLine(static_cast<int>(std::size(argv)), argv);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.5);
    // The seed is optional, and an unset one compares unequal to any number, so this also proves
    // that it was set.
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.assetsDir, assets);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_TRUE(ParseCommandLine(std::vector<std::string>{"-h"}).options.help);
    EXPECT_FALSE(ParseCommandLine(std::vector<std::string>{"--offers", "decline"}).options.acceptOffers);
    // The capital letter shows that the value is matched without regard to case here.
    EXPECT_TRUE(ParseCommandLine(std::vector<std::string>{"--offers=Accept"}).options.acceptOffers);
}

TEST(CommandLine, BadOptionsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* errorFragment;
    };
    // A word such as --headless is not taken as the value of --frames, yet -5 is, and fails on its
    // range instead. Numbers too big for the type, such as 18446744073709551616 (2^64), must
    // report a range error rather than wrap round: cut to 32 bits, that seed would become 0. The
    // /etc/passwd case names something that exists but is a file, not a folder.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--frames="}, "--frames needs a value"},
        {{"--frames", "ten"}, "not a whole number"},
        {{"--frames", "10.5"}, "not a whole number"},
        {{"--frames", "0"}, "out of range"},
        {{"--frames", "-5"}, "out of range"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--fixed-dt", "fast"}, "not a number of seconds"},
        {{"--fixed-dt", "0"}, "out of range"},
        {{"--fixed-dt", "2"}, "out of range"},
        {{"--fixed-dt", "nan"}, "not a number of seconds"},
        {{"--seed", "-1"}, "out of range"},
        {{"--seed", "12ab"}, "not a whole number"},
        {{"--seed", "4294967296"}, "out of range"},
        {{"--seed", "18446744073709551616"}, "out of range"},
        {{"--size", "1280"}, "not WIDTHxHEIGHT"},
        {{"--size", "x720"}, "not WIDTHxHEIGHT"},
        {{"--size", "1280x-720"}, "not WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "out of range"},
        {{"--size", "100000x720"}, "out of range"},
        {{"--headless=yes"}, "takes no value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        // An empty word (a script's unset variable) must not quietly mean the player's own folder.
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a value"},
        {{"--assets", ""}, "--assets needs a value"},
        {{"--assets="}, "--assets needs a value"},
        {{"--headless", "--assets", "", "--frames", "3"}, "--assets needs a value"},
        {{"--assets", "/nonexistent/velk-assets"}, "--assets: '/nonexistent/velk-assets' is not a folder"},
        {{"--assets=/etc/passwd"}, "is not a folder"},
        {{"--offers", "maybe"}, "--offers: 'maybe' is not one of accept, decline"},
        {{"--offers"}, "--offers needs a value"},
    };
    // The trace adds the joined words to a failure message, and the EXPECT checks let the
    // remaining cases run after one fails. Only a fragment of the error is compared, so the
    // wording around it may change.
    for (const Case& c : cases) {
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        CommandLineResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.errorFragment), std::string::npos) << r.error;
    }
}

// The list is written by hand, so a new option must be added here to be checked.
TEST(CommandLine, UsageListsEveryOption) {
    std::string usage = CommandLineUsage("velk");
    for (const char* opt :
         {"--headless", "--frames", "--fixed-dt", "--seed", "--data-dir", "--assets", "--size", "--offers", "--help"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}
