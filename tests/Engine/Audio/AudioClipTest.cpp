#include "AudioTestSupport.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/SceneObject.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Adds a scratch folder to the dummy-driver fixture. The process id in its name keeps test
// processes that run at the same time out of each other's files, and TearDown removes it with
// whatever a test wrote.
class AudioClipTest : public AudioTest::DummyDevice {
protected:
    void SetUp() override {
        DummyDevice::SetUp();
        _dir = fs::temp_directory_path() / ("velk-audio-clip-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
    }
    void TearDown() override {
        fs::remove_all(_dir);
        DummyDevice::TearDown();
    }
    // The stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before the caller loads the returned path.
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = _dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path _dir;
};

std::string WavBytes(int frames, int channels, uint32_t rate = 22050) {
    // Written by hand, so the test does not lean on the code under test.
    std::string out = "RIFF";
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&out](uint16_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    uint32_t data = static_cast<uint32_t>(frames * channels * 2);
    put32(36 + data);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(rate);
    put32(static_cast<uint32_t>(rate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    out += "data";
    put32(data);
    out.append(data, '\0');
    return out;
}

// Seconds of sound in a file, by decoding it whole.
double Decoded(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (chunk == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0) return -1;
    const double seconds = static_cast<double>(chunk->alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / rate;
    Mix_FreeChunk(chunk);
    return seconds;
}

} // namespace

TEST_F(AudioClipTest, LengthAndNameOfClipsFromSamplesFilesAndMemory) {
    AudioClipPtr mono = AudioTest::Tone(0.25, "beep", 1);
    AudioClipPtr stereo = AudioTest::Tone(0.5, "wide", 2);
    ASSERT_TRUE(mono && stereo);
    EXPECT_EQ(mono->name(), "beep");
    EXPECT_NEAR(mono->length(), 0.25, 1e-3);
    // Length counts frames, not single samples: the stereo tone has 44100 values but 22050 frames,
    // half a second at 44100 Hz.
    EXPECT_NEAR(stereo->length(), 0.5, 1e-3);

    // A file at another rate: the length is the sound's, whatever the device resamples it to.
    fs::path file = Write("Half.Second.wav", WavBytes(11025, 2));
    AudioClipPtr fromFile = AudioClip::Load(file.string());
    ASSERT_TRUE(fromFile);
    // Only the last extension is dropped, so a dot inside the file name stays in the clip's name.
    EXPECT_EQ(fromFile->name(), "Half.Second");
    EXPECT_NEAR(fromFile->length(), 0.5, 1e-3);

    std::string bytes = WavBytes(2205, 1);
    AudioClipPtr fromMemory = AudioClip::LoadFromMemory("mem", bytes.data(), bytes.size());
    ASSERT_TRUE(fromMemory);
    EXPECT_NEAR(fromMemory->length(), 0.1, 1e-3);
}

TEST_F(AudioClipTest, MissingOrDamagedInputIsALoggedNullClip) {
    // A valid file whose copies are damaged below. Its first 20 bytes end just before the format
    // tag, and the wrong-tag case overwrites the two bytes at offset 20 so that they read 0x1234.
    std::string wav = WavBytes(100, 1);
    struct Case {
        const char* what;
        std::string bytes;
        bool writeFile;
    } cases[] = {
        {"missing file", "", false},
        {"empty file", "", true},
        {"text, not sound", "this is not a sound file at all, just words", true},
        {"RIFF header cut short", wav.substr(0, 20), true},
        {"wrong format tag", std::string(wav).replace(20, 2, "\x34\x12", 2), true},
        {"ogg magic, garbage after", std::string("OggS") + std::string(200, '\x01'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path path = _dir / (std::string(c.what) + ".wav");
        if (c.writeFile) Write(path.filename().string(), c.bytes);
        // A new capture for each case, so an error logged for an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path.string()), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, path.string()));
        // The missing and empty files have no bytes to pass; empty memory is tried once after the
        // loop.
        if (!c.bytes.empty()) {
            // Without this the line logged for the file could satisfy the search for "m", as its
            // path may hold that letter.
            log.Clear();
            EXPECT_EQ(AudioClip::LoadFromMemory("m", c.bytes.data(), c.bytes.size()), nullptr);
            EXPECT_TRUE(log.Contains(LogType::Error, "m"));
        }
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFromMemory("nothing", nullptr, 0), nullptr);
    // Three values do not divide into whole two-channel frames; the next call is refused for its
    // rate of zero.
    EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("norate", {0.1f}, 1, 0), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);
}

// Music is streamed from its file while it plays, never decoded whole: the mixer has one stream,
// so a second source starting a long clip takes it over. Its end is noticed like a channel's.
TEST_F(AudioClipTest, ALongSoundFromAFileIsStreamedOnTheMixersOneStream) {
    ASSERT_TRUE(AudioDevice::Init());
    Host host;
    // 15 s of stereo at 22050 Hz is 1.3 MB, above the streaming size; a tenth of a second is not.
    fs::path songFile = Write("Long.wav", WavBytes(22050 * 15, 2));
    AudioClipPtr song = AudioClip::Load(songFile.string());
    AudioClipPtr beep = AudioClip::Load(Write("Short.wav", WavBytes(2205, 1)).string());
    ASSERT_TRUE(song && beep);
    EXPECT_FALSE(beep->isStreamed());
    EXPECT_NE(beep->chunk(), nullptr);
    EXPECT_TRUE(song->isStreamed());
    EXPECT_NEAR(song->length(), 15.0, 1e-3);
    EXPECT_EQ(song->chunk(), nullptr) << "never decoded whole";

    auto* a = SceneObject::Create("a")->AddComponent<AudioSource>();
    auto* b = SceneObject::Create("b")->AddComponent<AudioSource>();
    a->SetClip(song);
    b->SetClip(song);
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->channel(), -1);
    EXPECT_EQ(AudioDevice::channelsInUse(), 0) << "the stream is not a mixing channel";
    b->Play();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FALSE(a->isPlaying()) << "the second source took the stream over";
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());

    // Pause, volume and stop reach the stream; a short clip meanwhile plays on a channel.
    a->SetVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->isPaused());
    a->UnPause();
    EXPECT_TRUE(a->isPlaying());
    b->SetClip(beep);
    b->Play();
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // The device closing takes the stream with it.
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    AudioDevice::Shutdown();
    EXPECT_FALSE(a->isPlaying());
    ASSERT_TRUE(AudioDevice::Init());

    // The file gone since: no sound and an error line, the game goes on.
    fs::remove(songFile);
    LogCapture log;
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Error, songFile.string()));
}

