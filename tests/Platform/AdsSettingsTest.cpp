// The ad SDK stand-in's settings: the JSON file in the data folder and the command-line options.
#include "Platform/Ads/AdsSettings.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Platform::Ads;

TEST(AdsSettingsTest, ReadsEveryMemberAndKeepsWhatIsAbsent) {
    AdsSettings s;
    // The unknown member is ignored and does not turn the result to false.
    EXPECT_TRUE(s.ReadJson(R"({"fill": 0.25, "loadLatency": 2, "loadFailure": 0.5, "rewardTiming": "afterClose",
        "interstitialCountdown": 3, "rewardedCountdown": 9, "startupLatency": 0, "consentGiven": false,
        "startupFails": true, "seed": 12, "unknown": 1})"));
    EXPECT_DOUBLE_EQ(s.fill, 0.25);
    EXPECT_DOUBLE_EQ(s.loadLatency, 2);
    EXPECT_DOUBLE_EQ(s.loadFailure, 0.5);
    EXPECT_EQ(s.rewardTiming, RewardTiming::AfterClose);
    EXPECT_DOUBLE_EQ(s.interstitialCountdown, 3);
    EXPECT_DOUBLE_EQ(s.rewardedCountdown, 9);
    EXPECT_DOUBLE_EQ(s.startupLatency, 0);
    EXPECT_FALSE(s.consentGiven);
    EXPECT_TRUE(s.startupFails);
    EXPECT_EQ(s.seed, 12u);
    AdsSettings d;
    // The noAds member is a shorthand that sets the fill to 0 and leaves the rest, such as the
    // latency, at its default.
    EXPECT_TRUE(d.ReadJson(R"({"noAds": true})"));
    EXPECT_EQ(d.fill, 0);
    EXPECT_DOUBLE_EQ(d.loadLatency, AdsSettings{}.loadLatency);
}

TEST(AdsSettingsTest, BadMembersAreSkippedWithALogLine) {
    const char* cases[] = {
        R"({"fill": 1.5})",
        R"({"fill": "1"})",
        R"({"loadFailure": -0.1})",
        R"({"loadLatency": 1e9})",
        R"({"rewardTiming": "later"})",
        R"({"consentGiven": 1})",
        "[1]",
        "{",
        "",
    };
    // The cases cover numbers out of range, wrong types, an unknown timing word and text that is
    // not a JSON object.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Engine::LogCapture log;
        AdsSettings s;
        EXPECT_FALSE(s.ReadJson(text));
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Ads settings: "));
        // A fresh object supplies the defaults, so the check holds even if the default values
        // change.
        AdsSettings d;
        EXPECT_EQ(s.fill, d.fill);
        EXPECT_EQ(s.loadLatency, d.loadLatency);
        EXPECT_EQ(s.loadFailure, d.loadFailure);
        EXPECT_EQ(s.rewardTiming, d.rewardTiming);
        EXPECT_EQ(s.consentGiven, d.consentGiven);
    }
}

TEST(AdsSettingsTest, TakesItsOptionsAndLeavesTheOthers) {
    // Mixes both spellings, "--name value" and "--name=value", with options that belong to other
    // parts of the program.
    std::vector<std::string> args = {"--headless",      "--ads-fill", "0.5", "--frames",     "10",
                                     "--ads-latency=0", "--ads-fail", "0.1", "--ads-reward", "after",
                                     "--ads-countdown", "2"};
    AdsOverrides o;
    std::string error;
    ASSERT_TRUE(AdsSettings::TakeCommandLine(args, o, &error)) << error;
    // The list is edited in place: ad options go out together with their values, and the others
    // keep their order.
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--frames", "10"}));
    AdsSettings s;
    s.Apply(o);
    EXPECT_DOUBLE_EQ(s.fill, 0.5);
    EXPECT_DOUBLE_EQ(s.loadLatency, 0);
    EXPECT_DOUBLE_EQ(s.loadFailure, 0.1);
    EXPECT_EQ(s.rewardTiming, RewardTiming::AfterClose);
    // The single countdown option sets both the interstitial and the rewarded countdown.
    EXPECT_DOUBLE_EQ(s.interstitialCountdown, 2);
    EXPECT_DOUBLE_EQ(s.rewardedCountdown, 2);

    std::vector<std::string> none = {"--no-ads"};
    AdsOverrides n;
    ASSERT_TRUE(AdsSettings::TakeCommandLine(none, n, &error));
    EXPECT_TRUE(none.empty());
    AdsSettings t;
    t.Apply(n);
    EXPECT_EQ(t.fill, 0);
    EXPECT_FALSE(AdsSettings::CommandLineUsage().empty());
}

TEST(AdsSettingsTest, BadOptionsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--ads-fill"},
        {"--ads-fill", "2"},
        {"--ads-fill", "x"},
        {"--ads-fail", "-1"},
        {"--ads-latency", "--headless"},
        {"--ads-reward", "soon"},
        {"--ads-countdown=abc"},
        {"--ads-bogus", "1"},
        {"--ads-fill="},
    };
    // Taken by value because TakeCommandLine edits the list it is given.
    for (auto args : cases) {
        SCOPED_TRACE(args[0]);
        AdsOverrides o;
        std::string error;
        // An option followed by another option, as in "--ads-latency --headless", is refused
        // because that word is not a number.
        EXPECT_FALSE(AdsSettings::TakeCommandLine(args, o, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AdsSettingsTest, TheFileInTheDataFolderIsReadAndTheOptionsWin) {
    Support::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Engine::DataFolder::SetPath(folder.Path());
    Support::WriteWholeFile(folder.File("ads.json"), R"({"fill": 0.3, "loadLatency": 4})");
    AdsOverrides o;
    o.loadLatency = 1;
    AdsSettings::Configure(o);
    // The file gives 0.3 and 4. Only the latency is overridden, so the fill stays 0.3 while the
    // latency becomes 1.
    EXPECT_DOUBLE_EQ(AdsSettings::Current().fill, 0.3);
    EXPECT_DOUBLE_EQ(AdsSettings::Current().loadLatency, 1);
    std::filesystem::remove(folder.File("ads.json"));
    // Configure starts from the defaults each time, so the 0.3 read earlier does not linger.
    AdsSettings::Configure({});
    EXPECT_DOUBLE_EQ(AdsSettings::Current().fill, 1) << "no file: the defaults";
    // The settings and the data folder path are shared by the whole process, so both are reset for
    // the tests that follow.
    AdsSettings::Current() = AdsSettings{};
    Engine::DataFolder::SetPath("");
}
