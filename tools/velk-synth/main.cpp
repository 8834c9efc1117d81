// velk-synth: writes the game's sound effects and background music as 16-bit WAV files.
// Usage: velk-synth <output folder>
// The output depends only on this program, so the build runs it again only when it changes.
#include "Sounds.h"
#include "Wav.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        std::vector<synth::Sound> sounds = synth::MakeEffects();
        for (synth::Sound& music : synth::MakeMusic()) sounds.push_back(std::move(music));
        for (const synth::Sound& sound : sounds) {
            std::filesystem::path file = folder / (sound.name + ".wav");
            if (!synth::WriteWav(file.string(), sound.bus, sound.mono)) {
                std::fprintf(stderr, "velk-synth: cannot write %s\n", file.string().c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velk-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
