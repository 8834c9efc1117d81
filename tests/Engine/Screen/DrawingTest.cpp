// Offscreen drawing: coordinates, clipping, thick lines, pictures from files and from fonts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/Base/Log.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Polyline.h"
#include "Engine/Screen/Renderer.h"
#include "Engine/Services/Resources.h"
#include "ScreenTestUtil.h"
#include "Support/TempFolder.h"

using namespace Engine;
using ScreenTest::At;
using ScreenTest::Px;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBg{0, 0, 0, 1};

TEST(Drawing, WorldCoordinatesStartBottomLeft) {
    auto r = Renderer::CreateOffscreen(100, 80);
    ASSERT_TRUE(r);
    r->Clear(kBg);
    r->FillRect(Rect(10, 5, 20, 10), kRed); // x 10..30, y 5..15 from the bottom
    auto s = r->ReadPixels();
    struct Case {
        float x, y;
        bool red;
    } cases[] = {
        {11, 6, true}, {29, 14, true}, {9, 6, false}, {31, 6, false}, {11, 4, false}, {11, 16, false},
    };
    for (auto c : cases) EXPECT_EQ(At(s.get(), c.x, c.y).r > 200, c.red) << c.x << "," << c.y;
}

TEST(Drawing, NestedClipsIntersectAndPop) {
    auto r = Renderer::CreateOffscreen(100, 100);
    r->Clear(kBg);
    r->PushClip(Rect(0, 0, 50, 100));
    r->PushClip(Rect(25, 0, 75, 50));
    r->FillRect(Rect(0, 0, 100, 100), kRed);
    r->PopClip();
    r->PushClip(Rect(60, 60, 0, 10)); // empty: draws nothing, not everything
    r->FillRect(Rect(0, 0, 100, 100), Color(0, 1, 0, 1));
    r->PopClip();
    r->PopClip();
    auto s = r->ReadPixels();
    EXPECT_EQ(At(s.get(), 30, 10).r, 255);
    EXPECT_EQ(At(s.get(), 10, 10).r, 0); // left of the inner clip
    EXPECT_EQ(At(s.get(), 60, 10).r, 0); // right of the outer clip
    EXPECT_EQ(At(s.get(), 30, 60).r, 0); // above the inner clip
    EXPECT_EQ(At(s.get(), 60, 65).g, 0);
}

TEST(Polyline, CornersJoinWithoutGapsOrDoubleBlending) {
    auto r = Renderer::CreateOffscreen(100, 100);
    r->Clear(kBg);
    // An L: right along y=20, then up along x=70. Half-transparent so overlaps would show.
    Color c(1, 0, 0, 0.5f);
    r->DrawTriangles(BuildPolyline({{20, 20}, {70, 20}, {70, 80}}, 10, c));
    auto s = r->ReadPixels();
    int seg = At(s.get(), 40, 20).r;
    EXPECT_NEAR(seg, 128, 2);
    struct Case {
        float x, y;
        bool on;
    } cases[] = {
        {74, 16, true},  // outer corner of the mitre
        {67, 23, true},  // inner corner
        {70, 20, true},  // the joint itself
        {70, 60, true},  // second segment
        {18, 20, false}, // butt end: nothing before the first point
        {77, 20, false}, // outside the vertical stroke
        {40, 27, false}, // above the horizontal stroke
    };
    for (auto k : cases) {
        int v = At(s.get(), k.x, k.y).r;
        if (k.on)
            EXPECT_NEAR(v, seg, 2) << k.x << "," << k.y;
        else
            EXPECT_EQ(v, 0) << k.x << "," << k.y;
    }
}

