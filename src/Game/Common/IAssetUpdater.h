#pragma once

// Applies the picture switch of a fetched configuration ("$" marker).
class IAssetUpdater {
public:
    virtual ~IAssetUpdater() = default;
    virtual void UpdateAsset(bool hasSigned) = 0;
};
