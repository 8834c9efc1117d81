// The start-up configuration sequence against a real HTTPS server on 127.0.0.1: fetch, cache,
// fallbacks, the pin, damaged texts, a server that never answers, and the picture switch.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Engine/Base/Clock.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/FrameHooks.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Services/DataFolder.h"
#include "Engine/Services/KeyValueStore.h"
#include "Engine/Services/WebRequests.h"
#include "Game/Common/AssetUpdater.h"
#include "Game/Configs/AppConfigs.h"
#include "Game/Configs/ConfigurationHost.h"
#include "Game/Configs/LocalConfigsSaver.h"
#include "Game/Configs/PictureSet.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"
#include "Game/Remote/HttpsTestServer.h"
#include "Game/Remote/RemoteTestSupport.h"
#include "Game/Scene/INextSceneLoader.h"
#include "Support/World.h"
#include "ZFramework/Implement/ZF.h"

using Cryptography::CypherUtil;
using ZAdService::AppRemotedConfigs;
using ZAdService::LocalConfigsSaver;

namespace {

// Stands in for the start-up scene's loader.
class RecordingSceneLoader : public Engine::Behaviour, public INextSceneLoader {
public:
    // Counts the calls instead of loading anything. RunLaunch takes the first one as the end of
    // the launch, and the fresh-fetch test also checks that there was exactly one.
    int loads = 0;
    void Load() override { ++loads; }
};

// Stands in for the ad bootstrap.
class RecordingListener : public Engine::Behaviour, public ZAdService::IAppConfigsLoaded {
public:
    // Keeps every delivery in order, not just the last, so that a configuration handed on twice
    // shows up as a size other than 1.
    std::vector<AppRemotedConfigs> received;
    void OnConfigsLoaded(const AppRemotedConfigs& configs) override { received.push_back(configs); }
};

// Every configuration made here has the same AppVersion, so two of them differ only by network,
// addresses and interval. The delay is in seconds. Nothing is checked, which lets tests build
// unacceptable ones too, such as an empty address list or an interval of -1.
AppRemotedConfigs Configs(const std::string& network, std::vector<std::string> uris, std::int64_t delay) {
    AppRemotedConfigs c;
    c.AdNetWorkConfigs.ActivedNetwork = network;
    c.RemotedConfigsUri = std::move(uris);
    c.DelayFetchConfig = delay;
    c.AppVersion = 7;
    return c;
}

// Changes exactly one character, whatever it was: an 'A' becomes 'B' and anything else becomes
// 'A'. Both letters are ordinary base64 characters, so the text keeps its length and shape, and
// the damage can only be noticed when the text is opened. The index must lie inside the text.
std::string Flip(std::string text, size_t index) {
    text[index] = text[index] == 'A' ? 'B' : 'A';
    return text;
}

// Plain pointers into one run of the engine, which owns the objects. They go with the host, so
// after NewHost a test takes a new Launch from Start and leaves the old one alone.
struct Launch {
    Engine::SceneObject* host = nullptr;
    ZAdService::AppConfigs* app = nullptr;
    ZAdService::RemotedConfigsLoader* loader = nullptr;
    RecordingSceneLoader* next = nullptr;
    RecordingListener* listener = nullptr;
};

// Each test gets its own server, settings and store, and plays the game's start-up one or more
// times: Start builds the scene objects, RunLaunch steps the host until the next scene is asked
// for, and NewHost begins another run in which only the store, the server and the settings carry
// over.
class RemoteConfigsTest : public Support::HostTest {
protected:
    // One RSA key serves the whole suite, because generating a key is slow. The XML is exported
    // with the private part, since the game must decipher with it while the tests encipher with
    // the same key.
    static void SetUpTestSuite() {
        ASSERT_TRUE(Cryptography::RSAUtils::GenerateKey());
        keyXml = Cryptography::RSAUtils::ExportKeyToXml(true);
    }

    // The qualified call runs the store's set-up only. The engine host is opened by NewHost in the
    // last line, once the key file and the settings are in place.
    void SetUp() override {
        Support::StoreTest::SetUp();
        // Set again for every test, because one of them switches the network to NotReachable.
        Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Support::WriteWholeFile(folder.File("config-key.xml"), keyXml);
        ASSERT_TRUE(Cryptography::RSAUtils::ImportKeyFromString(keyXml)); // a test may have left another key held
        settings.cipherKeyFile = "config-key.xml";
        // The test server's certificate is its own, so the pin is what makes the game accept it.
        // Tests that expect a refusal change or empty this value before they call Start.
        settings.pinnedCertificate = server.Identity().keyPin;
        settings.initialConfiguration = Configs("Admob", {server.Url("/config")}, 0);
        NewHost();
    }

