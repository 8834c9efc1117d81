#pragma once
// A mixer group: a named bus that sources play into. Its volume (0..1) and mute multiply into
// every source routed to it, and into the groups below it when it is another group's parent.
// Changes reach sounds that are playing at once. Main thread only.
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name);

    // The process-wide group of this name, made on first use (media configuration names groups).
    static std::shared_ptr<AudioMixerGroup> Named(const std::string& name);
    // The group of this name if it was made, else null.
    static std::shared_ptr<AudioMixerGroup> Find(const std::string& name);

    const std::string& name() const { return _name; }

    float volume() const { return _volume; }
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);

    std::shared_ptr<AudioMixerGroup> parent() const { return _parent; }
    // Refuses (with a warning) a parent that would make a loop.
    bool SetParent(const std::shared_ptr<AudioMixerGroup>& parent);

    // The product of the volumes up the chain; 0 when this group or one above it is muted.
    float effectiveVolume() const;

private:
    std::string _name;
    float _volume = 1.0f;
    bool _mute = false;
    std::shared_ptr<AudioMixerGroup> _parent;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

} // namespace Engine
