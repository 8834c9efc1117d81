#pragma once

// Loads the scene that follows the start-up scene; the start-up sequence calls it once, when the
// configuration is installed and the last played style and mode are selected.
class INextSceneLoader {
public:
    virtual ~INextSceneLoader() = default;
    virtual void Load() = 0;
};