    // A new run of the game: a fresh engine over the same store.
    void NewHost() {
        // The old host goes first, then the framework's static state, and only then is a new host
        // opened, so nothing from the earlier run reaches the next one. The key-value store is
        // left alone: it is what a real restart would find.
        host.reset();
        ZF::Reset();
        OpenHost();
        // Web requests are driven from the frame loop: each frame polls them and then waits
        // briefly for activity. A reply therefore arrives only while the host is being stepped.
        // The hook is added again for every new host, after it is opened.
        Engine::FrameHooks::Add(Engine::FramePhase::PlatformEvents, [] {
            Engine::WebRequests::Default().Poll();
            Engine::WebRequests::Default().WaitForActivity(1);
        });
    }

    // The scene loader is put on the host object before Build, and the listener on a child object
    // after it. No frame is run here, so a test can still alter components before RunLaunch, as
    // the picture test does with the sprite list. Changes to the settings have to be made before
    // this call.
    Launch Start() {
        Launch l;
        l.host = Engine::SceneObject::Create("ConfigurationHost");
        l.next = l.host->AddComponent<RecordingSceneLoader>();
        l.app = ConfigurationHost::Build(l.host, settings);
        l.listener = Engine::SceneObject::Create("AdsBootstrap", l.host)->AddComponent<RecordingListener>();
        l.loader = l.host->GetComponent<ZAdService::RemotedConfigsLoader>();
        return l;
    }

    // Runs the launch until the next scene is asked for; false when it never is.
    bool RunLaunch(Launch& l) {
        return host->RunUntil([&] { return l.next->loads > 0; }, 30000);
    }

    // The usual whole launch in one call. If nothing was delivered, an empty configuration is
    // returned instead of reading the back of an empty vector, so the test fails on its comparison
    // and does not crash.
    AppRemotedConfigs LaunchAndGet() {
        Launch l = Start();
        EXPECT_TRUE(RunLaunch(l));
        EXPECT_EQ(l.listener->received.size(), 1u);
        return l.listener->received.empty() ? AppRemotedConfigs() : l.listener->received.back();
    }

    // The marker text keeps a key that is absent apart from one that holds an empty string.
    static std::string Store(const char* key) { return Engine::KeyValueStore::Default().GetString(key, "<absent>"); }
    // Writes the two entries a successful fetch leaves behind: the text as it is stored
    // (enciphered when a key is in use) and the fetch time as decimal seconds. Tests pass 100, a
    // moment in 1970, to make a fetch long overdue.
    static void Cache(const std::string& text, std::int64_t time) {
        Engine::KeyValueStore::Default().SetString(LocalConfigsSaver::_configKeySaved, text);
        Engine::KeyValueStore::Default().SetString(LocalConfigsSaver::_configTimeKeySaved, std::to_string(time));
    }
    // Whole seconds, rounded down, to match the integer form in which the fetch time is stored.
    static std::int64_t Now() { return static_cast<std::int64_t>(std::floor(Engine::Clock::UtcNow())); }

    static std::string keyXml;
    // A member, so every test starts with a new server whose request counts are zero. It outlives
    // NewHost, which is why counts add up over several launches within one test.
    RemoteTests::HttpsTestServer server;
    RemoteSettings settings;
};
std::string RemoteConfigsTest::keyXml;

TEST_F(RemoteConfigsTest, FreshFetchIsInstalledAndCachedTrimmed) {
    // The served list names /next and not the address it came from, so equality below shows that
    // the served configuration was installed and not the initial one.
    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/next")}, 3600);
    const std::string envelope = CypherUtil::Encrypt(served.ToJson());
    server.Set("/config", 200, "\r\n  " + envelope + " \n");

    Launch l = Start();
    ASSERT_TRUE(RunLaunch(l));
    ASSERT_EQ(l.listener->received.size(), 1u);
    EXPECT_EQ(l.listener->received[0], served);
    EXPECT_EQ(l.app->Configs(), served);
    EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), envelope);
    // The stored time may differ from the present by up to 5 seconds, as the clock runs on between
    // the save and this check. Were the key absent, stoll would throw on the marker text and the
    // test would fail.
    EXPECT_LE(std::llabs(std::stoll(Store(LocalConfigsSaver::_configTimeKeySaved)) - Now()), 5);
    EXPECT_FALSE(l.loader->HasSigned());
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(AssetUpdater::UpdateStateKey));
    // There was no cache to read, so the "Load Last Config Success!" line is missing from the
    // sequence. The cached launch below shows it in second place.
    EXPECT_EQ(l.app->shownStatusLines(),
              (std::vector<std::string>{"Load Configs...", "Load New Configs...", "Install Config...", "Load Game.."}));
    EXPECT_EQ(l.next->loads, 1);
}

