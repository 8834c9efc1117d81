/*
 * Tests bundle loading over HTTPS against a local server, the copies kept on disk, and the bundle
 * format itself. The fixture's tests share one server, make the manager trust its certificate and
 * step the engine host until a callback has arrived. The server's request count per path, together
 * with changed content, tells whether an answer came from the network or from a copy already held.
 * The remaining tests need neither server nor host: they parse bytes built in memory, escape
 * addresses and decode a small picture and sound.
 */
#include "BundleServer.h"
#include "MediaTestSupport.h"

#include "ZFramework/Implement/AssetManager.h"

#include "Engine/Base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

using ZFramework::Implement::AssetBundle;
using ZFramework::Implement::AssetBundlePtr;
using ZFramework::Implement::AssetEntry;
using ZFramework::Implement::AssetManager;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// Two text entries, one json and one bytes, in a fixed order that the tests rely on when they ask
// for all texts. The greeting can be varied to tell one served version from the next.
std::vector<unsigned char> SampleBundle(const std::string& greeting = "hello") {
    return AssetBundle::Pack({{"greeting", "text", Bytes(greeting)},
                              {"farewell", "text", Bytes("bye")},
                              {"config", "json", Bytes(R"({"level": 3})")},
                              {"blob", "bytes", {1, 2, 3}}});
}

class AssetManagerTest : public FrameworkTests::FrameworkTest {
protected:
    // One server for the whole suite, so its request counts carry over from test to test.
    static void SetUpTestSuite() { server = new FrameworkTests::BundleServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running against a server that never
        // started.
        ASSERT_TRUE(server->Running());
        StartHost();
        std::string pem = folder.File("server.pem");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a request reads it.
        std::ofstream(pem) << server->CertificatePem();
        // The path is captured by value because the function is called for later requests, after
        // SetUp has returned.
        AssetManager::SetRequestSetup([pem](Engine::WebRequest& r) {
            r.caFile = pem;
            r.timeoutSeconds = 10;
        });
    }
    AssetManager& Assets() { return *dynamic_cast<AssetManager*>(ZF::GA().get()); }
    // A path used by this test only, so counts start at zero.
    std::string Path(const std::string& name) {
        // For example "/FailuresDeliverNoneAndFreeTheKey/absent.bundle": the running test's name
        // keeps equal file names apart.
        return "/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }
    // Steps frames until the condition holds, for at most 2000 frames with a sleep of at least 1
    // ms each, so it gives up after two seconds or more. The sleep gives the download and the
    // server thread time to work. A condition that is already true costs no frame, and the check
    // at the end sees the effect of the last step.
    bool FramesUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 2000; ++i) {
            if (pred()) return true;
            _host->Step();
            SDL_Delay(1);
        }
        return pred();
    }

    static FrameworkTests::BundleServer* server;
};

FrameworkTests::BundleServer* AssetManagerTest::server = nullptr;

} // namespace

