#include "Game/Common/AssetUpdater.h"

#include <algorithm>

#include "Game/Configs/PictureSet.h"
#include "Game/Configs/SpriteAssets.h"
#include "ZFramework/Implement/ZF.h"

namespace {
// The updater of the configuration host; a Ref, so a destroyed one reads as none.
Engine::Ref<AssetUpdater>& Current() {
    static Engine::Ref<AssetUpdater> current;
    return current;
}
} // namespace

void AssetUpdater::Awake() { Current() = this; }

void AssetUpdater::UpdateAsset(bool hasSigned) {
    const auto state = ZF::GS()->CreateStorage<int>(UpdateStateKey, -1);
    if (!hasSigned && state->Value() != 1) return;
    state->SetValue(1);
    if (SpriteAssets* assets = ZF::GC()->Find<SpriteAssets>()) ApplyTo(*assets);
}

void AssetUpdater::ApplyStoredState(SpriteAssets& assets) {
    // Without an updater nothing is switched and neither the framework nor the store is touched.
    AssetUpdater* updater = Current().get();
    if (!updater || assets.listSprites.empty()) return;
    if (ZF::GS()->CreateStorage<int>(UpdateStateKey, -1)->Value() != 1) return;
    updater->ApplyTo(assets);
}

void AssetUpdater::ApplyTo(SpriteAssets& assets) {
    if (_listSprites.empty()) _listSprites = PictureSet::Render(PictureSet::Load().alternative);
    const size_t n = std::min(assets.listSprites.size(), _listSprites.size());
    for (size_t i = 0; i < n; ++i) assets.listSprites[i] = _listSprites[i];
}