TEST_F(RemoteConfigsTest, ConfigurationWithoutAdSettingsHandsOnAnEmptyNetwork) {
    // A served configuration replaces the one in hand as a whole and is not merged with it. The
    // network comes out empty although the initial configuration says Admob, the missing interval
    // reads as 0, and the unknown field is ignored.
    const std::string json = R"({"RemotedConfigsUri": [")" + server.Url("/config") + R"("], "Unknown": [1, 2]})";
    server.Set("/config", 200, CypherUtil::Encrypt(json));
    const AppRemotedConfigs got = LaunchAndGet();
    EXPECT_EQ(got.AdNetWorkConfigs.ActivedNetwork, "");
    EXPECT_EQ(got.RemotedConfigsUri, std::vector<std::string>{server.Url("/config")});
    EXPECT_EQ(got.DelayFetchConfig, 0);
}

TEST_F(RemoteConfigsTest, CacheWithinTheIntervalIsUsedWithoutAFetch) {
    const AppRemotedConfigs cached = Configs("Zelvo", {server.Url("/config")}, 3600);
    // Fetched 600 s ago with an interval of 3600 s, so 3000 s are still to run and no fetch is
    // due. The request count of 0 is the proof, since the cached list does name this server.
    Cache(CypherUtil::Encrypt(cached.ToJson()), Now() - 600);
    Launch l = Start();
    ASSERT_TRUE(RunLaunch(l));
    EXPECT_EQ(l.listener->received.at(0), cached);
    EXPECT_EQ(server.Requests("/config"), 0);
    EXPECT_EQ(l.app->shownStatusLines(),
              (std::vector<std::string>{"Load Configs...", "Load Last Config Success!", "Load New Configs...",
                                        "Install Config...", "Load Game.."}));
}

TEST_F(RemoteConfigsTest, SecondAddressIsTriedAfterTheFirstFailsAndItsListServesTheNextLaunch) {
    // Nothing is set for /missing, so that request fails and the loader moves on to the next
    // address in the list.
    settings.initialConfiguration = Configs("Admob", {server.Url("/missing"), server.Url("/config")}, 0);
    const AppRemotedConfigs first = Configs("Zelvo", {server.Url("/next")}, 0);
    server.Set("/config", 200, CypherUtil::Encrypt(first.ToJson()));
    const AppRemotedConfigs second = Configs("Admob", {server.Url("/next")}, 60);
    server.Set("/next", 200, CypherUtil::Encrypt(second.ToJson()));

    EXPECT_EQ(LaunchAndGet(), first);
    EXPECT_EQ(server.Requests("/missing"), 1);
    EXPECT_EQ(server.Requests("/config"), 1);

    // The first configuration was cached with an interval of 0, so the second launch fetches again
    // at once. It asks the cached list, which holds only /next: that is why /config stays at one
    // request and /missing is out of the picture.
    NewHost();
    EXPECT_EQ(LaunchAndGet(), second);
    EXPECT_EQ(server.Requests("/next"), 1);
    EXPECT_EQ(server.Requests("/config"), 1);
}

// The first address that serves a usable configuration ends the fetch: a second server is never
// asked, even one that would answer.
TEST_F(RemoteConfigsTest, TheFirstWorkingAddressEndsTheFetch) {
    // The second server shares the first one's identity, so the single pin in the settings fits
    // both. With another identity it could be refused for its key, and a count of 0 would say
    // nothing about the order of addresses.
    RemoteTests::HttpsTestServer second(server.Identity());
    settings.initialConfiguration = Configs("Admob", {server.Url("/config"), second.Url("/config")}, 0);
    const AppRemotedConfigs first = Configs("Zelvo", {server.Url("/config")}, 3600);
    server.Set("/config", 200, CypherUtil::Encrypt(first.ToJson()));
    second.Set("/config", 200, CypherUtil::Encrypt(Configs("Admob", {second.Url("/config")}, 60).ToJson()));
    EXPECT_EQ(LaunchAndGet(), first);
    EXPECT_EQ(server.Requests("/config"), 1);
    EXPECT_EQ(second.Requests("/config"), 0);
    EXPECT_EQ(CypherUtil::Decrypt(Store(LocalConfigsSaver::_configKeySaved)), first.ToJson())
        << "the first is the one cached";
}

