// The shipped pictures and tile themes: every picture drawn by the emoji font, no two alike, and
// a contact sheet of all of them on the themes (written when VELK_CONTACT_SHEET names a file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Renderer.h"
#include "Engine/Services/Resources.h"
#include "Game/Configs/PictureSet.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Entities/CellTheme.h"
#include "Support/World.h"

using Support::ReadAsset;

namespace {

// Splits UTF-8 text into code points. It expects well-formed text: the lead byte alone decides the
// length, and each following byte adds six bits. The bytes F0 9F 98 80 give 0, then 0x1F, 0x7D8
// and finally 0x1F600. The bound in the inner loop keeps a sequence cut off at the end from
// reading past the string.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Shifting 0x7F by the length leaves the payload bits of the lead byte: 0x1F for two
        // bytes, 0x0F for three, 0x07 for four. A single byte is taken whole, since the shift
        // would drop one of its seven bits.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// A picture reduced to a small grid of straight colours and coverage, as a tile shows it.
struct Thumb {
    static constexpr int N = 16;
    // Colours are weighted by alpha before they are averaged, so an empty cell reads as black with
    // a of 0, and the colour hidden in transparent pixels has no influence.
    float r[N * N], g[N * N], b[N * N], a[N * N];
};

// Sums the sprite's pixels into 16 x 16 cells and divides by the mean number of pixels per cell. A
// sprite that is not square is centred in a square of its longer side, and the padding adds
// nothing, so its cells stay empty. The sprite may be a part of a larger texture, hence the
// offsets by rect.
Thumb Reduce(const Engine::Sprite& sprite) {
    Thumb t{};
    SDL_Surface* s = sprite.GetTexture()->surface();
    const Engine::RectInt& rect = sprite.rect();
    const int side = std::max(rect.w, rect.h); // centred in a square, as on a tile
    const int offsetX = (side - rect.w) / 2, offsetY = (side - rect.h) / 2;
    float count[Thumb::N * Thumb::N] = {};
    // SDL wants a surface locked while its pixels are accessed directly; the matching unlock
    // follows the loops.
    SDL_LockSurface(s);
    for (int y = 0; y < rect.h; ++y)
        for (int x = 0; x < rect.w; ++x) {
            // The pitch is in bytes, so the row is found on a byte pointer before the cast. The
            // cast itself requires a surface with four bytes per pixel.
            const auto* row = static_cast<const Uint8*>(s->pixels) + (rect.y + y) * s->pitch;
            const Uint32 px = reinterpret_cast<const Uint32*>(row)[rect.x + x];
            Uint8 pr, pg, pb, pa;
            SDL_GetRGBA(px, s->format, &pr, &pg, &pb, &pa);
            // Multiplying before dividing keeps the integer result useful and in range: with a
            // side of 136 the last pixel, 135, gives 135 * 16 / 136 = 15.
            const int cell = ((y + offsetY) * Thumb::N / side) * Thumb::N + (x + offsetX) * Thumb::N / side;
            const float alpha = pa / 255.0f;
            t.r[cell] += pr / 255.0f * alpha;
            t.g[cell] += pg / 255.0f * alpha;
            t.b[cell] += pb / 255.0f * alpha;
            t.a[cell] += alpha;
        }
    SDL_UnlockSurface(s);
    // For a side of 136 this is 18496 / 256 = 72.25, a fraction, which is why the division is done
    // in float.
    const float area = static_cast<float>(side * side) / (Thumb::N * Thumb::N);
    for (int i = 0; i < Thumb::N * Thumb::N; ++i) {
        count[i] = area;
        t.r[i] /= count[i];
        t.g[i] /= count[i];
        t.b[i] /= count[i];
        t.a[i] /= count[i];
    }
    return t;
}

// Mean colour difference over the tile, 0 (same) to 1.
float ColourDistance(const Thumb& p, const Thumb& q) {
    // Because the colours are weighted by alpha, a difference in coverage counts as well: an
    // opaque white cell adds 1 against an empty one, and about 0.67 against opaque pure red.
    float sum = 0;
    for (int i = 0; i < Thumb::N * Thumb::N; ++i)
        sum += (std::abs(p.r[i] - q.r[i]) + std::abs(p.g[i] - q.g[i]) + std::abs(p.b[i] - q.b[i])) / 3.0f;
    return sum / (Thumb::N * Thumb::N);
}

// Overlap of the two outlines (intersection over union of the covered cells), 1 = same outline.
float OutlineOverlap(const Thumb& p, const Thumb& q) {
    float both = 0, either = 0;
    for (int i = 0; i < Thumb::N * Thumb::N; ++i) {
        // A cell belongs to the outline when more than half of it is covered. With 60 cells in
        // both outlines and 80 in at least one, the overlap is 0.75.
        const bool x = p.a[i] > 0.5f, y = q.a[i] > 0.5f;
        both += (x && y) ? 1.0f : 0.0f;
        either += (x || y) ? 1.0f : 0.0f;
    }
    // Two pictures without any covered cell count as the same outline, which also avoids dividing
    // 0 by 0.
    return either > 0 ? both / either : 1.0f;
}

// Loads the shipped picture set for each test. The assertions in SetUp are fatal, so a parse error
// or a missing emoji font stops the test before its body uses the set.
class PictureSheetTest : public Support::CleanTest {
protected:
    void SetUp() override {
        Engine::Resources::SetAssetsFolder(Support::AssetsFolder());
        const auto result = PictureSet::Parse(ReadAsset(PictureSet::DefaultName), PictureSet::DefaultName);
        ASSERT_TRUE(result.errors.empty()) << result.errors.front();
        set = result.set;
        ASSERT_FALSE(Engine::Fonts::Find(Engine::FontKind::Emoji).empty()) << "needs fonts-noto-color-emoji";
    }

