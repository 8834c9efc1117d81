/*
 * Keeps the table of which Holder owns each SDL_mixer channel and the one music stream, and
 * carries the news that a sound has ended from the mixer to the main thread. The mixer's callbacks
 * only raise atomic flags; PollFinished later consumes them and calls the holders, so holder code
 * does not run inside a mixer callback. OnOpened sizes the table and installs the channel
 * callback, and OnClosing takes everything back and tells the holders of their loss.
 */
#include "Engine/Audio/AudioChannels.h"

#include "Engine/Audio/AudioDevice.h"
#include "Engine/Base/Log.h"
#include "Engine/Runtime/FrameHooks.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::AudioChannels {

namespace {

// Written by the mixer's thread, read and cleared on the main thread. A fixed array, so that
// growing the channel count never moves what the other thread writes to.
std::array<std::atomic<bool>, AudioDevice::MaxMixChannels> g_finished{};
// The index is the mixer's channel number and a null entry is a free channel.
std::vector<Holder*> g_holders;
// Limits the "all busy" warning to one until a channel is released or the device reopens.
bool g_fullLogged = false;
bool g_hooked = false;
Holder* g_streamHolder = nullptr;
Mix_Music* g_stream = nullptr;
std::atomic<bool> g_streamFinished{false};
bool g_streamPaused = false;

// Rides along in the hook: when the Host goes and takes its hooks with it, this notices.
struct HookToken {
    // Runs when the hook's lambda, the last owner of the token, is destroyed; the next
    // EnsureFrameHook can then add a hook again.
    ~HookToken() { g_hooked = false; }
};

void SDLCALL ChannelDone(int channel) {
    if (channel >= 0 && channel < AudioDevice::MaxMixChannels) {
        g_finished[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

void SDLCALL StreamDone() { g_streamFinished.store(true, std::memory_order_release); }

// Halting calls StreamDone at once; the flag is cleared after, so it only means "ended by itself".
void HaltStream() {
    if (g_stream == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_stream);
    g_stream = nullptr;
    g_streamFinished.store(false, std::memory_order_release);
    g_streamPaused = false;
}

void ClearFinished(int channel) {
    g_finished[static_cast<std::size_t>(channel)].store(false, std::memory_order_release);
}

// Doubles the table within the initial and maximum counts: 32 channels ask for 64 if the maximum
// allows it. The mixer may grant fewer, and any gain counts as success; with no gain the table
// stays as it was.
bool Grow() {
    int current = static_cast<int>(g_holders.size());
    if (current >= AudioDevice::MaxMixChannels) return false;
    int wanted = std::min(AudioDevice::MaxMixChannels, std::max(AudioDevice::InitialMixChannels, current * 2));
    int got = Mix_AllocateChannels(wanted);
    if (got <= current) return false;
    g_holders.resize(static_cast<std::size_t>(std::min(got, AudioDevice::MaxMixChannels)), nullptr);
    return true;
}

} // namespace

int Acquire(Holder* holder) {
    if (!AudioDevice::isOpen() || holder == nullptr) return -1;
    auto free = std::find(g_holders.begin(), g_holders.end(), nullptr);
    if (free == g_holders.end()) {
        std::size_t before = g_holders.size();
        if (!Grow()) {
            if (!g_fullLogged) {
                Log::Warning("Audio: all " + std::to_string(g_holders.size()) +
                             " mixing channels are busy; a sound is not played");
                g_fullLogged = true;
            }
            return -1;
        }
        // Growing may have moved the vector, so the iterator is rebuilt; the old size is the index
        // of the first new, free slot.
        free = g_holders.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *free = holder;
    int channel = static_cast<int>(free - g_holders.begin());
    // A flag left by the channel's earlier sound would otherwise be reported to the new holder.
    ClearFinished(channel);
    return channel;
}

void Release(Holder* holder, int channel) {
    if (channel < 0 || channel >= static_cast<int>(g_holders.size())) return;
    // A late Release from a former holder must not silence the channel's present one.
    if (g_holders[static_cast<std::size_t>(channel)] != holder) return;
    Mix_HaltChannel(channel);
    // Halting a playing channel raises its flag through ChannelDone, so the clearing has to come
    // after the halt.
    ClearFinished(channel);
    g_holders[static_cast<std::size_t>(channel)] = nullptr;
    g_fullLogged = false;
}

bool PlayStream(Holder* holder, const std::string& path, bool loop) {
    if (!AudioDevice::isOpen() || holder == nullptr) return false;
    Holder* previous = g_streamHolder;
    HaltStream();
    g_streamHolder = nullptr;
    // The stream has no holder by now, so a StopStream made from inside this call does nothing. A
    // holder that restarts its own stream is not told of a loss.
    if (previous != nullptr && previous != holder) previous->OnChannelLost(kStream);
    g_stream = Mix_LoadMUS(path.c_str());
    if (g_stream == nullptr) {
        Log::Error("Audio: cannot read " + path + ": " + Mix_GetError());
        return false;
    }
    g_streamHolder = holder;
    // The volume goes on before the sound so that the first samples are not too loud.
    holder->RefreshVolume();
    Mix_HookMusicFinished(StreamDone);
    // 1 plays once in every SDL_mixer 2 (0 meant "never" in early ones).
    if (Mix_PlayMusic(g_stream, loop ? -1 : 1) != 0) {
        Log::Warning("Audio: cannot play " + path + ": " + Mix_GetError());
        HaltStream();
        g_streamHolder = nullptr;
        return false;
    }
    return true;
}

void StopStream(Holder* holder) {
    if (holder == nullptr || holder != g_streamHolder) return;
    HaltStream();
    g_streamHolder = nullptr;
}

void PauseStream(Holder* holder, bool pause) {
    if (holder == nullptr || holder != g_streamHolder || g_stream == nullptr) return;
    if (pause) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
    // Mix_PlayingMusic still reports paused music as playing, so StreamSounding needs this flag to
    // tell the two apart.
    g_streamPaused = pause;
}

void SetStreamVolume(Holder* holder, int volume) {
    if (holder != nullptr && holder == g_streamHolder) Mix_VolumeMusic(volume);
}

bool StreamSounding(const Holder* holder) {
    return holder != nullptr && holder == g_streamHolder && g_stream != nullptr && !g_streamPaused &&
           Mix_PlayingMusic() != 0;
}

void EnsureFrameHook() {
    if (g_hooked) return;
    auto token = std::make_shared<HookToken>();
    int id = FrameHooks::Add(FramePhase::PlatformEvents, [token] { AudioDevice::Update(); });
    // Dropped before g_hooked is set: if no hook kept the lambda, the token dies here and the flag
    // stays false, so a later call tries again.
    token.reset();
    if (id != 0) g_hooked = true;
}

void OnOpened() {
    for (auto& flag : g_finished) flag.store(false);
    g_holders.clear();
    int got = Mix_AllocateChannels(AudioDevice::InitialMixChannels);
    g_holders.assign(static_cast<std::size_t>(std::clamp(got, 0, AudioDevice::MaxMixChannels)), nullptr);
    g_fullLogged = false;
    Mix_ChannelFinished(ChannelDone);
}

void OnClosing() {
    // The callbacks are removed first, so the halts below raise no finished flags.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    HaltStream();
    if (Holder* holder = std::exchange(g_streamHolder, nullptr)) holder->OnChannelLost(kStream);
    for (std::size_t i = 0; i < g_holders.size(); ++i) {
        Holder* holder = g_holders[i];
        if (holder == nullptr) continue;
        // The slot is emptied before the holder hears of it, so a Release from inside
        // OnChannelLost finds nothing to halt.
        g_holders[i] = nullptr;
        Mix_HaltChannel(static_cast<int>(i));
        holder->OnChannelLost(static_cast<int>(i));
    }
    g_holders.clear();
}

void PollFinished() {
    // The exchange uses up the flag even when nobody is told. The playing check drops a flag that
    // an earlier stream raised if another is already sounding.
    if (g_streamFinished.exchange(false, std::memory_order_acq_rel) && g_streamHolder != nullptr &&
        Mix_PlayingMusic() == 0) {
        g_streamHolder->OnChannelFinished(kStream);
    }
    // Indexing and rereading the size each turn keep the loop valid when a holder releases a
    // channel, or acquires one and grows the table, from inside its callback.
    for (std::size_t i = 0; i < g_holders.size(); ++i) {
        if (!g_finished[i].exchange(false, std::memory_order_acq_rel)) continue;
        Holder* holder = g_holders[i];
        // The flag also rises when a channel is restarted; only a silent channel has finished.
        if (holder != nullptr && Mix_Playing(static_cast<int>(i)) == 0) holder->OnChannelFinished(static_cast<int>(i));
    }
}

void RefreshAllVolumes() {
    if (g_streamHolder != nullptr) g_streamHolder->RefreshVolume();
    for (Holder* holder : g_holders) {
        if (holder != nullptr) holder->RefreshVolume();
    }
}

int Count() { return static_cast<int>(g_holders.size()); }

// Counts held channels, including those whose sound has ended but which their holder has not yet
// released.
int InUse() {
    return static_cast<int>(std::count_if(g_holders.begin(), g_holders.end(), [](Holder* h) { return h != nullptr; }));
}

} // namespace Engine::AudioChannels