TEST_F(RemoteConfigsTest, FailedFetchesFallBackToTheCacheThenToTheInitialConfiguration) {
    // An interval of 0 together with the fetch time of 100 makes a fetch due in every case, so
    // each damaged text really is requested and turned down.
    const AppRemotedConfigs cached = Configs("Zelvo", {server.Url("/config")}, 0);
    const std::string cachedText = CypherUtil::Encrypt(cached.ToJson());
    const AppRemotedConfigs good = Configs("Zelvo", {server.Url("/x")}, 0);
    const std::string goodEnvelope = CypherUtil::Encrypt(good.ToJson());
    std::vector<std::string> parts;
    // Cuts the envelope at its dashes. The last round finds no dash, takes the rest of the text
    // and ends the loop; the start value computed after it is not used.
    for (size_t start = 0, dash = 0; dash != std::string::npos; start = dash + 1) {
        dash = goodEnvelope.find('-', start);
        parts.push_back(goodEnvelope.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    }
    ASSERT_EQ(parts.size(), 3u);
    struct Case {
        const char* what;
        std::string served;
        int status;
    };
    // Apart from the first case, whose text is good and whose status is 500, each text comes with
    // status 200 and has one fault. The faults reach different depths: some break the shape, some
    // appear only on deciphering, some only when the JSON is read, and the last ones are readable
    // but have unacceptable values, such as an interval of 2592001 s against a limit of 2592000 s.
    const std::vector<Case> cases = {
        {"server error", goodEnvelope, 500},
        {"cipher part changed", Flip(parts[0], parts[0].size() - 6) + "-" + parts[1] + "-" + parts[2], 200},
        {"key part changed", parts[0] + "-" + Flip(parts[1], 7) + "-" + parts[2], 200},
        {"vector part changed", parts[0] + "-" + parts[1] + "-" + Flip(parts[2], 7), 200},
        {"four parts", goodEnvelope + "-AAAA", 200},
        {"a part of 5 characters", parts[0] + "-" + parts[1] + "-AAAAA", 200},
        {"plain JSON while enciphered", good.ToJson(), 200},
        {"not JSON inside", CypherUtil::Encrypt("{broken"), 200},
        {"no addresses", CypherUtil::Encrypt(Configs("Zelvo", {}, 0).ToJson()), 200},
        {"an http address", CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/a"), "http://127.0.0.1/b"}, 0).ToJson()),
         200},
        {"negative interval", CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/a")}, -1).ToJson()), 200},
        {"interval over 30 days", CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/a")}, 30LL * 86400 + 1).ToJson()),
         200},
        {"marked but damaged", "$" + parts[0] + "-" + Flip(parts[1], 7) + "-" + parts[2], 200},
    };
    for (const Case& c : cases) {
        server.Set("/config", c.status, c.served);
        // The cache is written again for each case, so no case depends on what the one before it
        // left in the store.
        Cache(cachedText, 100);
        NewHost();
        EXPECT_EQ(LaunchAndGet(), cached) << c.what;
        // A failed fetch may touch neither entry. The time still reads 100, so the next launch
        // finds the fetch due again and does not wait out an interval that brought nothing.
        EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), cachedText) << c.what;
        EXPECT_EQ(Store(LocalConfigsSaver::_configTimeKeySaved), "100") << c.what;
        // This matters most for the marked case: a "$" in front of a text that does not open must
        // not switch the pictures.
        EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(AssetUpdater::UpdateStateKey)) << c.what;
    }
    // Without a cache the scene's initial configuration stands.
    Engine::KeyValueStore::Default().DeleteAll();
    NewHost();
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
}

// A key file whose private exponent belongs to another key, without the factors that would show
// it at once: refused with its warning, and nothing enciphered for the real key opens with it.
TEST_F(RemoteConfigsTest, AKeyFileWithAWrongPrivateExponentIsRefused) {
    // Returns the element with both its tags, or an empty string when it is missing. The closing
    // tag is three characters longer than the name, so for "D" the cut ends 4 characters after the
    // start of "</D>". Searching for the whole tag keeps "<DP>" from matching "<D>".
    const auto element = [](const std::string& xml, const std::string& name) {
        const size_t a = xml.find("<" + name + ">"), b = xml.find("</" + name + ">");
        return a == std::string::npos || b == std::string::npos ? std::string()
                                                                : xml.substr(a, b + name.size() + 3 - a);
    };
    // Has to come before the next key is generated: Encrypt uses the key held at that moment, and
    // the served text must belong to the real one.
    server.Set("/config", 200, CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/config")}, 0).ToJson()));
    ASSERT_TRUE(Cryptography::RSAUtils::GenerateKey()); // the game holds no usable key before the file is read
    const std::string otherKey = Cryptography::RSAUtils::ExportKeyToXml(true);
    const std::string wrongD = "<RSAParameters>" + element(keyXml, "Modulus") + element(keyXml, "Exponent") +
                               element(otherKey, "D") + "</RSAParameters>";
    ASSERT_NE(element(otherKey, "D"), "");
    Support::WriteWholeFile(folder.File("config-key.xml"), wrongD);
    Engine::LogCapture log;
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Cipher key: the key text is not a usable RSA key"));
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(LocalConfigsSaver::_configKeySaved));
}

