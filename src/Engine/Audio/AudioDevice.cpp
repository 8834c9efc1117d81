/*
 * Opens and closes the one mixer output of the process and keeps its state in file-level
 * variables. Init tries the system's driver, then the fallback, and settles on Open or Silent;
 * Shutdown leads back to Closed, from where Init may try again. AudioChannels is told after the
 * output opens and before it closes, so the mixer exists during both calls. Three flags record
 * what was taken from SDL and SDL_mixer, so that a failed or finished session gives back just
 * that.
 */
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/ProcessState.h"

#include "Engine/Audio/AudioChannels.h"
#include "Engine/Base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#ifdef VELK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace Engine {

namespace {

// Frames per mixing buffer: 1024 at 44100 Hz is about 23 ms. A larger buffer delays the start of a
// sound, a smaller one is more easily starved.
constexpr int kChunkFrames = 1024;

AudioDeviceState g_state = AudioDeviceState::Closed;
std::string g_driver;
int g_frequency = 0;
int g_channels = 0;
// Shutdown leaves this count alone: starting again from 0 would let a clip made for an earlier
// device pass as made for the new one.
unsigned g_generation = 0;
bool g_holdsSubsystem = false;
bool g_setDriverHint = false;
bool g_mixInit = false;
std::string g_fallbackDriver = "dummy";

#ifdef VELK_HAVE_ALSA
// ALSA prints its own lines to the terminal when there is no sound card; our one line says it.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void SilenceAlsa() {
#ifdef VELK_HAVE_ALSA
    snd_lib_error_set_handler(&QuietAlsa);
#endif
}

bool OpenMixer(std::string& error) {
    if (Mix_OpenAudio(AudioDevice::Frequency, MIX_DEFAULT_FORMAT, AudioDevice::OutputChannels, kChunkFrames) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

bool OpenDefault(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Set before the mixer is tried: if that fails, the subsystem is still up, and OpenFallback
    // must not initialise it a second time, since SDL counts those calls and ReleaseSdl quits only
    // once.
    g_holdsSubsystem = true;
    return OpenMixer(error);
}

// Works from either point where OpenDefault can fail. If the subsystem did not start, the hint
// makes the new attempt pick the fallback; if only the mixer failed, the running subsystem has to
// change driver first.
bool OpenFallback(std::string& error) {
    const char* fallback = g_fallbackDriver.c_str();
    // The hint outranks SDL_AUDIODRIVER, which may name the very driver that just failed.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, fallback, SDL_HINT_OVERRIDE);
    g_setDriverHint = true;
    if (!g_holdsSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        g_holdsSubsystem = true;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    if (current == nullptr || std::strcmp(current, fallback) != 0) {
        // The subsystem is up on the failed driver: switch it over in place.
        if (SDL_AudioInit(fallback) != 0) {
            error = SDL_GetError();
            return false;
        }
    }
    return OpenMixer(error);
}

// Each flag is cleared with the thing it stands for, so a repeated call, or one after a
// half-finished open, does nothing extra. Dropping the hint lets the next Init begin with the
// system's driver again.
void ReleaseSdl() {
    if (g_holdsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_holdsSubsystem = false;
    }
    if (g_setDriverHint) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        g_setDriverHint = false;
    }
    if (g_mixInit) {
        Mix_Quit();
        g_mixInit = false;
    }
}

} // namespace

bool AudioDevice::Init() {
    if (g_state == AudioDeviceState::Open) return true;
    if (g_state == AudioDeviceState::Silent) return false;

    // Ogg support is optional: without it, .ogg clips fail to load with a logged reason.
    Mix_Init(MIX_INIT_OGG);
    g_mixInit = true;

    SilenceAlsa();
    std::string error;
    bool opened = OpenDefault(error);
    bool fellBack = false;
    if (!opened) {
        std::string fallbackError;
        opened = OpenFallback(fallbackError);
        if (!opened) {
            Log::Error("Audio: no sound output (" + error + "; " + g_fallbackDriver + " driver: " + fallbackError +
                       "); running silent");
            ReleaseSdl();
            g_state = AudioDeviceState::Silent;
            return false;
        }
        fellBack = true;
        Log::Warning("Audio: the sound device did not open (" + error + "); using the " + g_fallbackDriver +
                     " driver, no sound is heard");
    }

    Uint16 format = 0;
    // A result of 0 means the query failed, so the requested values are used instead.
    if (Mix_QuerySpec(&g_frequency, &format, &g_channels) == 0) {
        g_frequency = Frequency;
        g_channels = OutputChannels;
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, so at tick 0 (the
    // first millisecond after SDL started) a pause would not hold and the sound played on.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    const char* driver = SDL_GetCurrentAudioDriver();
    g_driver = driver ? driver : "";
    g_state = AudioDeviceState::Open;
    ++g_generation;
    AudioChannels::OnOpened();
    if (!fellBack) {
        Log::Info("Audio: " + g_driver + " at " + std::to_string(g_frequency) + " Hz, " + std::to_string(g_channels) +
                  " channels");
    }
    return true;
}

void AudioDevice::Shutdown() {
    if (g_state == AudioDeviceState::Open) {
        // Must run before Mix_CloseAudio, while the channels can still be stopped and given back.
        AudioChannels::OnClosing();
        Mix_CloseAudio();
    }
    ReleaseSdl();
    // A silent run ends here too, which is what allows a later Init to probe the drivers again.
    g_state = AudioDeviceState::Closed;
    g_driver.clear();
    g_frequency = 0;
    g_channels = 0;
}

// Read only when Init falls back, so a change does not affect an output that is already open.
void AudioDevice::SetFallbackDriver(const std::string& driver) { g_fallbackDriver = driver.empty() ? "dummy" : driver; }

AudioDeviceState AudioDevice::state() { return g_state; }

std::string AudioDevice::driverName() { return g_driver; }

int AudioDevice::actualFrequency() { return g_frequency; }

int AudioDevice::actualChannels() { return g_channels; }

unsigned AudioDevice::generation() { return g_generation; }

void AudioDevice::Update() {
    if (g_state == AudioDeviceState::Open) AudioChannels::PollFinished();
}

int AudioDevice::channelCount() { return g_state == AudioDeviceState::Open ? AudioChannels::Count() : 0; }

int AudioDevice::channelsInUse() { return g_state == AudioDeviceState::Open ? AudioChannels::InUse() : 0; }

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Engine::AudioDevice",
    [] {
        Engine::AudioDevice::Shutdown();
        Engine::AudioDevice::SetFallbackDriver("");
    },
    Engine::ProcessState::Layer::Media);
} // namespace