TEST_F(AudioClipTest, AStreamedSoundThatEndsGivesTheStreamBack) {
    ASSERT_TRUE(AudioDevice::Init());
    Host host;
    // The file's header is small; 8 s is what counts: 1.4 MB once decoded at 44.1 kHz stereo.
    AudioClipPtr song = AudioClip::Load(Write("Mono.wav", WavBytes(22050 * 8, 1)).string());
    ASSERT_TRUE(song && song->isStreamed());
    auto* source = SceneObject::Create("s")->AddComponent<AudioSource>();
    source->SetClip(song);
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // The mixer reports an end the same way whether the music ran out or was halted.
    Mix_HaltMusic();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_GT(source->time(), 0.0f) << "still holding the stream until the next frame";
    // Noticed in a frame: the source lets the stream go, so its time is back to 0.
    EXPECT_TRUE(AudioTest::StepUntil(host, [&] { return source->time() == 0.0f; }));
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "and it plays again";
}

// A window opens the output only after its first frame: clips loaded before then (from a file
// or from memory) know their length at once and are decoded once the output is open; asking one
// for its sound (a source playing it) before that opens the output.
TEST_F(AudioClipTest, ClipsLoadedBeforeTheOutputOpensAreDecodedWhenFirstUsed) {
    ASSERT_EQ(AudioDevice::state(), AudioDeviceState::Closed);
    Host host;
    const std::string bytes = WavBytes(11025, 2);
    AudioClipPtr fromFile = AudioClip::Load(Write("Early.wav", bytes).string());
    AudioClipPtr fromMemory = AudioClip::LoadFromMemory("early", bytes.data(), bytes.size());
    ASSERT_TRUE(fromFile && fromMemory);
    EXPECT_EQ(AudioDevice::state(), AudioDeviceState::Closed) << "loading alone does not open the output";
    EXPECT_NEAR(fromFile->length(), 0.5, 1e-3);
    EXPECT_NEAR(fromMemory->length(), 0.5, 1e-3);
    EXPECT_FALSE(fromFile->isStreamed());

    ASSERT_TRUE(AudioDevice::Init());
    ASSERT_NE(fromFile->chunk(), nullptr);
    EXPECT_EQ(fromFile->chunk(), fromFile->chunk()) << "decoded once and kept";
    EXPECT_NEAR(fromFile->length(), 0.5, 1e-3);
    EXPECT_NE(fromMemory->chunk(), nullptr);

    AudioDevice::Shutdown();
    AudioClipPtr beforePlay = AudioClip::LoadFromMemory("beforePlay", bytes.data(), bytes.size());
    auto* source = SceneObject::Create("s")->AddComponent<AudioSource>();
    source->SetClip(beforePlay);
    source->Play();
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_TRUE(source->isPlaying());
}