TEST_F(RemoteConfigsTest, PinMismatchIsRefused) {
    server.Set("/config", 200, CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/x")}, 0).ToJson()));
    // A well-formed pin of another, newly made identity. The address and the served text are good,
    // so the pin comparison is the only reason left for the fetch to fail.
    settings.pinnedCertificate = RemoteTests::ServerIdentity::Make().keyPin;
    Engine::LogCapture log;
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(LocalConfigsSaver::_configKeySaved));
    EXPECT_TRUE(log.Contains("Remote configuration: " + server.Url("/config") + " failed"));
}

TEST_F(RemoteConfigsTest, PlainHttpAddressIsNeverRequested) {
    const std::string plain = "http://127.0.0.1:" + std::to_string(server.Port()) + "/config";
    settings.initialConfiguration = Configs("Admob", {plain}, 0);
    Engine::LogCapture log;
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
    EXPECT_EQ(server.Requests("/config"), 0);
    // This log line tells an address refused before sending from a request that was sent and
    // failed, which is logged as "Remote configuration: ... failed".
    EXPECT_TRUE(log.Contains("The Uri Is Invalid: " + plain));
}

TEST_F(RemoteConfigsTest, ServerThatNeverAnswersCannotHoldTheLoadingScreen) {
    const AppRemotedConfigs cached = Configs("Zelvo", {server.Url("/hang")}, 0);
    // The old fetch time and the interval of 0 make the fetch due, and the cached list sends it to
    // the address that hangs. The same cache is then what the game goes on with.
    Cache(CypherUtil::Encrypt(cached.ToJson()), 100);
    // Deadline of the whole fetch shorter than one request's timeout.
    settings.fetchDeadlineSeconds = 0.5;
    settings.requestTimeoutSeconds = 10;
    {
        Engine::LogCapture log;
        EXPECT_EQ(LaunchAndGet(), cached);
        EXPECT_TRUE(log.Contains(
            "Remote configuration: no configuration within 0.5 s; going on with the configuration in hand"));
    }

    // Each request's own timeout, with the deadline far away: both addresses are tried, both time out.
    settings.fetchDeadlineSeconds = 20;
    settings.requestTimeoutSeconds = 0.3;
    // The same address is listed twice on purpose: it is tried twice and not merged into one. Two
    // timeouts of 0.3 s in turn take about 0.6 s, far below the deadline of 20 s, so the failures
    // counted below come from the requests themselves.
    const AppRemotedConfigs twoHanging = Configs("Zelvo", {server.Url("/hang"), server.Url("/hang")}, 0);
    Cache(CypherUtil::Encrypt(twoHanging.ToJson()), 100);
    NewHost();
    Engine::LogCapture log;
    EXPECT_EQ(LaunchAndGet(), twoHanging);
    int failures = 0;
    for (const auto& line : log.lines())
        if (line.text.rfind("Remote configuration: " + server.Url("/hang") + " failed", 0) == 0) ++failures;
    EXPECT_EQ(failures, 2);
}

// The shape check and the installer read a fetched text the same way: blanks around it, then an
// optional "$" marker; a marker after a line break still counts.
TEST_F(RemoteConfigsTest, BlanksBeforeTheMarkerAreReadAlikeByTheCheckAndTheInstaller) {
    struct Case {
        const char* text;
        const char* body;
        bool marked;
    } cases[] = {{"abc", "abc", false}, {" \n$abc\t", "abc", true}, {"$ abc", "abc", true}, {" \t", "", false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so Unwrap has to write the flag both when
        // there is a marker and when there is none. For " \n$abc\t" the blanks go first, then the
        // "$", which leaves "abc" and true.
        bool marked = !c.marked;
        EXPECT_EQ(ZAdService::RemotedConfigsLoader::Unwrap(c.text, marked), c.body) << c.text;
        EXPECT_EQ(marked, c.marked) << c.text;
    }

    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/config")}, 0);
    const std::string envelope = CypherUtil::Encrypt(served.ToJson());
    server.Set("/config", 200, "\n$" + envelope + "\n");
    Launch l = Start();
    ASSERT_TRUE(RunLaunch(l));
    EXPECT_EQ(l.listener->received.at(0), served);
    EXPECT_TRUE(l.loader->HasSigned());
    // The cache holds the envelope without blanks and without the marker. That the text was marked
    // is remembered by the loader's flag and the stored update state, not by the cached text.
    EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), envelope);
}

