/*
 * Registers the component with the game context when it wakes and loads its pictures and themes
 * from data files; both paths end by applying the stored picture switch.
 */
#include "Game/Configs/SpriteAssets.h"

#include <algorithm>

#include "Game/Common/AssetUpdater.h"
#include "Game/Configs/PictureSet.h"
#include "ZFramework/Implement/ZF.h"

void SpriteAssets::Awake() {
    ZF::GC()->Attach<SpriteAssets>(this, false);
    AssetUpdater::ApplyStoredState(*this);
}

// Clamped at zero: 30 loaded pictures against a base of 36 give 0, not -6.
int SpriteAssets::ExtendSprite() const { return std::max(0, static_cast<int>(listSprites.size()) - baseNumberSprites); }

void SpriteAssets::LoadFromResources(const std::string& picturesName, const std::string& themesName) {
    const PictureSet set = PictureSet::Load(picturesName);
    baseNumberSprites = set.baseNumberSprites;
    listSprites = PictureSet::Render(set.pictures);
    cellThemes = CellThemeStyle::LoadThemes(themesName);
    // A picture switch already in force reaches the pictures just loaded.
    AssetUpdater::ApplyStoredState(*this);
}