// A long WAV's length comes from its header without decoding it, and matches what decoding
// gives: extra chunks are stepped over, a header claiming more data than the file holds counts
// what is there, and a file whose header cannot be read is decoded to find out (or refused).
TEST_F(AudioClipTest, ALongSoundsLengthComesFromItsHeader) {
    ASSERT_TRUE(AudioDevice::Init());
    Host host;
    const std::string plain = WavBytes(22050 * 20, 2); // 1.7 MB, streamed
    std::string withList = plain;
    // "LIST" chunk of 5 bytes (odd: padded to 6) between "fmt " and "data".
    withList.insert(36, std::string("LIST\x05\0\0\0abcde\0", 14));
    std::string truncated = plain.substr(0, plain.size() - 22050 * 4 * 5); // 5 s of data missing
    std::string notPcm = plain;
    notPcm[20] = 2; // ADPCM tag: the header alone is not trusted
    struct Case {
        const char* what;
        std::string bytes;
        double seconds; // < 0: refused
    } cases[] = {
        {"plain", plain, 20.0},
        {"extra chunk", withList, 20.0},
        {"truncated", truncated, 15.0},
        {"not plain frames", notPcm, -1},
        {"garbage", std::string(2u << 20, 'x'), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load(Write(std::string(c.what) + ".wav", c.bytes).string());
        if (c.seconds < 0) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(log.Contains(LogType::Error, c.what));
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->isStreamed());
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
        EXPECT_NEAR(Decoded(clip->streamPath()), c.seconds, 0.01) << "the header and the samples agree";
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        EXPECT_NEAR(static_cast<double>(clip->samples()), c.seconds * rate, rate * 0.01);
    }
}

// The shipped music is Ogg Vorbis. Loaded before the output opens (as the game does), its length
// comes from the first and last pages without opening the output or decoding, and agrees with
// the WAV it was encoded from and with decoding it; a damaged file is still read or refused.
TEST_F(AudioClipTest, AnOggsLengthComesFromItsPages) {
    ASSERT_EQ(AudioDevice::state(), AudioDeviceState::Closed);
    Host host;
    const fs::path ogg = fs::path(VELK_SOUND_DIR) / "bg1.ogg";
    std::ifstream in(ogg, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100000u) << ogg;
    AudioClipPtr wav = AudioClip::Load((fs::path(VELK_SOUND_DIR) / "bg1.wav").string());
    ASSERT_NE(wav, nullptr);
    std::string notVorbis = bytes;
    notVorbis.replace(notVorbis.find("vorbis"), 6, "sirbov");
    struct Case {
        const char* what;
        std::string bytes;
        double seconds;   // 0: not known in advance; < 0: refused
        double tolerance; // against decoding it (a page cut short counts in full)
    } cases[] = {
        {"whole", bytes, wav->length(), 0.01},
        {"junk after its end", bytes + std::string(3000, 'x'), wav->length(), 0.01},
        {"end cut off", bytes.substr(0, bytes.size() * 2 / 3), 0, 0.5},
        {"not vorbis", notVorbis, -1, 0}, // last: learning that it is no sound opens the output
    };
    std::vector<std::pair<const Case*, AudioClipPtr>> loaded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        AudioClipPtr clip = AudioClip::Load(Write(std::string(c.what) + ".ogg", c.bytes).string());
        if (c.seconds < 0) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_TRUE(log.Contains(LogType::Error, c.what));
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(AudioDevice::state(), AudioDeviceState::Closed) << "loading music does not open the output";
        if (c.seconds > 0) {
            EXPECT_NEAR(clip->length(), c.seconds, 0.01);
        }
        loaded.emplace_back(&c, clip);
    }
    ASSERT_TRUE(AudioDevice::Init());
    for (const auto& [c, clip] : loaded) {
        SCOPED_TRACE(c->what);
        EXPECT_NEAR(clip->length(), Decoded((_dir / (std::string(c->what) + ".ogg")).string()), c->tolerance)
            << "the pages and the samples agree";
    }
}