TEST_F(RemoteConfigsTest, MarkerSwitchesThePicturesOnThisLaunchAndTheNext) {
    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/config")}, 0);
    const std::string envelope = CypherUtil::Encrypt(served.ToJson());
    server.Set("/config", 200, "$" + envelope);

    Launch l = Start();
    auto* updater = l.host->GetComponentInChildren<AssetUpdater>();
    ASSERT_NE(updater, nullptr);
    std::vector<Engine::SpritePtr> alternative;
    for (int i = 0; i < 30; ++i) alternative.push_back(PictureSet::StandIn(i, "alt"));
    // Set before the first frame runs, so the alternative pictures are in place when the sequence
    // reaches the switch.
    updater->_listSprites = alternative;
    ASSERT_TRUE(RunLaunch(l));
    EXPECT_TRUE(l.loader->HasSigned());
    EXPECT_EQ(Engine::KeyValueStore::Default().GetInt(AssetUpdater::UpdateStateKey, -1), 1);
    EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), envelope);

    // The play scene's pictures appear after the sequence and are switched as they register.
    auto makePictures = [](int n) {
        std::vector<Engine::SpritePtr> list;
        for (int i = 0; i < n; ++i) list.push_back(PictureSet::StandIn(i, "game"));
        return list;
    };
    // One list longer and one shorter than the 30 alternatives. Of 40 pictures the first 30 are
    // replaced and numbers 30 to 39 stay; of 20 all are replaced and the ten spare alternatives
    // are not appended, so the size stays as it was.
    for (int n : {40, 20}) {
        auto* assets = Engine::SceneObject::Create("SpriteAssets")->AddComponent<SpriteAssets>();
        const auto original = makePictures(n);
        assets->listSprites = original;
        AssetUpdater::ApplyStoredState(*assets);
        ASSERT_EQ(assets->listSprites.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(assets->listSprites[i], i < 30 ? alternative[i] : original[i]) << n << " " << i;
    }

    // The next launch, without a marker (and without a fetch), still switches them.
    server.Set("/config", 200, envelope);
    NewHost();
    Launch again = Start();
    // The new host has a new updater, so the alternatives must be given to it again; only the
    // state number is kept in the store.
    again.host->GetComponentInChildren<AssetUpdater>()->_listSprites = alternative;
    ASSERT_TRUE(RunLaunch(again));
    EXPECT_FALSE(again.loader->HasSigned());
    auto* assets = Engine::SceneObject::Create("SpriteAssets")->AddComponent<SpriteAssets>();
    assets->listSprites = makePictures(5);
    AssetUpdater::ApplyStoredState(*assets);
    EXPECT_EQ(assets->listSprites[0], alternative[0]);
    EXPECT_EQ(Engine::KeyValueStore::Default().GetInt(AssetUpdater::UpdateStateKey, -1), 1);
}

TEST_F(RemoteConfigsTest, NoMarkerAndNoSwitchChangesNothing) {
    server.Set("/config", 200, CypherUtil::Encrypt(Configs("Zelvo", {server.Url("/config")}, 0).ToJson()));
    LaunchAndGet();
    auto* assets = Engine::SceneObject::Create("SpriteAssets")->AddComponent<SpriteAssets>();
    const auto picture = PictureSet::StandIn(1, "game");
    assets->listSprites = {picture};
    AssetUpdater::ApplyStoredState(*assets);
    EXPECT_EQ(assets->listSprites[0], picture);
    // Without a marker the key is not written at all, not even as 0.
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(AssetUpdater::UpdateStateKey));
}

TEST_F(RemoteConfigsTest, WithoutAKeyFileTheTextsArePlainJson) {
    // The settings still name the key file. Its absence from the data folder is what turns
    // deciphering off.
    std::filesystem::remove(folder.File("config-key.xml"));
    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/config")}, 0);
    server.Set("/config", 200, " " + served.ToJson() + "\n");
    EXPECT_EQ(LaunchAndGet(), served);
    EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), served.ToJson());
    // The cache reads back as plain JSON too.
    server.Set("/config", 200, CypherUtil::Encrypt(Configs("Admob", {server.Url("/config")}, 0).ToJson()));
    NewHost();
    EXPECT_EQ(LaunchAndGet(), served);
}

TEST_F(RemoteConfigsTest, NoNetworkAndNoCacheStartsWithTheInitialConfiguration) {
    Engine::Network::SetReachabilityOverride(Engine::NetworkReachability::NotReachable);
    Engine::LogCapture log;
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
    EXPECT_TRUE(log.Contains("Dont Have Internet Connection..."));
    EXPECT_EQ(server.Requests("/config"), 0);
}