    PictureSet set;
};

TEST_F(PictureSheetTest, TwoListsLongEnoughForEveryTurn) {
    EXPECT_EQ(set.baseNumberSprites, 36);
    // The extension grows one picture every 5 levels through 100 levels and never reaches the last.
    EXPECT_GE(set.pictures.size(), 36u + 20u + 1u);
    // Equal lengths carry the minimum of 57 pictures over to the second list.
    EXPECT_EQ(set.alternative.size(), set.pictures.size());
    // Lists are compared by the emoji text, so the same emoji under two different names is still
    // caught.
    std::set<std::string> first;
    for (const auto& p : set.pictures) first.insert(p.emoji);
    for (const auto& p : set.alternative) EXPECT_EQ(first.count(p.emoji), 0u) << p.name << " is in both lists";
}

TEST_F(PictureSheetTest, EveryPictureIsDrawnByTheEmojiFontAndNoTwoLookAlike) {
    TTF_Font* font = Engine::Fonts::Get(Engine::FontKind::Emoji, 109);
    ASSERT_NE(font, nullptr);
    for (const auto* list : {&set.pictures, &set.alternative}) {
        std::vector<Thumb> thumbs;
        for (const auto& picture : *list) {
            // An emoji may consist of several code points, and each must have a glyph. Variation
            // selector 16 (FE0F) and the zero-width joiner (200D) are left out, as they steer how
            // their neighbours are shown and are no pictures themselves.
            for (char32_t cp : CodePoints(picture.emoji)) {
                if (cp != 0xFE0F && cp != 0x200D) {
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) << picture.name;
                }
            }
            const auto sprite = Engine::Fonts::EmojiSprite(picture.emoji);
            ASSERT_NE(sprite, nullptr);
            thumbs.push_back(Reduce(*sprite));
            float covered = 0;
            for (float a : thumbs.back().a) covered += a;
            // Over 256 cells, 0.12 is the coverage of about 31 full ones.
            EXPECT_GT(covered / (Thumb::N * Thumb::N), 0.12f) << picture.name << " is nearly empty";
        }
        // Compares each pair once, within one list only, since thumbs starts empty for each list.
        // For 57 pictures that makes 57 * 56 / 2 = 1596 pairs.
        for (std::size_t i = 0; i < thumbs.size(); ++i)
            for (std::size_t j = i + 1; j < thumbs.size(); ++j) {
                const float colour = ColourDistance(thumbs[i], thumbs[j]);
                const float outline = OutlineOverlap(thumbs[i], thumbs[j]);
                // Alike in outline and colour at once is what a player would confuse.
                EXPECT_FALSE(outline > 0.85f && colour < 0.10f)
                    << (*list)[i].name << " and " << (*list)[j].name << ": outline overlap " << outline
                    << ", colour distance " << colour;
            }
    }
}

