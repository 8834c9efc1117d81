/*
 * Multiplies volumes from a group up through its parents to give the gain for its sources. Setters
 * store a value, then have AudioChannels refresh the holders, which ask for the product again
 * because none is cached. Named groups live in a process-wide table that never drops them.
 */
#include "Engine/Audio/AudioMixerGroup.h"

#include "Engine/Audio/AudioChannels.h"
#include "Engine/Base/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

std::unordered_map<std::string, std::shared_ptr<AudioMixerGroup>>& Registry() {
    static std::unordered_map<std::string, std::shared_ptr<AudioMixerGroup>> groups;
    return groups;
}

} // namespace

AudioMixerGroup::AudioMixerGroup(std::string name) : _name(std::move(name)) {}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Named(const std::string& name) {
    auto& groups = Registry();
    auto found = groups.find(name);
    if (found != groups.end()) return found->second;
    auto group = std::make_shared<AudioMixerGroup>(name);
    groups.emplace(name, group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Find(const std::string& name) {
    auto& groups = Registry();
    auto found = groups.find(name);
    return found == groups.end() ? nullptr : found->second;
}

// NaN and both infinities become 0, so a bad value silences the group instead of spreading through
// the products.
void AudioMixerGroup::SetVolume(float volume) {
    float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (clamped == _volume) return;
    _volume = clamped;
    AudioChannels::RefreshAllVolumes();
}

void AudioMixerGroup::SetMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    AudioChannels::RefreshAllVolumes();
}

bool AudioMixerGroup::SetParent(const std::shared_ptr<AudioMixerGroup>& parent) {
    // Starting at the parent itself also refuses self-parenting; null skips the walk and detaches
    // the group. A loop would keep effectiveVolume() from ending.
    for (auto up = parent; up; up = up->parent()) {
        if (up.get() == this) {
            Log::Warning("Audio: mixer group " + _name + " cannot sit below " + parent->name() + " (a loop)");
            return false;
        }
    }
    _parent = parent;
    AudioChannels::RefreshAllVolumes();
    return true;
}

float AudioMixerGroup::effectiveVolume() const {
    if (_mute) return 0.0f;
    // Volumes 0.5, 0.5 and 0.8 up the chain give 0.2.
    float volume = _volume;
    for (auto up = _parent; up; up = up->_parent) {
        if (up->_mute) return 0.0f;
        volume *= up->_volume;
    }
    return volume;
}

} // namespace Engine
