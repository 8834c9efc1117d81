#pragma once

#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Texture.h"
#include "Game/Common/IAssetUpdater.h"

class SpriteAssets;

// The picture switch. A fetched configuration with the "$" marker sets the stored state
// "_updateState" to 1 for good; from then on the game's tile pictures are replaced by the
// alternative set, entry by entry, as far as the shorter list goes. The start-up sequence runs
// before the play scene's pictures exist, so the switch also reaches every SpriteAssets that
// gets its pictures later (ApplyStoredState), on this launch and every later one. The last
// updater to wake is the one used.
class AssetUpdater : public Engine::Behaviour, public IAssetUpdater {
public:
    static constexpr const char* UpdateStateKey = "_updateState";

    // The alternative pictures in the order of the game's list; left empty, they are drawn from
    // the picture list's "alternative" set the first time they are needed.
    std::vector<Engine::SpritePtr> _listSprites;

    void UpdateAsset(bool hasSigned) override;

    // Replaces the pictures of assets when the switch is in force and an updater is registered.
    static void ApplyStoredState(SpriteAssets& assets);

protected:
    void Awake() override;

private:
    void ApplyTo(SpriteAssets& assets);
};