TEST_F(PictureSheetTest, ThemesAreReadableAndTheContactSheetIsDrawn) {
    const auto result = CellThemeStyle::Parse(ReadAsset(CellThemeStyle::DefaultName), CellThemeStyle::DefaultName);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    ASSERT_GE(result.styles.size(), 3u);
    std::vector<CellTheme> themes;
    for (const auto& style : result.styles) themes.push_back(style.Draw());
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        for (const auto& sprite :
             {theme.bg, theme.buttonSpriteState.highlightedSprite, theme.buttonSpriteState.pressedSprite,
              theme.buttonSpriteState.selectedSprite, theme.buttonSpriteState.disabledSprite}) {
            // Fatal, because the size is read through the pointer next.
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->width(), CellThemeStyle::PictureSize);
            EXPECT_EQ(sprite->height(), CellThemeStyle::PictureSize);
        }
        // The selected tile (shown with the disabled picture) must stand out from the others.
        const float changed = ColourDistance(Reduce(*theme.bg), Reduce(*theme.buttonSpriteState.disabledSprite));
        // The distance is a mean over the whole tile, so a change confined to a quarter of it must
        // exceed 0.16 there to pass.
        EXPECT_GT(changed, 0.04f);
    }

    // SDL reads this hint when a texture is created, so it is set before the renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const int big = 64, small = 40, gap = 4, columns = 15;
    // Fifteen big tiles with their gaps make 15 * 68 + 4 = 1024 pixels.
    const int width = columns * (big + gap) + gap;
    // Adding columns - 1 rounds the division up, so a part-filled last row gets its space: 57
    // pictures take 71 / 15 = 4 rows.
    const int listRows = static_cast<int>((set.pictures.size() + columns - 1) / columns);
    // As many small tiles as fit the same width: 1020 / 44 = 23.
    const int smallColumns = (width - gap) / (small + gap);
    const int smallRows = static_cast<int>((set.pictures.size() + smallColumns - 1) / smallColumns);
    const int height = gap + 2 * listRows * (big + gap) + 2 * smallRows * (small + gap) +
                       static_cast<int>(themes.size()) * (big + gap) + 3 * 12;
    auto renderer = Engine::Renderer::CreateOffscreen(width, height);
    ASSERT_NE(renderer, nullptr);
    renderer->Clear(Engine::Color(0.16f, 0.2f, 0.26f));

    float top = static_cast<float>(height - gap); // world y grows upwards
    // Draws one tile whose upper edge is at top. The lambda captures top by reference, so it uses
    // the value at the time of the call, and callers move down the sheet by lowering top between
    // rows.
    auto tile = [&](const Engine::SpritePtr& face, const Engine::SpritePtr& icon, float x, float size) {
        const Engine::Rect cell(x, top - size, size, size);
        renderer->DrawTexture(*face->GetTexture(), &face->rect(), cell, Engine::Color::white());
        // Without a picture the bare face remains.
        if (!icon) return;
        // The picture sits on the face, above the tile's side.
        const float iconSide = size * 0.68f;
        // The width is fixed and the height follows from the sprite's proportions, so a picture
        // that is not square is not stretched.
        const float iconHeight = iconSide * static_cast<float>(icon->height()) / static_cast<float>(icon->width());
        // Centred across the tile, and upwards within a band of 0.86 of its size that starts 0.1
        // above the bottom. For a square picture on a 64 tile the side is 43.52, the left offset
        // 10.24 and the lower offset 6.4 + 5.76 = 12.16.
        const Engine::Rect place(x + (size - iconSide) / 2, cell.y + size * 0.1f + (size * 0.86f - iconHeight) / 2,
                                 iconSide, iconHeight);
        renderer->DrawTexture(*icon->GetTexture(), &icon->rect(), place, Engine::Color::white());
    };
    // Lays a list out row by row from the current top and leaves top below its last row, ready for
    // the next block. The order of the calls is therefore the order on the sheet.
    auto drawList = [&](const std::vector<PictureSet::Picture>& list, int size, int perRow) {
        const auto sprites = PictureSet::Render(list);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const int column = static_cast<int>(i) % perRow;
            // The first tile of a row moves top down, except at the very start, where top is
            // already in place.
            if (i > 0 && column == 0) top -= static_cast<float>(size + gap);
            // The theme changes with the row and starts over after the last one: with three themes
            // and 15 per row, picture 45 opens row 3 and gets theme 0 again.
            const CellTheme& theme = themes[(i / static_cast<std::size_t>(perRow)) % themes.size()];
            tile(theme.bg, sprites[i], static_cast<float>(gap + column * (size + gap)), static_cast<float>(size));
        }
        top -= static_cast<float>(size + gap + 12);
    };
    drawList(set.pictures, big, columns);
    drawList(set.alternative, big, columns);
    // One row per theme: the first five columns show its five looks, and the other ten show the
    // plain face under pictures of the second list. This needs at least 5 pictures in the first
    // list and 15 in the second.
    for (const auto& theme : themes) {
        const Engine::SpritePtr looks[] = {
            theme.bg, theme.buttonSpriteState.highlightedSprite, theme.buttonSpriteState.pressedSprite,
            theme.buttonSpriteState.selectedSprite, theme.buttonSpriteState.disabledSprite};
        for (int k = 0; k < 5; ++k)
            tile(looks[k], Engine::Fonts::EmojiSprite(set.pictures[static_cast<std::size_t>(k)].emoji),
                 static_cast<float>(gap + k * (big + gap)), static_cast<float>(big));
        for (int k = 5; k < columns; ++k)
            tile(theme.bg, Engine::Fonts::EmojiSprite(set.alternative[static_cast<std::size_t>(k)].emoji),
                 static_cast<float>(gap + k * (big + gap)), static_cast<float>(big));
        top -= static_cast<float>(big + gap);
    }
    top -= 12;
    drawList(set.pictures, small, smallColumns);
    drawList(set.alternative, small, smallColumns);

    // The sheet is drawn in any case, so drawing is exercised on ordinary runs too; the variable
    // merely decides whether it is saved.
    if (const char* path = std::getenv("VELK_CONTACT_SHEET")) {
        EXPECT_TRUE(renderer->SavePNG(path));
    }
}

} // namespace