// A rounded corner cuts the mitre's point and draws its curve once, without doubled overlaps.
TEST(Polyline, RoundedCornersCurveInsideTheMitreInOneStroke) {
    auto r = Renderer::CreateOffscreen(100, 100);
    r->Clear(kBg);
    Color c(1, 0, 0, 0.5f);
    const std::vector<Vector2> rounded = RoundCorners({{20, 20}, {70, 20}, {70, 80}}, 20);
    EXPECT_EQ(rounded.front(), Vector2(20, 20));
    EXPECT_EQ(rounded.back(), Vector2(70, 80));
    r->DrawTriangles(BuildPolyline(rounded, 10, c));
    auto s = r->ReadPixels();
    int seg = At(s.get(), 40, 20).r;
    EXPECT_NEAR(seg, 128, 2);
    struct Case {
        float x, y;
        bool on;
    } cases[] = {
        {65, 25, true},  // the middle of the curve
        {70, 60, true},  // second segment
        {74, 16, false}, // the mitre's point is gone
        {70, 19, false}, // and so is the sharp joint
    };
    for (auto k : cases) {
        int v = At(s.get(), k.x, k.y).r;
        if (k.on)
            EXPECT_NEAR(v, seg, 2) << k.x << "," << k.y;
        else
            EXPECT_EQ(v, 0) << k.x << "," << k.y;
    }
    // Short segments round less; straight runs and two-point lines are left as they are.
    const auto tight = RoundCorners({{0, 0}, {6, 0}, {6, 50}}, 20);
    EXPECT_NEAR(tight[1].x, 3, 1e-4);
    EXPECT_EQ(RoundCorners({{0, 0}, {5, 0}, {10, 0}}, 20).size(), 3u);
    EXPECT_EQ(RoundCorners({{0, 0}, {5, 0}}, 20).size(), 2u);
}

TEST(Polyline, DegenerateInputGivesNothingOrSkipsRepeats) {
    EXPECT_TRUE(BuildPolyline({}, 4, kRed).empty());
    EXPECT_TRUE(BuildPolyline({{1, 1}, {1, 1}}, 4, kRed).empty());
    EXPECT_TRUE(BuildPolyline({{0, 0}, {5, 0}}, 0, kRed).empty());
    EXPECT_EQ(BuildPolyline({{0, 0}, {5, 0}, {5, 0}, {5, 5}}, 2, kRed).size(),
              BuildPolyline({{0, 0}, {5, 0}, {5, 5}}, 2, kRed).size());
    // A full turn back bevels instead of shooting a spike.
    for (const Vertex& v : BuildPolyline({{0, 0}, {10, 0}, {0, 0.001f}}, 2, kRed)) EXPECT_LT(std::fabs(v.x), 20);
}

TEST(Sprites, PngRoundTripAndRegionsSurviveARendererChange) {
    Support::TempFolder dir;
    auto r = Renderer::CreateOffscreen(40, 20);
    r->Clear(kBg);
    r->FillRect(Rect(0, 0, 20, 20), kRed);
    r->FillRect(Rect(20, 0, 20, 20), Color(0, 0, 1, 1));
    std::string path = dir.Path() + "/shot.png";
    ASSERT_TRUE(r->SavePNG(path));
    auto sprite = Sprite::Load(path);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "shot");
    auto right = sprite->Region(RectInt{20, 0, 20, 20}, "right");
    r->Resize(10, 10); // a new target: textures upload again
    r->Clear(kBg);
    r->DrawTexture(*right->GetTexture(), &right->rect(), Rect(0, 0, 10, 10), Color::white());
    EXPECT_EQ(At(r->ReadPixels().get(), 5, 5).b, 255);
}

// With the software renderer a picture is held once: after upload only the renderer's copy is
// left. It stays readable (scaled copies are made from it), and it comes back as our own before
// its renderer goes (a resize, a closed window), so the next renderer shows the same picture.
TEST(Sprites, ThePictureIsHeldOnceAndOutlivesItsRenderer) {
    auto sprite = Sprite::Draw(
        8, 8,
        [](Pixmap& p) {
            p.Fill(kRed);
            p.FillRect(4, 0, 4, 8, Color(0, 0, 1, 1));
        },
        "halves");
    Texture& tex = *sprite->GetTexture();
    EXPECT_TRUE(tex.holdsOwnPixels());
    auto first = Renderer::CreateOffscreen(16, 16);
    first->Clear(kBg);
    first->DrawTexture(tex, nullptr, Rect(0, 0, 8, 8), Color::white());
    EXPECT_FALSE(tex.holdsOwnPixels());
    EXPECT_EQ(Px(tex.surface(), 6, 3).b, 255);
    auto half = sprite->Scaled(4, 4);
    ASSERT_TRUE(half);
    EXPECT_EQ(Px(half->surface(), 0, 0).r, 255);
    EXPECT_EQ(Px(half->surface(), 3, 0).b, 255);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0)
            first->Resize(12, 12);
        else
            first.reset();
        EXPECT_TRUE(tex.holdsOwnPixels());
        auto& r = round == 0 ? first : (first = Renderer::CreateOffscreen(16, 16));
        r->Clear(kBg);
        r->DrawTexture(tex, nullptr, Rect(0, 0, 8, 8), Color::white());
        auto shot = r->ReadPixels();
        EXPECT_EQ(At(shot.get(), 1, 1).r, 255);
        EXPECT_EQ(At(shot.get(), 6, 1).b, 255);
    }
}

