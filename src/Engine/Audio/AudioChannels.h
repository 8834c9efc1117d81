#pragma once
// The audio layer's own bookkeeping of SDL_mixer channels: who holds which channel, and which
// channels the mixer reported finished. Not for use outside src/Engine/Audio.
#include <string>

namespace Engine::AudioChannels {

// Whoever holds a channel. The holder must give the channel back (Release) before it goes away.
class Holder {
public:
    // The sound on the channel ended by itself; the holder is expected to Release it.
    virtual void OnChannelFinished(int channel) = 0;
    // The device is closing, or another holder took the stream: the channel is gone without a
    // Release.
    virtual void OnChannelLost(int channel) = 0;
    // A mixer group's volume or mute changed: apply the effective volume again.
    virtual void RefreshVolume() = 0;

protected:
    ~Holder() = default;
};

// A free channel for this holder (allocating more when all are taken), or -1 when the device
// is not open or every channel up to the maximum is busy (logged).
int Acquire(Holder* holder);
// Halts the channel and frees it. Ignores channels the holder does not hold.
void Release(Holder* holder, int channel);

// The mixer's one music stream: a long sound read from its file while it plays, so that it is
// never decoded whole into memory. One holder at a time; taking it from another holder stops
// that one's sound (it hears OnChannelLost(kStream)).
constexpr int kStream = -2;
// Starts the file from its beginning for this holder; false (logged) when the device is not
// open or the file cannot be read.
bool PlayStream(Holder* holder, const std::string& path, bool loop);
// Each does nothing unless the holder has the stream.
void StopStream(Holder* holder);
void PauseStream(Holder* holder, bool pause);
void SetStreamVolume(Holder* holder, int volume);
bool StreamSounding(const Holder* holder);

// Makes sure finished channels are noticed once per frame in the running Host (no-op without
// one, or when already arranged for this Host).
void EnsureFrameHook();

// Called by the device.
void OnOpened();
void OnClosing();
void PollFinished();
void RefreshAllVolumes();
int Count();
int InUse();

} // namespace Engine::AudioChannels
