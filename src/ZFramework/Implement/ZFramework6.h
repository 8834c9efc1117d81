#pragma once
// The framework's host behaviour: run-time objects of the framework (audio sources) are parented
// under it and its multi-frame routines (playlists, downloads) run on it. Found in the scene or
// made on first need, on an object named "ZFramework6" that survives scene loads.
#include "Engine/Runtime/Behaviour.h"

#include <mutex>

namespace ZFramework::Implement {

class ZFramework6 : public Engine::Behaviour {
public:
    // The host; needs a running engine host to create one.
    static ZFramework6* Instance();
    // The host if there is one now; never makes one.
    static ZFramework6* Existing() { return _instance.get(); }

protected:
    void OnDestroy() override;

private:
    static Engine::Ref<ZFramework6> _instance;
    static std::mutex _lockedObject;
};

} // namespace ZFramework::Implement