TEST_F(AssetManagerTest, ABundleIsDownloadedCachedAndItsAssetsLoadedByType) {
    const std::string path = Path("a.bundle");
    server->Serve(path, SampleBundle());
    const std::string url = server->Url(path);
    std::vector<float> progress;
    AssetBundlePtr bundle;
    bool called = false;
    Assets().LoadAssetbundle(
        url, 3, true, [&](float p) { progress.push_back(p); },
        [&](AssetBundlePtr b) {
            called = true;
            bundle = b;
        });
    // The key counts as downloading as soon as the call returns, before any frame has run.
    EXPECT_TRUE(AssetManager::IsDownloading(url, 3));
    ASSERT_TRUE(FramesUntil([&] { return called; }));
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(AssetManager::IsDownloading(url, 3));
    EXPECT_TRUE(AssetManager::IsLoaded(url, 3));
    // Only the range is checked, since how often progress is reported depends on timing.
    for (float p : progress) EXPECT_TRUE(p >= 0.0f && p <= 1.0f);
    // The version is appended with no separator: ".../a.bundle" with version 3 gives
    // ".../a.bundle3".
    EXPECT_EQ(AssetManager::Key(url, 3), url + "3");
    EXPECT_TRUE(std::filesystem::exists(AssetManager::CachePath(url, 3)));
    // Searching backwards from position 0 can match only at the start, so this says that the path
    // begins with the data folder.
    EXPECT_EQ(AssetManager::CachePath(url, 3).rfind(folder.File("data"), 0), 0u);

    std::vector<std::shared_ptr<std::string>> texts;
    bool textsDone = false;
    Assets().LoadAssetBundle<std::string>(url, 3, true, [&](std::vector<std::shared_ptr<std::string>> t) {
        texts = std::move(t);
        textsDone = true;
    });
    std::shared_ptr<nlohmann::json> config;
    Assets().LoadAssetBundle<nlohmann::json>("config", url, 3, true,
                                             [&](std::shared_ptr<nlohmann::json> j) { config = j; });
    // Starts as a real string so that the arrival of null can be seen. A pointer that was null
    // from the start would look the same if the callback never ran.
    std::shared_ptr<std::string> wrongType = std::make_shared<std::string>("unset");
    Assets().LoadAssetBundle<std::string>("config", url, 3, true,
                                          [&](std::shared_ptr<std::string> s) { wrongType = s; });
    std::shared_ptr<std::string> missing = std::make_shared<std::string>("unset");
    Assets().LoadAssetBundle<std::string>("nothing", url, 3, true,
                                          [&](std::shared_ptr<std::string> s) { missing = s; });
    EXPECT_EQ(missing, nullptr); // a name the bundle lacks answers at once
    // Unlike the missing name, these three answers may take frames. The json entry asked for as a
    // string must deliver null.
    ASSERT_TRUE(FramesUntil([&] { return textsDone && config && !wrongType; }));
    // Only the two text entries count as strings, in the order they were packed; json and bytes
    // are left out.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(*texts[0], "hello");
    EXPECT_EQ(*texts[1], "bye");
    EXPECT_EQ((*config)["level"], 3);
    // The typed loads were all served from the bundle already in memory.
    EXPECT_EQ(server->Requests(path), 1);
}

TEST_F(AssetManagerTest, RequestsForOneKeyShareADownloadAndALoadedKeyAnswersAtOnce) {
    const std::string path = Path("b.bundle");
    server->Serve(path, SampleBundle());
    const std::string url = server->Url(path);
    int first = 0, second = 0;
    // Adds 1 for a bundle and 100 for none, so the later check for exactly 1 rules out both a
    // second call and an empty answer.
    Assets().LoadAssetbundle(url, 1, false, nullptr, [&](AssetBundlePtr b) { first += b ? 1 : 100; });
    Assets().LoadAssetbundle(url, 1, false, nullptr, [&](AssetBundlePtr) { ++second; });
    ASSERT_TRUE(FramesUntil([&] { return first > 0; }));
    // A few more frames give a late second callback the chance to show up. While a key is
    // downloading, a further request for it is dropped together with its callback.
    for (int i = 0; i < 5; ++i) _host->Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server->Requests(path), 1);

    std::vector<std::string> order;
    AssetBundlePtr loaded;
    Assets().LoadAssetbundle(
        url, 1, false, [&](float p) { order.push_back("progress " + std::to_string(p)); },
        [&](AssetBundlePtr b) {
            order.push_back(b ? "bundle" : "none");
            loaded = b;
        });
    // Checked without stepping a frame: a loaded key calls both callbacks inside the request,
    // progress first. std::to_string prints six decimals.
    EXPECT_EQ(order, (std::vector<std::string>{"progress 1.000000", "bundle"}));

    // A bundle of the table that was unloaded behind the manager's back is fetched again.
    loaded->Unload();
    bool refetched = false;
    // Asks for a live bundle, so handing out the unloaded object again would not end the wait.
    Assets().LoadAssetbundle(url, 1, false, nullptr, [&](AssetBundlePtr b) { refetched = b && b->IsLive(); });
    EXPECT_TRUE(AssetManager::IsDownloading(url, 1));
    ASSERT_TRUE(FramesUntil([&] { return refetched; }));
    EXPECT_EQ(server->Requests(path), 2);

    // Another version is another key and another download.
    bool otherDone = false;
    Assets().LoadAssetbundle(url, 2, false, nullptr, [&](AssetBundlePtr b) { otherDone = b != nullptr; });
    ASSERT_TRUE(FramesUntil([&] { return otherDone; }));
    EXPECT_EQ(server->Requests(path), 3);
}

