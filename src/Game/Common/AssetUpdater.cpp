#include "Game/Common/AssetUpdater.h"

#include <algorithm>

#include "Game/Configs/PictureSet.h"
#include "Game/Configs/SpriteAssets.h"
#include "ZFramework/Implement/ZF.h"

void AssetUpdater::Awake() { ZF::GC()->Attach<AssetUpdater>(this, false); }

void AssetUpdater::UpdateAsset(bool hasSigned)
{
    const auto state = ZF::GS()->CreateStorage<int>(UpdateStateKey, -1);
    if (!hasSigned && state->Value() != 1) return;
    state->SetValue(1);
    if (SpriteAssets* assets = ZF::GC()->Find<SpriteAssets>()) ApplyTo(*assets);
}

void AssetUpdater::ApplyStoredState(SpriteAssets& assets)
{
    // The registry first: without an updater nothing is switched and the store is not touched.
    AssetUpdater* updater = ZF::GC()->Find<AssetUpdater>();
    if (!updater || assets.listSprites.empty()) return;
    if (ZF::GS()->CreateStorage<int>(UpdateStateKey, -1)->Value() != 1) return;
    updater->ApplyTo(assets);
}

void AssetUpdater::ApplyTo(SpriteAssets& assets)
{
    if (_listSprites.empty()) _listSprites = PictureSet::Render(PictureSet::Load().alternative);
    const size_t n = std::min(assets.listSprites.size(), _listSprites.size());
    for (size_t i = 0; i < n; ++i) assets.listSprites[i] = _listSprites[i];
}
