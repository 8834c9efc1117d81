#pragma once
// The asset manager as game code sees it: nothing; downloads go through the implementation.
class IAssetManager {
public:
    virtual ~IAssetManager() = default;
};