TEST_F(AssetManagerTest, UnloadedBundlesComeFromTheCacheOrTheNetworkAgain) {
    const std::string path = Path("c.bundle");
    server->Serve(path, SampleBundle("first"));
    const std::string url = server->Url(path);
    auto load = [&](bool useCache) {
        std::shared_ptr<std::string> greeting;
        bool done = false;
        Assets().LoadAssetBundle<std::string>("greeting", url, 7, useCache, [&](std::shared_ptr<std::string> s) {
            greeting = s;
            done = true;
        });
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return greeting ? *greeting : std::string("<none>");
    };
    EXPECT_EQ(load(true), "first");
    // From here the text tells the source: "first" is the copy stored earlier, "second" comes from
    // the server.
    server->Serve(path, SampleBundle("second"));
    // Empties the memory but leaves the files on disk, which the next requests depend on.
    Assets().UnloadAssets();
    EXPECT_FALSE(AssetManager::IsLoaded(url, 7));
    // Two requests in one frame for the stored copy: one answer, a frame later, to the first.
    int first = 0, second = 0;
    Assets().LoadAssetbundle(url, 7, true, nullptr, [&](AssetBundlePtr b) { first += b ? 1 : 100; });
    Assets().LoadAssetbundle(url, 7, true, nullptr, [&](AssetBundlePtr) { ++second; });
    // A stored copy is not delivered inside the call, unlike a bundle that is already loaded.
    EXPECT_EQ(first, 0);
    ASSERT_TRUE(FramesUntil([&] { return first > 0; }));
    for (int i = 0; i < 3; ++i) _host->Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(load(true), "first"); // the stored copy of version 7
    // Still the first download: none of the loads since then went to the server.
    EXPECT_EQ(server->Requests(path), 1);
    // Needed before the next load, since a loaded bundle would answer whatever the cache flag
    // says.
    Assets().Unload(url, 7);
    EXPECT_EQ(load(false), "second"); // without the cache: downloaded again
    EXPECT_EQ(server->Requests(path), 2);

    // A damaged stored copy is thrown away and fetched again.
    Assets().UnloadAssets();
    // Ten bytes remain: eight letters and two more, too few for the four-byte index length that
    // follows the magic.
    std::ofstream(AssetManager::CachePath(url, 7), std::ios::binary | std::ios::trunc) << "ZFBUNDLE\xff\xff";
    Engine::LogCapture capture;
    EXPECT_EQ(load(true), "second");
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "cached copy is damaged"));
    EXPECT_EQ(server->Requests(path), 3);
}

