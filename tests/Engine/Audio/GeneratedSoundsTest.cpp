// The sounds the build synthesises: they are where the game looks for them, load as clips, have
// the lengths they are meant to have, keep their headroom and (for music) loop without a jump.
#include "AudioTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// The path comes from /proc/self/exe, the Linux link to the running binary, so it does not depend
// on the working directory. read_symlink throws if the link cannot be read.
fs::path SoundsFolder() {
    // The build writes them next to the programs it makes.
    return fs::read_symlink("/proc/self/exe").parent_path() / "generated-assets" / "sounds";
}

// Filled by ReadWav. samples counts the values of all channels together, so a frame number has to
// be multiplied by channels to index it. The fields may be partly filled when ReadWav returns
// false.
struct Pcm {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples; // interleaved
};

// Reads a PCM WAV by walking its chunks.
bool ReadWav(const fs::path& path, Pcm& pcm) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    auto u16 = [&bytes](std::size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    auto u32 = [&u16](std::size_t at) {
        return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
    };
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = u32(at + 4);
        std::size_t body = at + 8;
        if (body + size > bytes.size()) return false;
        if (id == "fmt ") {
            if (u16(body) != 1) return false;
            pcm.channels = u16(body + 2);
            pcm.rate = static_cast<int>(u32(body + 4));
            pcm.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            pcm.samples.resize(size / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(u16(body + 2 * i));
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

} // namespace

using GeneratedSoundsTest = AudioTest::DummyDevice;

TEST_F(GeneratedSoundsTest, EveryGeneratedSoundLoadsWithTheLengthAndHeadroomItShouldHave) {
    struct Expect {
        const char* name;
        double minSeconds;
        double maxSeconds;
        bool loops;
    } sounds[] = {
        {"SuccessCouple", 0.2, 1.5, false}, {"FailCouple", 0.2, 1.5, false}, {"Choose", 0.02, 0.3, false},
        {"Swap", 0.1, 1.0, false},          {"bg1", 30.0, 60.0, true},       {"bg2", 30.0, 60.0, true},
        {"bg3", 30.0, 60.0, true},
    };
    // Comes to 29205 after truncation.
    const int limit = static_cast<int>(32767 * 0.8913); // -1 dBFS
    for (const Expect& e : sounds) {
        SCOPED_TRACE(e.name);
        fs::path file = SoundsFolder() / (std::string(e.name) + ".wav");
        AudioClipPtr clip = AudioClip::Load(file.string());
        ASSERT_TRUE(clip) << file;
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);

        Pcm pcm;
        ASSERT_TRUE(ReadWav(file, pcm));
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_EQ(pcm.bits, 16);
        ASSERT_FALSE(pcm.samples.empty());
        int peak = 0;
        // Widened to int so that -32768 has a positive counterpart.
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LE(peak, limit);
        EXPECT_GT(peak, 32767 / 8) << "too quiet to be heard beside the others";

        // Per channel: a one-shot starts and ends at rest; a loop's last sample runs into its
        // first like any two neighbours do.
        std::size_t ch = static_cast<std::size_t>(pcm.channels);
        std::size_t frames = pcm.samples.size() / ch;
        for (std::size_t c = 0; c < ch; ++c) {
            // Picks one channel out of the interleaved samples: in stereo, frame 3 of channel 1 is
            // sample 3 * 2 + 1 = 7.
            auto at = [&](std::size_t frame) { return static_cast<int>(pcm.samples[frame * ch + c]); };
            if (!e.loops) {
                // 330 is about one percent of full scale, so a sound need not start at exact zero.
                EXPECT_LE(std::abs(at(0)), 330);
                EXPECT_LE(std::abs(at(frames - 1)), 330);
                continue;
            }
            double meanStep = 0.0;
            for (std::size_t i = 1; i < frames; ++i) meanStep += std::abs(at(i) - at(i - 1));
            meanStep /= static_cast<double>(frames - 1);
            // The wrap from last to first sample is judged against the track's own movement: with
            // a mean step of 100 it may jump by up to 450. The constant leaves room in very quiet
            // tracks.
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), 4.0 * meanStep + 50.0);
        }
    }
}

// The music ships as Ogg Vorbis made from the synthesised WAVs: each decodes to a clip of the
// same length (the encoder pads nothing a loop would hear as a gap).
TEST_F(GeneratedSoundsTest, TheShippedMusicDecodesFromOggWithItsLength) {
    for (const char* name : {"bg1", "bg2", "bg3"}) {
        SCOPED_TRACE(name);
        AudioClipPtr wav = AudioClip::Load((SoundsFolder() / (std::string(name) + ".wav")).string());
        AudioClipPtr ogg = AudioClip::Load((SoundsFolder() / (std::string(name) + ".ogg")).string());
        ASSERT_TRUE(wav);
        ASSERT_TRUE(ogg) << "SDL2_mixer without Ogg Vorbis?";
        EXPECT_EQ(ogg->name(), name);
        EXPECT_NEAR(ogg->length(), wav->length(), 0.01);
        EXPECT_TRUE(ogg->isStreamed()) << "music is never decoded whole";
        EXPECT_LT(std::filesystem::file_size(SoundsFolder() / (std::string(name) + ".ogg")),
                  std::filesystem::file_size(SoundsFolder() / (std::string(name) + ".wav")) / 5);
    }
}
