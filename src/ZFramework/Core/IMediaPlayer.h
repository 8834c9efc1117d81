/*
 * Declares the playback, volume, mute, stop and destroy calls of a player, with no state of its
 * own.
 */
#pragma once
// One sound player. Positions are screen pixels.
#include "Engine/Runtime/Math.h"

class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;
    virtual void Play() = 0;
    virtual void Play(Engine::Vector2 position) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void Stop() = 0;
    virtual void Destroy() = 0;
};