TEST_F(AssetManagerTest, FailuresDeliverNoneAndFreeTheKey) {
    const std::string damaged = Path("damaged.bundle");
    server->Serve(damaged, Bytes("this is not a bundle"));
    struct Case {
        std::string url;
        std::string logged;
    };
    // Three ways to fail: the server answers 404, it answers 200 with bytes that are no bundle, or
    // nothing accepts the connection.
    const std::vector<Case> cases = {
        {server->Url(Path("absent.bundle")), "download failed"},
        {server->Url(damaged), "not a valid bundle"},
        {"https://127.0.0.1:1/refused.bundle", "download failed"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        bool called = false;
        // Both results start with something in them, so null and an empty list can only come from
        // the callbacks.
        AssetBundlePtr bundle = std::make_shared<AssetBundle>();
        std::vector<std::shared_ptr<std::string>> typed{nullptr};
        Assets().LoadAssetbundle(c.url, 1, true, nullptr, [&](AssetBundlePtr b) {
            called = true;
            bundle = b;
        });
        ASSERT_TRUE(FramesUntil([&] { return called; })) << c.url;
        EXPECT_EQ(bundle, nullptr);
        EXPECT_FALSE(AssetManager::IsDownloading(c.url, 1));
        // Nothing may be stored, not even for the damaged file, whose download itself succeeded.
        EXPECT_FALSE(std::filesystem::exists(AssetManager::CachePath(c.url, 1)));
        EXPECT_TRUE(capture.Contains(Engine::LogType::Error, c.logged)) << c.url;
        // The typed form delivers an empty list, and the freed key is tried again.
        bool typedDone = false;
        // Had the failed request kept its key, this one would be dropped as a duplicate and the
        // wait below would run out.
        Assets().LoadAssetBundle<std::string>(c.url, 1, true, [&](std::vector<std::shared_ptr<std::string>> t) {
            typed = std::move(t);
            typedDone = true;
        });
        ASSERT_TRUE(FramesUntil([&] { return typedDone; }));
        EXPECT_TRUE(typed.empty());
    }
    // One request for each of the two forms: a failure is not remembered as an answer.
    EXPECT_EQ(server->Requests(Path("absent.bundle")), 2);
}

TEST(AssetBundleFormat, DamagedFilesAreRefusedWithAReason) {
    std::vector<unsigned char> good = AssetBundle::Pack({{"a", "text", Bytes("x")}});
    ASSERT_NE(AssetBundle::Parse(good, nullptr), nullptr);
    // Builds a bundle file by hand: eight bytes of magic, the index length in four bytes with the
    // lowest first, the index, then the payload. An index of 300 bytes gives 44, 1, 0, 0. Offsets
    // in the index count from the start of the payload.
    auto withIndex = [](const std::string& index, const std::string& payload) {
        std::vector<unsigned char> out(AssetBundle::Magic, AssetBundle::Magic + 8);
        auto n = static_cast<std::uint32_t>(index.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(n >> (8 * i)));
        out.insert(out.end(), index.begin(), index.end());
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    };
    // Fourteen bytes are the magic, the length and two bytes of index, while the length still
    // promises all of it.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 14);
    // Each file is paired with a part of the message it must produce. The overlaps cover equal
    // ranges, a partial overlap listed in either order (bytes 0-1 against 1-2), and one range
    // inside another.
    const std::vector<std::pair<std::vector<unsigned char>, std::string>> cases = {
        {{}, "bad magic"},
        {Bytes("ZFBUNDLX\x01\0\0\0{"), "bad magic"},
        {truncated, "index runs past"},
        {withIndex("{not json", ""), "index is not"},
        {withIndex(R"({"assets":[{"name":"a","type":"text","offset":0}]})", "x"), "lacks"},
        {withIndex(R"({"assets":[{"name":"a","type":"text","offset":0,"size":5}]})", "xy"), "runs past the end"},
        {withIndex(
             R"({"assets":[{"name":"a","type":"text","offset":0,"size":1},{"name":"a","type":"text","offset":0,"size":1}]})",
             "x"),
         "repeated"},
        {withIndex(
             R"({"assets":[{"name":"a","type":"text","offset":0,"size":2},{"name":"b","type":"text","offset":0,"size":2}]})",
             "xy"),
         "overlaps"},
        {withIndex(
             R"({"assets":[{"name":"a","type":"text","offset":0,"size":2},{"name":"b","type":"text","offset":1,"size":2}]})",
             "xyz"),
         "overlaps"},
        {withIndex(
             R"({"assets":[{"name":"b","type":"text","offset":1,"size":2},{"name":"a","type":"text","offset":0,"size":2}]})",
             "xyz"),
         "overlaps"},
        {withIndex(
             R"({"assets":[{"name":"a","type":"text","offset":0,"size":3},{"name":"b","type":"text","offset":1,"size":1}]})",
             "xyz"),
         "overlaps"},
        {withIndex(std::string(100, '[') + std::string(100, ']'), ""), "nested more than 64"},
    };
    for (const auto& [data, reason] : cases) {
        std::string error;
        EXPECT_EQ(AssetBundle::Parse(data, &error), nullptr) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // Entries that touch but do not overlap, and empty ones anywhere, are fine.
    const auto touching = withIndex(
        R"({"assets":[{"name":"b","type":"text","offset":2,"size":1},{"name":"a","type":"text","offset":0,"size":2},)"
        R"({"name":"e","type":"text","offset":1,"size":0}]})",
        "xyz");
    // Here b takes byte 2, a takes bytes 0 and 1, and the empty e sits at offset 1 inside a. An
    // entry of size 0 occupies nothing, so it cannot overlap.
    auto fine = AssetBundle::Parse(touching, nullptr);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(*fine->LoadAsset<std::string>("a"), "xy");
    EXPECT_EQ(*fine->LoadAsset<std::string>("b"), "z");
    EXPECT_EQ(*fine->LoadAsset<std::string>("e"), "");

    // Many entries naming the same large range would multiply the file in memory.
    std::string index = R"({"assets":[)";
    // A thousand entries of 100000 bytes would unpack to 100 MB from a payload of 100 KB. The
    // overlap rule refuses the file, so what is unpacked cannot exceed the payload.
    for (int i = 0; i < 1000; ++i)
        index += std::string(i ? "," : "") + R"({"name":"n)" + std::to_string(i) +
                 R"(","type":"bytes","offset":0,"size":100000})";
    index += "]}";
    std::string error;
    EXPECT_EQ(AssetBundle::Parse(withIndex(index, std::string(100000, 'p')), &error), nullptr);
    EXPECT_NE(error.find("overlaps"), std::string::npos) << error;

    // Undecodable content is a clear miss, not a crash.
    auto bundle = AssetBundle::Parse(AssetBundle::Pack({{"j", "json", Bytes("{oops")}}), nullptr);
    Engine::LogCapture capture;
    // Parsing checked only the index, so the broken json comes to light when the asset is loaded:
    // null and a logged error.
    EXPECT_EQ(bundle->LoadAsset<nlohmann::json>("j"), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "could not be decoded"));
}