TEST_F(RemoteConfigsTest, EmptyAddressListSendsNothingAndIsDoneAtOnce) {
    settings.initialConfiguration = Configs("Admob", {}, 0);
    Launch l = Start();
    // A single frame is enough: with no address to ask there is no reply to wait for.
    host->Step();
    EXPECT_TRUE(l.loader->IsDone());
    ASSERT_TRUE(RunLaunch(l));
    EXPECT_EQ(l.listener->received.at(0), settings.initialConfiguration);
    EXPECT_EQ(l.app->shownStatusLines(),
              (std::vector<std::string>{"Load Configs...", "Load New Configs...", "Install Config...", "Load Game.."}));
}

TEST_F(RemoteConfigsTest, CacheThatDoesNotReadIsDeletedOneThatDoesNotOpenIsKept) {
    // This text opens with the key but holds broken JSON, so both entries are deleted. The second
    // one cannot be opened and is left as it was. The empty address list below keeps a fetch from
    // overwriting either of them before the check.
    Cache(CypherUtil::Encrypt("{not json"), 100);
    settings.initialConfiguration = Configs("Admob", {}, 0);
    LaunchAndGet();
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(LocalConfigsSaver::_configKeySaved));
    EXPECT_FALSE(Engine::KeyValueStore::Default().HasKey(LocalConfigsSaver::_configTimeKeySaved));

    Cache("AAAA-BBBB-CCCC", 100);
    NewHost();
    LaunchAndGet();
    EXPECT_EQ(Store(LocalConfigsSaver::_configKeySaved), "AAAA-BBBB-CCCC");
}

TEST_F(RemoteConfigsTest, FetchTimeThatIsNotANumberOrInTheFutureMakesTheFetchDue) {
    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/config")}, 3600);
    server.Set("/config", 200, CypherUtil::Encrypt(served.ToJson()));
    // A time with anything after the number (a damaged store) is not a time either, even when the
    // number would say "just fetched".
    for (const std::string& time :
         {std::string("soon"), std::to_string(Now() + 86400), std::string("9999999999999999999"),
          std::to_string(Now()) + "x", std::to_string(Now()) + " "}) {
        // Needed in every round, since the launch before it stored the served configuration with a
        // valid time. The cached interval of 3600 s would hold back the fetch if the time were
        // accepted, and the network names (Admob cached, Zelvo served) show which one was used.
        // The third value is beyond the largest 64-bit integer, 9223372036854775807.
        Cache(CypherUtil::Encrypt(Configs("Admob", {server.Url("/config")}, 3600).ToJson()), 0);
        Engine::KeyValueStore::Default().SetString(LocalConfigsSaver::_configTimeKeySaved, time);
        NewHost();
        EXPECT_EQ(LaunchAndGet(), served) << time;
    }
    EXPECT_EQ(server.Requests("/config"), 5);
}

// `velk-config serve` as the configuration server: the game fetches from the address it prints,
// pinned to the key pin it prints.
class ServeProcess {
public:
    // Starts the tool with its standard output on a pipe and returns once all three labelled lines
    // have been read, or at the end of the output. If the pipe or the start fails, the strings
    // stay empty and the test's first assertion on the address reports it.
    explicit ServeProcess(const std::string& envelopeFile) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string tool = Engine::Resources::executableFolder() + "/velk-config";
        std::vector<std::string> args = {tool, "serve", "--envelope", envelopeFile};
        // posix_spawn wants a null-terminated array of char pointers. They point into args, so
        // args must not change or go away before the call.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's copy of the write end is closed by now. While it stayed open, a tool that
        // had exited early would not give an end of file, and fgets would wait forever.
        _out = ::fdopen(fds[0], "r");
        char line[4096];
        while (_out && (address.empty() || pin.empty() || certificatePin.empty()) &&
               std::fgets(line, sizeof line, _out)) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            // The label must stand at the very start of the line, so "certificate pin: " is not
            // mistaken for "pin: ".
            auto take = [&](const std::string& label, std::string& into) {
                if (l.rfind(label, 0) == 0) into = l.substr(label.size());
            };
            take("address: ", address);
            take("pin: ", pin);
            take("certificate pin: ", certificatePin);
        }
    }
    // The tool serves until it is told to stop. It is signalled and then waited for, so no process
    // outlives the test and no zombie is left. Both steps are skipped when the start failed and
    // the id is -1.
    ~ServeProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        if (_out) std::fclose(_out);
    }
    // Copying is ruled out because two objects would stop the same process and close the same
    // stream.
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    std::string address, pin, certificatePin;

private:
    pid_t _pid = -1;
    std::FILE* _out = nullptr;
};

