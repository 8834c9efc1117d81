#pragma once
// Fonts found on the machine (a path setting first, then fontconfig, then the Debian paths):
// DejaVu Sans for text (and its bold face for titles and counters), Noto Color Emoji for tile
// pictures. Rendered strings are cached textures.
#include <memory>
#include <string>

#include "Engine/Runtime/Math.h"
#include "Engine/Screen/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Bold falls back to the text font drawn emboldened when the bold face is not installed.
enum class FontKind { Text, Emoji, Bold };

class Fonts {
public:
    static constexpr int AlignLeft = 0, AlignCenter = 1, AlignRight = 2;

    // A file to use instead of discovery (empty = discover). Closes fonts already open.
    static void SetPath(FontKind kind, const std::string& path);
    // The family that discovery asks fontconfig for ("DejaVu Sans", "Noto Color Emoji").
    static void SetFamily(FontKind kind, const std::string& family);
    // Restores the defaults and closes every font and cached string.
    static void Reset();

    // The file that will be used; empty (with one error naming the Debian package) when none.
    static std::string Find(FontKind kind);
    static TTF_Font* Get(FontKind kind, int pixelSize);

    // White text (tinted when drawn); nullptr for an empty string or a missing font. '\n' breaks
    // lines, aligned within the block by lineAlign (AlignLeft, AlignCenter or AlignRight).
    // wrapWidth > 0 also breaks lines that would be wider than that many pixels.
    static std::shared_ptr<Texture> RenderText(FontKind kind, const std::string& utf8, int pixelSize,
                                               int lineAlign = AlignLeft, int wrapWidth = 0);
    // Width and height the text would take.
    static Vector2Int MeasureText(FontKind kind, const std::string& utf8, int pixelSize);
    // How tall an emoji string is drawn at a given font size (its bitmaps come in one strike size).
    static float EmojiScale(int pixelSize);

    // A colour picture of an emoji sequence from the emoji font at its native strike; cached by text.
    // Falls back to a grey placeholder (and a log line) when the font is missing.
    static SpritePtr EmojiSprite(const std::string& utf8);

    // Call once per frame: forgets strings not drawn lately once the cache is large.
    static void EndFrame();
    static size_t cachedStrings();
};

} // namespace Engine