TEST(AssetManagerUrl, EscapingKeepsTheAddressAndItsReservedCharacters) {
    // A space becomes %20 and the two UTF-8 bytes of the accented letter become %C3%A9. An escape
    // already present, %41, is not escaped again, and the port, query and fragment marks stay as
    // they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://h/a b.bundle", "https://h/a%20b.bundle"},
        {"https://h/caf\xc3\xa9?v=1&x=%41", "https://h/caf%C3%A9?v=1&x=%41"},
        {"https://h:8443/p/q.bundle#f", "https://h:8443/p/q.bundle#f"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AssetManager::EscapeUrl(in), out);
}

TEST(AssetBundleFormat, PicturesSoundsAndBytesLoadAsEngineAssets) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_RWFromFile((std::filesystem::temp_directory_path() / "velk-framework-pic.png").c_str(), "wb");
    // The last argument makes the call close the stream, so the file is complete on disk before it
    // is read back below.
    ASSERT_EQ(IMG_SavePNG_RW(surface, rw, 1), 0);
    SDL_FreeSurface(surface);
    {
        std::ifstream in(std::filesystem::temp_directory_path() / "velk-framework-pic.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(std::filesystem::temp_directory_path() / "velk-framework-pic.png");
    Support::TempFolder temp;
    FrameworkTests::WriteTone(temp.File("beep.wav"), 0.05, 440);
    std::ifstream wavIn(temp.File("beep.wav"), std::ios::binary);
    std::vector<unsigned char> wav((std::istreambuf_iterator<char>(wavIn)), std::istreambuf_iterator<char>());

    // The type given to each entry must fit its content, as it decides what the entry can be
    // loaded as.
    auto bundle = AssetBundle::Parse(
        AssetBundle::Pack({{"pic", "sprite", png}, {"beep", "audio", wav}, {"raw", "bytes", {9, 8}}}), nullptr);
    ASSERT_NE(bundle, nullptr);
    auto sprite = bundle->LoadAsset<Engine::Sprite>("pic");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->height(), 2);
    // Compares pointers: a second load returns the same sprite object, not another decoded copy.
    EXPECT_EQ(bundle->LoadAsset<Engine::Sprite>("pic"), sprite); // loaded once
    auto clip = bundle->LoadAsset<Engine::AudioClip>("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.05, 0.01);
    EXPECT_EQ(*bundle->LoadAsset<std::vector<unsigned char>>("raw"), (std::vector<unsigned char>{9, 8}));
    EXPECT_EQ(bundle->LoadAllAssets<Engine::AudioClip>().size(), 1u);
    bundle->Unload();
    EXPECT_FALSE(bundle->IsLive());
    EXPECT_EQ(bundle->LoadAsset<Engine::Sprite>("pic"), nullptr);
    // A plain TEST has no fixture to reset the engine afterwards, so the audio device is shut down
    // by hand.
    Engine::AudioDevice::Shutdown();
}
