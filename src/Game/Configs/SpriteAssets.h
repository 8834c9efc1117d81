#pragma once

#include <string>
#include <vector>

#include "Engine/Runtime/Behaviour.h"
#include "Engine/Screen/Texture.h"
#include "Game/Grid/Entities/CellTheme.h"

// The tile pictures and the tile themes. One in the scene, found through the component registry
// (not kept across scene loads).
class SpriteAssets : public Engine::Behaviour {
public:
    std::string assetbundleUrl;        // where downloadable pictures would come from; unused
    std::vector<CellTheme> cellThemes; // one is chosen at random for each board
    int baseNumberSprites = 36;        // pictures a game starts with
    int stepAmount = 1;                // unused
    // Every tile picture; a tile's picture index indexes it. The picture switch may replace entries.
    std::vector<Engine::SpritePtr> listSprites;

    // Pictures beyond the base set.
    int ExtendSprite() const;

    // Fills the pictures, the base count and the themes from their data files.
    void LoadFromResources(const std::string& picturesName = "pictures.json",
                           const std::string& themesName = "themes.json");

protected:
    void Awake() override;
};