TEST_F(RemoteConfigsTest, VelkConfigServeIsAConfigurationServer) {
    // The fixture's own server only lends an address for the content here; the fetches go to the
    // tool. The interval of 3600 s matters further down, where it would keep a second launch from
    // fetching.
    const AppRemotedConfigs served = Configs("Zelvo", {server.Url("/config")}, 3600);
    const std::string publicPem = [] { return Cryptography::RSAUtils::ExportPublicKeyPem(); }();
    Support::WriteWholeFile(folder.File("public-key.pem"), publicPem);
    // The JSON goes in on standard input and the envelope comes out on standard output. Only the
    // public key is handed over, which is enough for sealing, and the game opens the result with
    // the private one. The mark is why HasSigned is expected to be true.
    const auto sealed = RemoteTests::Run(
        folder, RemoteTests::VelkConfig() + " seal --mark --key " + RemoteTests::Quote(folder.File("public-key.pem")),
        served.ToJson());
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    EXPECT_EQ(sealed.err, "");
    Support::WriteWholeFile(folder.File("envelope.txt"), sealed.out);

    ServeProcess serve(folder.File("envelope.txt"));
    ASSERT_EQ(serve.address.rfind("https://127.0.0.1:", 0), 0u) << serve.address;
    ASSERT_FALSE(serve.pin.empty());
    // curl's own public-key pinning takes the printed pin as it is.
    const auto curl =
        RemoteTests::Run(folder, "curl -s -k --pinnedpubkey " + RemoteTests::Quote("sha256//" + serve.pin) + " " +
                                     RemoteTests::Quote(serve.address));
    EXPECT_EQ(curl.exitCode, 0) << curl.err;
    EXPECT_EQ(curl.out, sealed.out);
    // The setting takes either kind of pin, that of the public key or that of the whole
    // certificate. The store is emptied each time, as the configuration cached by the first round
    // would otherwise satisfy the second without any request.
    for (const std::string& pin : {serve.pin, serve.certificatePin}) {
        settings.initialConfiguration = Configs("Admob", {serve.address}, 0);
        settings.pinnedCertificate = pin;
        Engine::KeyValueStore::Default().DeleteAll();
        NewHost();
        Launch l = Start();
        ASSERT_TRUE(RunLaunch(l));
        EXPECT_EQ(l.listener->received.at(0), served) << pin;
        EXPECT_TRUE(l.loader->HasSigned());
    }
    // Without the pin its certificate is not trusted.
    settings.pinnedCertificate = "";
    Engine::KeyValueStore::Default().DeleteAll();
    NewHost();
    EXPECT_EQ(LaunchAndGet(), settings.initialConfiguration);
}

TEST(RemotedConfigsLoaderTest, TheIntervalMayBeZeroToExactlyThirtyDays) {
    using ZAdService::RemotedConfigsLoader;
    // 30 days are 2592000 s. Both ends of the range are allowed, and the values one second outside
    // them are not.
    const std::int64_t thirtyDays = 30LL * 24 * 3600;
    for (const auto& [delay, acceptable] : std::vector<std::pair<std::int64_t, bool>>{
             {-1, false}, {0, true}, {thirtyDays, true}, {thirtyDays + 1, false}}) {
        std::string why;
        EXPECT_EQ(RemotedConfigsLoader::IsAcceptable(Configs("Zelvo", {"https://a.test/"}, delay), &why), acceptable)
            << delay << " " << why;
    }
}

TEST(RemotedConfigsLoaderTest, ShapeOfAFetchedText) {
    using ZAdService::RemotedConfigsLoader;
    struct Case {
        std::string text;
        bool encrypted;
        bool valid;
    };
    // One group and 86 groups of four characters, so both have the length of a whole base64 text.
    const std::string p = "QUJD", q(344, 'A');
    // With encryption on, exactly three non-empty base64 parts are wanted, after blanks and at
    // most one "$" are taken off. The bad ones have two or four parts, an empty middle, lengths of
    // 5 and 2, or padding inside a group. With encryption off the text must be a JSON object: an
    // array is refused, and so is a well-shaped envelope.
    for (const Case& c :
         {Case{p + "-" + q + "-" + q, true, true}, Case{" \n$" + p + "-" + q + "-" + q + "\t", true, true},
          Case{"$$" + p + "-" + q + "-" + q, true, false}, Case{"", true, false}, Case{"   ", true, false},
          Case{p + "-" + q, true, false}, Case{p + "-" + q + "-" + q + "-" + p, true, false},
          Case{"QUJDR-" + q + "-" + q, true, false}, Case{"QQ-" + q + "-" + q, true, false},
          Case{"QU=D-" + q + "-" + q, true, false}, Case{p + "--" + q, true, false},
          Case{R"({"AppVersion": 1})", false, true}, Case{R"($ {"AppVersion": 1} )", false, true},
          Case{"[1]", false, false}, Case{p + "-" + q + "-" + q, false, false}}) {
        EXPECT_EQ(RemotedConfigsLoader::IsValid(c.text, c.encrypted), c.valid)
            << c.text.substr(0, 40) << " " << c.encrypted;
    }
}

} // namespace
