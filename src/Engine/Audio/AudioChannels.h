#pragma once
// The audio layer's own bookkeeping of SDL_mixer channels: who holds which channel, and which
// channels the mixer reported finished. Not for use outside src/Engine/Audio.

namespace Engine::AudioChannels {

// Whoever holds a channel. The holder must give the channel back (Release) before it goes away.
class Holder {
public:
    // The sound on the channel ended by itself; the holder is expected to Release it.
    virtual void OnChannelFinished(int channel) = 0;
    // The device is closing: the channel is gone without a Release.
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
