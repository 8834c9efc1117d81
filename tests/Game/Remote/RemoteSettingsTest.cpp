// The remote configuration's settings file: the shipped one reads, the data folder's copy wins,
// and a damaged one is named in the log and leaves a game without a configuration server.
#include <gtest/gtest.h>

#include "Engine/Base/Log.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/Resources.h"
#include "Game/Configs/RemoteSettings.h"
#include "Support/TempFolder.h"

namespace {

// The data folder is an empty temporary one, so there is no copy to win over the shipped file. The
// shipped file names no address, which means a game left as delivered asks no server.
TEST(RemoteSettingsTest, ShippedFileReads) {
    Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
    Support::TempFolder tmp;
    Engine::DataFolder::SetPath(tmp.Path());
    Engine::LogCapture log;
    const RemoteSettings s = RemoteSettings::Load();
    // Both folders are process-wide settings. They are put back so that later tests do not look
    // into a temporary folder that is gone.
    Engine::DataFolder::SetPath("");
    Engine::Resources::SetAssetsFolder("");
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_EQ(s.initialConfiguration.AdNetWorkConfigs.ActivedNetwork, "Admob");
    EXPECT_TRUE(s.initialConfiguration.RemotedConfigsUri.empty());
    EXPECT_EQ(s.cipherKeyFile, "config-key.xml");
    EXPECT_EQ(s.requestTimeoutSeconds, 10);
    EXPECT_EQ(s.fetchDeadlineSeconds, 20);
}

TEST(RemoteSettingsTest, DataFolderCopyWinsAndKeyPathsResolve) {
    Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
    Support::TempFolder tmp;
    Engine::DataFolder::SetPath(tmp.Path());
    Support::WriteWholeFile(
        tmp.File("remote.json"),
        R"({"initialConfiguration": {"RemotedConfigsUri": ["https://config.test/a"]}, "pinnedCertificate": "abc=",
                                    "cipherKeyFile": "keys/k.xml", "fetchDeadlineSeconds": 5})");
    const RemoteSettings s = RemoteSettings::Load();
    EXPECT_EQ(s.initialConfiguration.RemotedConfigsUri, std::vector<std::string>{"https://config.test/a"});
    EXPECT_EQ(s.pinnedCertificate, "abc=");
    EXPECT_EQ(s.fetchDeadlineSeconds, 5);
    // A relative key path is resolved against the data folder, an absolute one is used as it
    // stands, and an empty one stays empty and does not turn into the folder itself.
    EXPECT_EQ(s.CipherKeyPath(), tmp.File("keys/k.xml"));
    RemoteSettings absolute;
    absolute.cipherKeyFile = "/etc/velk/key.xml";
    EXPECT_EQ(absolute.CipherKeyPath(), "/etc/velk/key.xml");
    EXPECT_EQ(RemoteSettings().CipherKeyPath(), "");

    // A damaged copy: the fault is named and no server is asked.
    Support::WriteWholeFile(tmp.File("remote.json"), "{oops");
    Engine::LogCapture log;
    const RemoteSettings fallback = RemoteSettings::Load();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "remote.json is unusable (not valid JSON)"));
    EXPECT_TRUE(fallback.initialConfiguration.RemotedConfigsUri.empty());
    Engine::DataFolder::SetPath("");
    Engine::Resources::SetAssetsFolder("");
}

// The limits themselves are allowed: a timeout or deadline of 600 s, a fetch interval of 0 or of
// exactly 30 days.
TEST(RemoteSettingsTest, TheBoundsThemselvesAreAccepted) {
    struct Case {
        const char* text;
        double timeout, deadline;
        std::int64_t delay;
    };
    // Fields left out take their defaults, 10 s for a request and 20 s for the whole fetch, so the
    // second case expects a deadline of 20. The interval limit of 2592000 s is 30 times 86400, and
    // it is tried with and without an address list.
    for (const Case& c :
         {Case{R"({"requestTimeoutSeconds": 600, "fetchDeadlineSeconds": 600})", 600, 600, 0},
          Case{R"({"requestTimeoutSeconds": 0.001, "initialConfiguration": {"DelayFetchConfig": 2592000}})", 0.001, 20,
               2592000},
          Case{R"({"initialConfiguration": {"RemotedConfigsUri": ["https://a.test/"], "DelayFetchConfig": 2592000}})",
               10, 20, 2592000}}) {
        SCOPED_TRACE(c.text);
        RemoteSettings out;
        std::string why;
        ASSERT_TRUE(RemoteSettings::Parse(c.text, out, why)) << why;
        EXPECT_EQ(out.requestTimeoutSeconds, c.timeout);
        EXPECT_EQ(out.fetchDeadlineSeconds, c.deadline);
        EXPECT_EQ(out.initialConfiguration.DelayFetchConfig, c.delay);
    }
}

// The fragment is only looked for inside the message, so the wording around it can change without
// breaking a case.
struct BadSettings {
    const char* text;
    const char* fragment;
};

class RemoteSettingsErrorTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(RemoteSettingsErrorTest, NamesTheFault) {
    RemoteSettings out;
    // A value set beforehand shows that a failed Parse leaves the caller's settings as they were.
    // The pin is the field checked, and it must survive even when another field is at fault.
    out.pinnedCertificate = "kept";
    std::string why;
    EXPECT_FALSE(RemoteSettings::Parse(GetParam().text, out, why));
    EXPECT_NE(why.find(GetParam().fragment), std::string::npos) << why;
    EXPECT_EQ(out.pinnedCertificate, "kept");
}

// Several cases sit just past a limit that the test above accepts: 2592001 s against 2592000, and
// 600.001 against 600. A timeout of 0 is refused while 0.001 passes. Types are strict, so the text
// "20" is not taken as a number, and an interval of 2.5 is refused as well; for that one only the
// start of the message, naming the field, is fixed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteSettingsErrorTest,
    ::testing::Values(
        BadSettings{"[]", "expected a JSON object"},
        BadSettings{R"({"initialConfiguration": []})", "\"initialConfiguration\" must be an object"},
        BadSettings{R"({"initialConfiguration": {"RemotedConfigsUri": ["http://a.test/"]}})",
                    "not https: http://a.test/"},
        BadSettings{R"({"initialConfiguration": {"DelayFetchConfig": -5}})",
                    "DelayFetchConfig is outside 0 to 30 days"},
        BadSettings{R"({"initialConfiguration": {"DelayFetchConfig": 2592001}})",
                    "DelayFetchConfig is outside 0 to 30 days"},
        BadSettings{R"({"initialConfiguration": {"DelayFetchConfig": 2.5}})", "\"initialConfiguration\": "},
        BadSettings{R"({"pinnedCertificate": 12})", "\"pinnedCertificate\" must be text"},
        BadSettings{R"({"cipherKeyFile": true})", "\"cipherKeyFile\" must be text"},
        BadSettings{R"({"requestTimeoutSeconds": 0})", "\"requestTimeoutSeconds\" must be a number of seconds"},
        BadSettings{R"({"fetchDeadlineSeconds": "20"})", "\"fetchDeadlineSeconds\" must be a number of seconds"},
        BadSettings{R"({"fetchDeadlineSeconds": 100000})", "\"fetchDeadlineSeconds\" must be a number of seconds"},
        BadSettings{R"({"requestTimeoutSeconds": 600.001})", "\"requestTimeoutSeconds\" must be a number of seconds"}));

} // namespace