TEST(Sprites, ResourcesAreFoundByNameUnderTheAssetsFolder) {
    Support::TempFolder dir;
    std::filesystem::create_directories(dir.Path() + "/themes");
    auto r = Renderer::CreateOffscreen(4, 4);
    r->Clear(kRed);
    ASSERT_TRUE(r->SavePNG(dir.Path() + "/themes/red.png"));
    Resources::SetAssetsFolder(dir.Path());
    auto sprite = Sprite::LoadResource("themes/red.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 4);
    LogCapture log;
    EXPECT_FALSE(Sprite::LoadResource("themes/blue.png"));
    EXPECT_FALSE(Sprite::LoadResource("../escape.png"));
    EXPECT_GE(log.lines().size(), 2u);
    Resources::SetAssetsFolder("");
}

TEST(Sprites, MissingOrDamagedFileLogsAndGivesNull) {
    Support::TempFolder dir;
    std::ofstream(dir.Path() + "/bad.png") << "not a picture";
    LogCapture log;
    EXPECT_FALSE(Sprite::Load(dir.Path() + "/bad.png"));
    EXPECT_FALSE(Sprite::Load(dir.Path() + "/none.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "bad.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "none.png"));
}

TEST(Sprites, CodeDrawnRoundedRectHasSoftCornersAndSolidInside) {
    auto sprite = Sprite::Draw(
        40, 40, [](Pixmap& p) { p.FillRoundedRect(0, 0, 40, 40, 10, kRed); }, "tile");
    SDL_Surface* s = sprite->GetTexture()->surface();
    EXPECT_EQ(Px(s, 20, 20).a, 255);
    EXPECT_EQ(Px(s, 0, 0).a, 0);    // cut corner
    EXPECT_EQ(Px(s, 20, 0).a, 255); // straight edge
    int edge = Px(s, 3, 2).a;       // on the arc: partly covered
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST(Sprites, OneToOneDrawingMatchesThePictureBlendedOverTheBackground) {
    // Rounded (opaque core plus a soft rim), fully opaque, and a resampled copy: every pixel
    // must be the picture blended over black, whichever way the renderer splits the work.
    auto rounded = Sprite::Draw(
        48, 48,
        [](Pixmap& p) {
            p.FillRoundedRect(0, 0, 48, 48, 9, Color(0, 1, 0, 1));
            p.FillRoundedRect(3, 3, 42, 42, 6, Color(1, 0, 0, 1));
        },
        "rounded");
    auto opaque = Sprite::Draw(
        20, 30, [](Pixmap& p) { p.Fill(Color(0.2f, 0.4f, 0.6f, 1)); }, "opaque");
    EXPECT_TRUE(opaque->GetTexture()->isOpaque());
    EXPECT_GT(rounded->GetTexture()->opaqueInset(), 0);
    auto small = rounded->Scaled(24, 24);
    ASSERT_TRUE(small);
    EXPECT_EQ(rounded->Scaled(24, 24), small); // kept
    struct Case {
        Texture* tex;
    } cases[] = {{rounded->GetTexture().get()}, {opaque->GetTexture().get()}, {small.get()}};
    for (auto c : cases) {
        auto r = Renderer::CreateOffscreen(80, 80);
        r->Clear(kBg);
        r->DrawTexture(*c.tex, nullptr, Rect(10, 12, float(c.tex->width()), float(c.tex->height())), Color::white());
        auto out = r->ReadPixels();
        int bad = 0;
        for (int y = 0; y < c.tex->height(); ++y)
            for (int x = 0; x < c.tex->width(); ++x) {
                auto want = Px(c.tex->surface(), x, y);
                auto got = Px(out.get(), 10 + x, 80 - 12 - c.tex->height() + y);
                auto mul = [&](int v) { return v * want.a / 255; };
                if (std::abs(got.r - mul(want.r)) > 2 || std::abs(got.g - mul(want.g)) > 2 ||
                    std::abs(got.b - mul(want.b)) > 2)
                    ++bad;
            }
        EXPECT_EQ(bad, 0) << c.tex->width();
    }
}

TEST(Fonts, EmojiPictureIsInColourAndScalesDown) {
    Fonts::Reset();
    auto apple = Fonts::EmojiSprite("\xF0\x9F\x8D\x8E"); // red apple
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->width(), 136);
    EXPECT_EQ(apple->height(), 128);
    auto r = Renderer::CreateOffscreen(64, 64);
    r->Clear(Color::white());
    r->DrawTexture(*apple->GetTexture(), &apple->rect(), Rect(0, 0, 64, 64), Color::white());
    auto px = At(r->ReadPixels().get(), 28, 28);
    EXPECT_GT(px.r, 150);
    EXPECT_LT(px.g, 100);
    EXPECT_EQ(Fonts::EmojiSprite("\xF0\x9F\x8D\x8E"), apple); // cached
}

TEST(Fonts, TextRendersWhiteForTintingAndMeasures) {
    Fonts::Reset();
    auto tex = Fonts::RenderText(FontKind::Text, "Hello", 20);
    ASSERT_TRUE(tex);
    Vector2Int size = Fonts::MeasureText(FontKind::Text, "Hello", 20);
    EXPECT_EQ(size.x, tex->width());
    EXPECT_GT(size.x, 30);
    EXPECT_GE(size.y, 20);
    EXPECT_GT(Fonts::MeasureText(FontKind::Text, "Hello\nHello", 20).y, size.y); // two lines
    EXPECT_FALSE(Fonts::RenderText(FontKind::Text, "", 20));
    // Emoji belong to the emoji font; in a text label they are flagged, not fatal.
    LogCapture log;
    EXPECT_TRUE(Fonts::RenderText(FontKind::Text, "Score \xF0\x9F\x8D\x8E", 20));
    EXPECT_TRUE(log.Contains(LogType::Warning, "emoji"));
    EXPECT_FALSE(Fonts::RenderText(FontKind::Text, "caf\xC3\xA9 \xE2\x82\xAC", 20) == nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Open fonts hold their faces and glyph caches: only a few stay open, and text in a closed one
// renders again later from a font opened anew (never from a closed one: ASan would tell).
TEST(Fonts, OnlyAFewFontsStayOpenAndAClosedOneOpensAgain) {
    Fonts::Reset();
    std::vector<int> widths;
    for (int size = 12; size < 40; size += 2) {
        auto tex = Fonts::RenderText(FontKind::Text, "Sizes", size);
        ASSERT_TRUE(tex) << size;
        widths.push_back(tex->width());
        ASSERT_TRUE(Fonts::EmojiSprite(size % 4 ? "\xF0\x9F\x8D\x8C" : "\xF0\x9F\x8D\x87"));
        for (int f = 0; f < 60; ++f) Fonts::EndFrame();
    }
    // The first sizes' fonts were closed meanwhile; new text in them is drawn alike.
    for (int size = 12, i = 0; size < 40; size += 2, ++i) {
        auto tex = Fonts::RenderText(FontKind::Text, "SizesSizes", size);
        ASSERT_TRUE(tex) << size;
        EXPECT_NEAR(tex->width(), 2 * widths[static_cast<size_t>(i)], 3) << size;
    }
}

TEST(Fonts, MissingFontNamesTheDebianPackage) {
    struct Case {
        FontKind kind;
        const char* package;
    } cases[] = {{FontKind::Text, "fonts-dejavu-core"}, {FontKind::Emoji, "fonts-noto-color-emoji"}};
    for (auto c : cases) {
        Fonts::Reset();
        Fonts::SetFamily(c.kind, "No Such Family Anywhere");
        LogCapture log;
        EXPECT_EQ(Fonts::Find(c.kind), "");
        EXPECT_TRUE(log.Contains(LogType::Error, c.package));
        EXPECT_FALSE(Fonts::RenderText(c.kind, "x", 12));
        EXPECT_TRUE(Fonts::EmojiSprite("x")); // a placeholder, never null
    }
    Fonts::Reset();
}

TEST(Fonts, PathSettingWinsAndABadPathFallsBack) {
    Fonts::Reset();
    Fonts::SetPath(FontKind::Text, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(Fonts::Find(FontKind::Text), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    Fonts::SetPath(FontKind::Text, "/nowhere/font.ttf");
    LogCapture log;
    EXPECT_NE(Fonts::Find(FontKind::Text).find("DejaVuSans"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::Warning, "/nowhere/font.ttf"));
    Fonts::Reset();
}

// Titles and counters use the bold face; without it the text font is drawn emboldened, with a
// warning rather than an error, and is still heavier than plain text.
TEST(Fonts, BoldIsTheBoldFaceOrTheTextFontEmboldened) {
    Fonts::Reset();
    const int plain = Fonts::MeasureText(FontKind::Text, "Score 1234", 24).x;
    EXPECT_NE(Fonts::Find(FontKind::Bold).find("Bold"), std::string::npos) << "needs fonts-dejavu-core";
    EXPECT_GT(Fonts::MeasureText(FontKind::Bold, "Score 1234", 24).x, plain);

    Fonts::Reset();
    Fonts::SetFamily(FontKind::Bold, "No Such Family Anywhere");
    LogCapture log;
    EXPECT_EQ(Fonts::Find(FontKind::Bold), Fonts::Find(FontKind::Text));
    EXPECT_TRUE(log.Contains(LogType::Warning, "emboldened"));
    EXPECT_FALSE(log.Contains(LogType::Error, ""));
    EXPECT_GT(Fonts::MeasureText(FontKind::Bold, "Score 1234", 24).x, plain);
    // Looking for another kind's font later keeps the new sizes emboldened.
    Fonts::Find(FontKind::Emoji);
    EXPECT_GT(Fonts::MeasureText(FontKind::Bold, "Score 1234", 30).x,
              Fonts::MeasureText(FontKind::Text, "Score 1234", 30).x);
    Fonts::Reset();
}

} // namespace

// An animation passes through a new size every frame: those copies are made but not kept, so
// they neither push out the sizes the screen rests at nor pile up.
TEST(Sprites, SizesAnAnimationPassesThroughAreNotKept) {
    auto sprite = Sprite::Draw(
        32, 32, [](Pixmap& p) { p.Fill(Color::red()); }, "red");
    auto resting = sprite->Scaled(40, 40);
    auto restingSliced = sprite->Sliced(80, 60, 4, 4, 4, 4);
    for (int w = 41; w < 60; ++w) {
        ASSERT_TRUE(sprite->Scaled(w, w, false));
        ASSERT_TRUE(sprite->Sliced(w + 40, w, 4, 4, 4, 4, false));
    }
    EXPECT_EQ(sprite->Scaled(40, 40), resting);
    EXPECT_EQ(sprite->Sliced(80, 60, 4, 4, 4, 4), restingSliced);
    auto passing = sprite->Scaled(50, 50, false);
    EXPECT_NE(sprite->Scaled(50, 50, false), passing);
    // A kept size serves a passing request too.
    EXPECT_EQ(sprite->Scaled(40, 40, false), resting);
}

// A kept copy nobody has drawn for a while (a closed dialog's card, the last level's tile size)
// goes; one drawn every frame stays.
TEST(Sprites, KeptCopiesNotDrawnForAWhileGo) {
    auto idle = Sprite::Draw(
        32, 32, [](Pixmap& p) { p.Fill(Color::red()); }, "idle");
    auto shown = Sprite::Draw(
        32, 32, [](Pixmap& p) { p.Fill(Color::blue()); }, "shown");
    const std::size_t before = Sprite::keptCopyBytes();
    std::weak_ptr<Texture> idleCopy = idle->Scaled(40, 40);
    auto shownCopy = shown->Scaled(50, 50);
    EXPECT_EQ(Sprite::keptCopyBytes(), before + (40 * 40 + 50 * 50) * 4);
    for (std::uint64_t f = 0; f < Sprite::kIdleCopyFrames + 61; ++f) {
        Sprite::EndFrame();
        ASSERT_EQ(shown->ScaledForDrawing(50, 50, true), shownCopy);
    }
    EXPECT_TRUE(idleCopy.expired()) << "freed, not only forgotten";
    EXPECT_EQ(Sprite::keptCopyBytes(), before + 50 * 50 * 4);
    EXPECT_TRUE(idle->Scaled(40, 40)) << "made again when asked for";
}

// A vertical gradient (the window's backdrop) is stretched a row at a time: the very pixels SDL's
// own stretch gives, at a fraction of its work.
TEST(Sprites, AGradientStretchedARowAtATimeMatchesSdlsStretch) {
    auto gradient = Sprite::Draw(
        4, 256,
        [](Pixmap& p) {
            for (int y = 0; y < 256; ++y) p.FillRect(0, y, 4, 1, Color(0.1f, y / 255.0f, 0.3f, 0.5f + y / 512.0f));
        },
        "gradient");
    ASSERT_TRUE(gradient->GetTexture()->rowsUniform());
    for (auto [w, h] : {std::pair{1280, 720}, {333, 77}, {5, 1000}, {720, 1280}}) {
        SurfacePtr fast(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr sdl(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(gradient->PaintScaled(fast.get()));
        ASSERT_EQ(SDL_SoftStretchLinear(gradient->GetTexture()->surface(), nullptr, sdl.get(), nullptr), 0);
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(fast->pixels) + y * fast->pitch,
                                  static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch, static_cast<size_t>(w) * 4),
                      0)
                << w << "x" << h << " row " << y;
    }
    auto stripes = Sprite::Draw(
        4, 4, [](Pixmap& p) { p.FillRect(0, 0, 2, 4, Color::red()); }, "stripes");
    EXPECT_FALSE(stripes->GetTexture()->rowsUniform());
}

// The backdrop's rows filled straight give the picture its stretched copy would, also when only
// a box of it is drawn again; a picture with any transparency has no rows to give.
TEST(Sprites, AnOpaqueGradientsRowsDrawLikeItsStretchedCopy) {
    auto gradient = Sprite::Draw(
        4, 256,
        [](Pixmap& p) {
            for (int y = 0; y < 256; ++y) p.FillRect(0, y, 4, 1, Color(0.1f, y / 255.0f, 0.3f, 1));
        },
        "gradient");
    const int w = 300, h = 200;
    ASSERT_EQ(gradient->RowColours(h).size(), static_cast<size_t>(h));
    auto rows = Renderer::CreateOffscreen(w, h), copy = Renderer::CreateOffscreen(w, h);
    ASSERT_TRUE(rows && copy);
    for (Renderer* r : {rows.get(), copy.get()}) r->Clear(kBg);
    rows->DrawRows(1, 0, 0, w, gradient->RowColours(h));
    copy->DrawTexture(*gradient->Scaled(w, h), nullptr, Rect(0, 0, w, h), Color::white());
    // A box of it again, over a red fill, as a partial redraw does.
    rows->FillRect(Rect(0, 0, w, h), kRed);
    rows->BeginArea({40, 30, 90, 170}, kBg);
    rows->DrawRows(1, 0, 0, w, gradient->RowColours(h));
    rows->EndArea();
    auto a = rows->ReadPixels(), b = copy->ReadPixels();
    for (int y = 30; y < 170; ++y)
        for (int x = 40; x < 90; x += 7) ASSERT_EQ(Px(a.get(), x, y), Px(b.get(), x, y)) << x << "," << y;
    EXPECT_GT(At(a.get(), 10, 10).r, 200) << "outside the box it stays as it was";
    auto seeThrough = Sprite::Draw(
        4, 4, [](Pixmap& p) { p.Fill(Color(1, 1, 1, 0.5f)); }, "see-through");
    EXPECT_TRUE(seeThrough->RowColours(10).empty());
}

TEST(Sprites, ASlicedCopyKeepsItsEdgesStretchesTheRestAndIsKept) {
    // Corners red, edges green, middle blue, each part 3 pixels wide.
    auto panel = Sprite::Draw(
        9, 9,
        [](Pixmap& p) {
            p.Fill(Color(0, 1, 0, 1));
            for (int x : {0, 6})
                for (int y : {0, 6}) p.FillRect(x, y, 3, 3, Color(1, 0, 0, 1));
            p.FillRect(3, 3, 3, 3, Color(0, 0, 1, 1));
        },
        "panel");
    panel->SetBorder({3, 3, 3, 3});
    auto big = panel->Sliced(30, 20, 3, 3, 3, 3);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), 30);
    EXPECT_EQ(big->height(), 20);
    SDL_Surface* s = big->surface();
    struct Case {
        int x, y;
        int r, g, b;
    } cases[] = {
        {0, 0, 255, 0, 0},   {29, 0, 255, 0, 0},  {0, 19, 255, 0, 0},  {29, 19, 255, 0, 0},
        {15, 1, 0, 255, 0},  {15, 18, 0, 255, 0}, {1, 10, 0, 255, 0},  {28, 10, 0, 255, 0},
        {15, 10, 0, 0, 255}, {5, 5, 0, 0, 255},   {24, 14, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto px = Px(s, c.x, c.y);
        EXPECT_EQ(px.a, 255);
        EXPECT_EQ(px.r, c.r);
        EXPECT_EQ(px.g, c.g);
        EXPECT_EQ(px.b, c.b);
    }
    EXPECT_EQ(panel->Sliced(30, 20, 3, 3, 3, 3), big); // kept
    EXPECT_NE(panel->Sliced(30, 21, 3, 3, 3, 3), big);
    EXPECT_EQ(panel->Sliced(5, 5, 3, 3, 3, 3), nullptr); // edges wider than the copy
}
