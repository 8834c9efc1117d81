#pragma once

#include <string>
#include <vector>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Texture.h"

// The look of every tile of one board: the background and the pictures its button shows when
// highlighted, pressed, selected and disabled (a selected tile is locked, so it shows the
// disabled picture).
struct CellTheme {
    std::string name;
    Engine::SpritePtr bg;
    Engine::SpriteState buttonSpriteState;
    Engine::Color face{1, 1, 1, 1}; // the face colour, for effects drawn in the theme's colour
    Engine::Color accent{1, 1, 1, 1};
};

// The colours a theme is drawn from (themes.json: {"themes": [{"name", "face", "faceShade",
// "edge", "border", "accent"}, ...]}, colours as "#RRGGBB" or "#RRGGBBAA").
struct CellThemeStyle {
    std::string name;
    Engine::Color face;      // top of the tile face
    Engine::Color faceShade; // bottom of the tile face
    Engine::Color edge;      // the tile's side below the face
    Engine::Color border;    // outline of the face
    Engine::Color accent;    // the selection ring

    // Side of the square tile pictures in pixels; tiles are scaled to the board.
    static constexpr int PictureSize = 128;
    static constexpr const char* DefaultName = "themes.json";

    struct Result {
        std::vector<CellThemeStyle> styles; // the themes that passed, in file order
        std::vector<std::string> errors;
    };
    static Result Parse(const std::string& text, const std::string& source);

    // Draws the five pictures of the theme.
    CellTheme Draw() const;

    // Reads and draws the themes of the data file, logging every error. Never empty: without
    // one usable theme it logs an error and draws a plain built-in one.
    static std::vector<CellTheme> LoadThemes(const std::string& resourceName = DefaultName);
    static CellThemeStyle BuiltIn();
};
