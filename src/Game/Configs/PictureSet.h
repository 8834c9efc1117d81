#pragma once

#include <string>
#include <vector>

#include "Engine/Screen/Texture.h"

// The tile pictures: colour emoji, listed in a data file (pictures.json:
// {"baseNumberSprites": 36, "pictures": [{"name", "emoji"}, ...], "alternative": [...]}).
// "alternative" is the second set the remote configuration can switch to, in the same order.
struct PictureSet {
    struct Picture {
        std::string name;
        std::string emoji; // UTF-8, one emoji (a sequence renders as one picture)
    };

    static constexpr const char* DefaultName = "pictures.json";

    int baseNumberSprites = 36;
    std::vector<Picture> pictures;
    std::vector<Picture> alternative;

    struct Result;
    static Result Parse(const std::string& text, const std::string& source);
    // Reads the resource and logs every error; an empty set when it is missing or unreadable.
    static PictureSet Load(const std::string& resourceName = DefaultName);

    // The pictures drawn from the emoji font, in list order (drawn shapes when the font is missing).
    static std::vector<Engine::SpritePtr> Render(const std::vector<Picture>& list);
    // The drawn shape standing in for picture `index`; 64 distinct ones, then they repeat.
    static Engine::SpritePtr StandIn(int index, const std::string& name);
};

struct PictureSet::Result {
    PictureSet set;                  // the entries that passed
    std::vector<std::string> errors; // one line per rejected entry or file fault
};
