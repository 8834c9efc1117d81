/*
 * Shares out SDL_mixer's channels among Holder objects. Acquire reserves a free channel, growing
 * the pool when none is left, and Release stops it and gives it back. When a sound ends, the
 * mixer's thread only raises a flag; PollFinished later turns that flag into a call to the holder.
 * OnOpened must run before channels can be handed out, and OnClosing takes them back from their
 * holders.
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
#include <vector>

namespace Engine::AudioChannels {

namespace {

// Written by the mixer's thread, read and cleared on the main thread. A fixed array, so that
// growing the channel count never moves what the other thread writes to.
std::array<std::atomic<bool>, AudioDevice::MaxMixChannels> g_finished{};
// Indexed by channel number; null marks a free channel, and the size is the number of channels in
// the pool.
std::vector<Holder*> g_holders;
bool g_fullLogged = false;
bool g_hooked = false;

// Rides along in the hook: when the Host goes and takes its hooks with it, this notices.
struct HookToken {
    ~HookToken() { g_hooked = false; }
};

// SDL_mixer must not be called from inside this callback, so it does nothing beyond raising the
// flag.
void SDLCALL ChannelDone(int channel) {
    if (channel >= 0 && channel < AudioDevice::MaxMixChannels) {
        g_finished[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

void ClearFinished(int channel) {
    g_finished[static_cast<std::size_t>(channel)].store(false, std::memory_order_release);
}

bool Grow() {
    int current = static_cast<int>(g_holders.size());
    if (current >= AudioDevice::MaxMixChannels) return false;
    // Doubles the pool, starting from InitialMixChannels when it is empty and stopping at
    // MaxMixChannels.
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
        // Growing may have moved the vector, so the old iterator is unusable; the first new slot
        // sits at the old size.
        free = g_holders.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *free = holder;
    int channel = static_cast<int>(free - g_holders.begin());
    // A flag left by the channel's previous user would otherwise be taken for the end of the new
    // holder's sound.
    ClearFinished(channel);
    return channel;
}

void Release(Holder* holder, int channel) {
    if (channel < 0 || channel >= static_cast<int>(g_holders.size())) return;
    // A holder that has already lost this channel must not stop the sound of whoever has it now.
    if (g_holders[static_cast<std::size_t>(channel)] != holder) return;
    Mix_HaltChannel(channel);
    // Halting a playing channel runs ChannelDone, so the flag has to be cleared after the halt,
    // not before.
    ClearFinished(channel);
    g_holders[static_cast<std::size_t>(channel)] = nullptr;
    g_fullLogged = false;
}

void EnsureFrameHook() {
    if (g_hooked) return;
    auto token = std::make_shared<HookToken>();
    int id = FrameHooks::Add(FramePhase::PlatformEvents, [token] { AudioDevice::Update(); });
    // Leaves the hook's copy as the last one, so the token dies with the hook and a later call can
    // add a new one.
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
    // Detached first, so the halts below raise no flags.
    Mix_ChannelFinished(nullptr);
    for (std::size_t i = 0; i < g_holders.size(); ++i) {
        Holder* holder = g_holders[i];
        if (holder == nullptr) continue;
        // Emptied before the holder is told, so a Release made from OnChannelLost finds the slot
        // is no longer its own and returns.
        g_holders[i] = nullptr;
        Mix_HaltChannel(static_cast<int>(i));
        holder->OnChannelLost(static_cast<int>(i));
    }
    g_holders.clear();
}

void PollFinished() {
    for (std::size_t i = 0; i < g_holders.size(); ++i) {
        // Reads and clears in one step, so a finish signalled in between is not lost.
        if (!g_finished[i].exchange(false, std::memory_order_acq_rel)) continue;
        Holder* holder = g_holders[i];
        // The flag also rises when a channel is restarted; only a silent channel has finished.
        if (holder != nullptr && Mix_Playing(static_cast<int>(i)) == 0) holder->OnChannelFinished(static_cast<int>(i));
    }
}

void RefreshAllVolumes() {
    for (Holder* holder : g_holders) {
        if (holder != nullptr) holder->RefreshVolume();
    }
}

int Count() { return static_cast<int>(g_holders.size()); }

int InUse() {
    return static_cast<int>(std::count_if(g_holders.begin(), g_holders.end(), [](Holder* h) { return h != nullptr; }));
}

} // namespace Engine::AudioChannels
