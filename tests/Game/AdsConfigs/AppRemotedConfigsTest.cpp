/*
 * Checks how the ad configuration record is read from and written to JSON, and how network names
 * are parsed. TryFromJson reports failure with a reason and leaves the caller's record untouched,
 * while FromJson logs a warning and returns a default record. ToJson is tested by reading its
 * output back. The network parser follows the same rule as TryFromJson: on failure its output
 * keeps the old value.
 */
#include "Game/AdsConfigs/AppRemotedConfigs.h"
#include "Game/AdsConfigs/AdNetworks.h"

#include "Engine/Base/Log.h"

#include <gtest/gtest.h>

using namespace ZAdService;

// The unknown member is ignored rather than refused. The delay of 86400000000 is beyond 32 bits,
// so it also shows that the field is read at 64-bit width.
TEST(AppRemotedConfigsTest, ReadsEveryMemberByItsName) {
    const auto r = AppRemotedConfigs::FromJson(R"({
        "AdNetWorkConfigs": {"ActivedNetwork": "Admob"},
        "RemotedConfigsUri": ["https://127.0.0.1:9/a", "https://127.0.0.1:9/b"],
        "DelayFetchConfig": 86400000000,
        "NewUpdateAppUri": "https://example.invalid/app",
        "AppVersion": 7,
        "SomethingElse": {"x": 1}
    })");
    EXPECT_EQ(r.AdNetWorkConfigs.ActivedNetwork, "Admob");
    ASSERT_EQ(r.RemotedConfigsUri.size(), 2u);
    EXPECT_EQ(r.RemotedConfigsUri[1], "https://127.0.0.1:9/b");
    EXPECT_EQ(r.DelayFetchConfig, 86400000000LL);
    EXPECT_EQ(r.NewUpdateAppUri, "https://example.invalid/app");
    EXPECT_EQ(r.AppVersion, 7);
}

TEST(AppRemotedConfigsTest, AbsentMembersStayEmpty) {
    AppRemotedConfigs r;
    ASSERT_TRUE(AppRemotedConfigs::TryFromJson(R"({"DelayFetchConfig": 5})", r));
    EXPECT_EQ(r.AdNetWorkConfigs.ActivedNetwork, "");
    EXPECT_TRUE(r.RemotedConfigsUri.empty());
    EXPECT_EQ(r.DelayFetchConfig, 5);
    EXPECT_EQ(r.NewUpdateAppUri, "");
    EXPECT_EQ(r.AppVersion, 0);
    // r still holds the delay of 5 from the first read. Ending up equal to a default record shows
    // that a successful read replaces the whole record instead of merging, and that null counts as
    // absent.
    ASSERT_TRUE(AppRemotedConfigs::TryFromJson(R"({"AdNetWorkConfigs": {}, "AppVersion": null})", r));
    EXPECT_EQ(r, AppRemotedConfigs{});
}

TEST(AppRemotedConfigsTest, WritesWhatItReads) {
    AppRemotedConfigs r;
    r.AdNetWorkConfigs.ActivedNetwork = "zelvo";
    // The quotes inside the second address must be escaped on writing, or the text could not be
    // read back.
    r.RemotedConfigsUri = {"https://127.0.0.1:1/x", "https://127.0.0.1:2/\"quoted\""};
    r.DelayFetchConfig = -3;
    r.NewUpdateAppUri = "u";
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // literal.
    r.AppVersion = -2147483647 - 1;
    AppRemotedConfigs back;
    ASSERT_TRUE(AppRemotedConfigs::TryFromJson(r.ToJson(), back));
    EXPECT_EQ(back, r);
    EXPECT_NE(r.ToJson().find("\"ActivedNetwork\":\"zelvo\""), std::string::npos);
}

TEST(AppRemotedConfigsTest, MalformedTextLogsAndGivesTheDefaults) {
    // Broken syntax, a wrong root type, wrong member types and numbers that do not fit.
    // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit delay; 4294967296 is 2^32,
    // which would become 0 if cut to 32 bits.
    const char* cases[] = {
        "",
        "{",
        "[1,2]",
        "\"Admob\"",
        R"({"AdNetWorkConfigs": "Admob"})",
        R"({"AdNetWorkConfigs": {"ActivedNetwork": 0}})",
        R"({"RemotedConfigsUri": "https://127.0.0.1/"})",
        R"({"RemotedConfigsUri": ["ok", 3]})",
        R"({"DelayFetchConfig": "60"})",
        R"({"DelayFetchConfig": 1.5})",
        R"({"DelayFetchConfig": 18446744073709551615})",
        R"({"AppVersion": 4294967296})",
        R"({"NewUpdateAppUri": false})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        AppRemotedConfigs kept;
        // A value that differs from the default, so a reset record would be noticed.
        kept.AppVersion = 9;
        std::string why;
        EXPECT_FALSE(AppRemotedConfigs::TryFromJson(text, kept, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(kept.AppVersion, 9) << "a failed read leaves the record alone";
        Engine::LogCapture log;
        EXPECT_EQ(AppRemotedConfigs::FromJson(text), AppRemotedConfigs{});
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Ad configuration: unreadable record"));
    }
}

// A downloaded text nested far deeper than any configuration is refused while it is read.
TEST(AppRemotedConfigsTest, DeeplyNestedTextIsRefusedUnread) {
    // The brackets balance, so syntax is not the problem. An array is also the wrong type for this
    // member, which is why the reason must mention nesting.
    const std::string deep = "{\"AdNetWorkConfigs\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    AppRemotedConfigs r;
    std::string why;
    EXPECT_FALSE(AppRemotedConfigs::TryFromJson(deep, r, &why));
    EXPECT_NE(why.find("nested"), std::string::npos) << why;
}

TEST(AppRemotedConfigsTest, TextThatIsNotUtf8IsStillWritten) {
    AppRemotedConfigs r;
    // The explicit length of 4 is "bad" plus the byte 0xFF, which never occurs in UTF-8. Only the
    // first three characters are compared afterwards, leaving open what becomes of that byte.
    r.NewUpdateAppUri = std::string("bad\xff", 4);
    AppRemotedConfigs back;
    ASSERT_TRUE(AppRemotedConfigs::TryFromJson(r.ToJson(), back));
    EXPECT_EQ(back.NewUpdateAppUri.substr(0, 3), "bad");
}

TEST(AdNetworksTest, ParsesNamesInAnyCaseAndNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"Admob", true, 0},  {"admob", true, 0},   {"ADMOB", true, 0}, {" Admob ", true, 0},
        {"0", true, 0},      {"Zelvo", true, 1},   {"zElVo", true, 1}, {"1", true, 1},
        {"2", true, 2},      {"-1", true, -1},     {"", false, 0},     {"  ", false, 0},
        {"Unity", false, 0}, {"Admobx", false, 0}, {"1.0", false, 0},  {"99999999999", false, 0},
        {"-", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 42 is no expected result, so finding it afterwards proves that a failed parse wrote
        // nothing. Numbers without a name, such as 2 and -1, still parse; a number too large for
        // an int does not.
        AdNetworks v = static_cast<AdNetworks>(42);
        EXPECT_EQ(TryParseAdNetworks(c.text, v), c.ok);
        EXPECT_EQ(static_cast<int>(v), c.ok ? c.value : 42);
    }
    EXPECT_EQ(ToString(AdNetworks::Admob), "Admob");
    EXPECT_EQ(ToString(AdNetworks::Zelvo), "Zelvo");
    // A value without a name is written as its number, which the parser accepts again.
    EXPECT_EQ(ToString(static_cast<AdNetworks>(2)), "2");
}
