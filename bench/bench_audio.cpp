// Costs of the audio layer on the main thread, on the dummy driver: starting and stopping a
// sound, the once-per-frame check for finished channels, a mixer group change reaching every
// playing source, and loading a generated effect.
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioMixerGroup.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Runtime/Host.h"
#include "Engine/Runtime/SceneObject.h"
#include "Engine/Services/Resources.h"
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

AudioClipPtr Tone(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.2 * std::sin(0.06 * static_cast<double>(i)));
    return AudioClip::Create("tone", samples, 1, 44100);
}

// Members are built in order, so the host exists before the constructor makes any scene object,
// and it is destroyed last, after the clip and group references held here. The pointers in sources
// do not own their components.
struct Playing {
    std::unique_ptr<Host> host = std::make_unique<Host>();
    AudioClipPtr clip = Tone(30.0);
    AudioMixerGroupPtr group = std::make_shared<AudioMixerGroup>("bench");
    std::vector<AudioSource*> sources;

    explicit Playing(int count) {
        for (int i = 0; i < count; ++i) {
            auto* s = SceneObject::Create("s")->AddComponent<AudioSource>();
            s->SetClip(clip);
            s->SetOutputAudioMixerGroup(group);
            s->Play();
            sources.push_back(s);
        }
    }
};

// The constructor has already started this source, so the first Play meets a playing source, while
// later ones follow a Stop.
void BM_PlayThenStop(benchmark::State& state) {
    Playing scene(1);
    AudioSource* source = scene.sources[0];
    for (auto _ : state) {
        source->Play();
        source->Stop();
    }
}
BENCHMARK(BM_PlayThenStop);

void BM_FrameCheckOfFinishedChannels(benchmark::State& state) {
    Playing scene(static_cast<int>(state.range(0)));
    for (auto _ : state) AudioDevice::Update();
}
BENCHMARK(BM_FrameCheckOfFinishedChannels)->Arg(8)->Arg(64)->Arg(256);

void BM_GroupVolumeReachesPlayingSources(benchmark::State& state) {
    Playing scene(static_cast<int>(state.range(0)));
    float v = 0.5f;
    for (auto _ : state) {
        // Climbs by 0.01 from 0.5 until it passes 0.6, then drops to 0.4 and climbs again, so no
        // call repeats the volume set just before it.
        v = v > 0.6f ? 0.4f : v + 0.01f;
        scene.group->SetVolume(v);
    }
}
BENCHMARK(BM_GroupVolumeReachesPlayingSources)->Arg(8)->Arg(64)->Arg(256);

void BM_LoadGeneratedEffect(benchmark::State& state) {
    Resources::SetGeneratedFolder("");
    // The returned clip is a temporary, so letting go of it is timed along with the load.
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::LoadResource("sounds/SuccessCouple.wav"));
}
BENCHMARK(BM_LoadGeneratedEffect)->Unit(benchmark::kMicrosecond);

} // namespace

// The driver variable must be set before Init for SDL to see it; the final 0 keeps a driver
// already chosen in the environment.
int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDevice::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AudioDevice::Shutdown();
    return 0;
}
