#pragma once
// The sound output, on SDL2_mixer. Opening tries the system's driver first; a machine without a
// sound card gets the dummy driver (which still consumes audio in real time, so playback, "is
// playing" and end-of-clip behave as on real hardware); when even that fails the game runs
// silent and every audio call does nothing. Main thread only.
// The audio layer owns SDL_mixer's channels and its channel-finished callback: nothing else
// plays on the mixer directly or sets that callback.
#include <string>

namespace Engine {

enum class AudioDeviceState { Closed, Open, Silent };

class AudioDevice {
public:
    static constexpr int Frequency = 44100;
    static constexpr int OutputChannels = 2;
    static constexpr int InitialMixChannels = 32;
    // Mixing channels grow on demand up to this many sounds at once.
    static constexpr int MaxMixChannels = 512;

    // Opens the output when it is closed; does nothing when it is open or already known to be
    // silent. Returns true when sound plays (on a real or the dummy driver).
    static bool Init();
    // Stops every sound, gives every channel back and closes the output. Clips loaded before
    // stay valid objects but must be loaded again to play on a later device.
    static void Shutdown();
    // The driver tried when the system's one fails ("dummy" unless changed; empty restores it).
    static void SetFallbackDriver(const std::string& driver);

    static AudioDeviceState state();
    static bool isOpen() { return state() == AudioDeviceState::Open; }
    static bool isSilent() { return state() == AudioDeviceState::Silent; }
    // The driver in use ("alsa", "pulseaudio", "dummy", ...); empty unless open.
    static std::string driverName();
    // The rate and channel count the device actually runs at (it may differ from the request).
    static int actualFrequency();
    static int actualChannels();
    // Bumped at every successful open, so that data made for one device is not fed to another.
    static unsigned generation();

    // Handles channels that finished since the last call: their sources stop and give them back.
    // Runs once per frame from the runtime's frame hooks; tests may call it directly.
    static void Update();

    // Mixing channels allocated and held by sources right now.
    static int channelCount();
    static int channelsInUse();
};

} // namespace Engine
