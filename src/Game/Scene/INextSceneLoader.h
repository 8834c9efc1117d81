#pragma once

// The start-up scene's loader: called once by the start-up sequence when the configuration is
// installed, it loads the next scene.
class INextSceneLoader
{
public:
    virtual ~INextSceneLoader() = default;
    virtual void Load() = 0;
};
