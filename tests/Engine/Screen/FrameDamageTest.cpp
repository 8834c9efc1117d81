// Drawing only what changed: the boxes found between two frames' records, and a kept picture
// that, frame after frame of random changes, looks exactly like one drawn from scratch.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Engine/Screen/FrameDamage.h"
#include "Engine/Screen/Gui.h"
#include "ScreenFixture.h"

using namespace Engine;

namespace {

// Checks that redrawing just the boxes that differ from the previous frame gives the right
// picture. The first tests hand FrameDamage::Update made-up lists of draw records, one to remember
// and one to compare with it, and check the boxes it answers. A record carries a hash, the box it
// draws in and the box it hides completely, empty here; a box ends before x1 and y1, so {0, 0,
// 200, 100} is a whole 200 by 100 frame. Update keeps what it learnt from the call before, so the
// cases use a fresh FrameDamage and the order of calls matters. The last test changes a real scene
// at random and compares the kept picture with a full redraw.
DrawRecord Rec(std::uint64_t hash, int x0, int y0, int x1, int y1) { return DrawRecord{hash, {x0, y0, x1, y1}, {}}; }
// A call opaque over its whole box.
DrawRecord Solid(std::uint64_t hash, int x0, int y0, int x1, int y1) {
    return DrawRecord{hash, {x0, y0, x1, y1}, {x0, y0, x1, y1}};
}

// One box has to contain b by itself: a b that is covered jointly by two neighbouring boxes counts
// as not covered. Shared edges are fine, so a box covers itself.
bool Covers(const std::vector<PixelBox>& boxes, const PixelBox& b) {
    for (const PixelBox& o : boxes)
        if (o.x0 <= b.x0 && o.y0 <= b.y0 && o.x1 >= b.x1 && o.y1 >= b.y1) return true;
    return false;
}

TEST(FrameDamage, FindsWhatChangedBetweenTwoFrames) {
    const FrameDamage::Frame frame{200, 100, 1, Color::black(), true};
    const PixelBox whole{0, 0, 200, 100};
    const std::vector<DrawRecord> base{Rec(1, 0, 0, 200, 100), Rec(2, 10, 10, 20, 20), Rec(3, 50, 10, 60, 20)};
    // The expected box spans the old and the new place of a changed record: 10..20 moved to 12..22
    // gives 10..22. A swap has the same hashes and boxes as before, yet the whole frame is
    // expected, because draw order decides what ends up on top. Record 6 replaces the full-size
    // background, so its own box is already the whole frame.
    struct Case {
        const char* what;
        std::vector<DrawRecord> next;
        std::vector<PixelBox> expected;
    } cases[] = {
        {"nothing", base, {}},
        {"one moved", {base[0], Rec(4, 12, 10, 22, 20), base[2]}, {{10, 10, 22, 20}}},
        {"one gone", {base[0], base[2]}, {{10, 10, 20, 20}}},
        {"one new on top", {base[0], base[1], base[2], Rec(5, 150, 50, 160, 60)}, {{150, 50, 160, 60}}},
        {"two swapped", {base[0], base[2], base[1]}, {whole}},
        {"most of it", {Rec(6, 0, 0, 200, 100), base[1], base[2]}, {whole}},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        // Update gets copies, so base stays as it is for the later cases whatever happens to the
        // list passed in.
        std::vector<DrawRecord> first = base;
        EXPECT_EQ(damage.Update(frame, first), std::vector<PixelBox>{whole})
            << c.what << ": a first frame is drawn whole";
        std::vector<DrawRecord> next = c.next;
        EXPECT_EQ(damage.Update(frame, next), c.expected) << c.what;
    }
}

// A board moving under a dialog's opaque card changes no pixel: nothing is drawn for it. The card
// must come after the change in draw order, hold still, and cover the change entirely.
TEST(FrameDamage, AChangeUnderAStillOpaqueCallDrawnAfterItIsLeftOut) {
    const FrameDamage::Frame frame{200, 100, 1, Color::black(), true};
    // The card hides 40..120 by 20..80. A tile going from 50..60 to 52..62 stays inside that, so
    // no box is expected, while a tile arriving at 35..45 sticks out on the left and its full box
    // comes back, not just the visible 35..40. When the card itself moves by one pixel, its own
    // box 40..121 is the answer and already contains the tile's.
    const DrawRecord back = Rec(1, 0, 0, 200, 100), tile = Rec(2, 50, 30, 60, 40), card = Solid(3, 40, 20, 120, 80);
    struct Case {
        const char* what;
        std::vector<DrawRecord> first, next;
        std::vector<PixelBox> expected;
    } cases[] = {
        {"moved under the card", {back, tile, card}, {back, Rec(4, 52, 30, 62, 40), card}, {}},
        {"gone from under the card", {back, tile, card}, {back, card}, {}},
        {"new under the card", {back, card}, {back, tile, card}, {}},
        {"moved over the card", {back, card, tile}, {back, card, Rec(4, 52, 30, 62, 40)}, {{50, 30, 62, 40}}},
        {"partly out from under it", {back, tile, card}, {back, Rec(4, 35, 30, 45, 40), card}, {{35, 30, 45, 40}}},
        {"under a card that moved too",
         {back, tile, card},
         {back, Rec(4, 52, 30, 62, 40), Solid(5, 41, 20, 121, 80)},
         {{40, 20, 121, 80}}},
        {"under a see-through card",
         {back, tile, Rec(3, 40, 20, 120, 80)},
         {back, Rec(4, 52, 30, 62, 40), Rec(3, 40, 20, 120, 80)},
         {{50, 30, 62, 40}}},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        std::vector<DrawRecord> first = c.first, next = c.next;
        // The answer to the first frame is the whole picture and is not checked here; the call is
        // needed so that the next one has records to compare with.
        damage.Update(frame, first);
        EXPECT_EQ(damage.Update(frame, next), c.expected) << c.what;
    }
}

TEST(FrameDamage, ALostOrUnknownPictureIsDrawnWhole) {
    const std::vector<DrawRecord> base{Rec(1, 0, 0, 200, 100), Rec(2, 10, 10, 20, 20)};
    // The records are the same in both frames, so a whole redraw can come from nothing but the one
    // thing each case alters: a frame setting, or the call to Invalidate.
    struct Case {
        const char* what;
        FrameDamage::Frame next;
        bool invalidate;
    } cases[] = {
        {"resized", {201, 100, 1, Color::black(), true}, false},
        {"new target", {200, 100, 2, Color::black(), true}, false},
        {"new clear colour", {200, 100, 1, Color::white(), true}, false},
        {"an overlay", {200, 100, 1, Color::black(), false}, false},
        {"spoilt", {200, 100, 1, Color::black(), true}, true},
    };
    for (const Case& c : cases) {
        FrameDamage damage;
        std::vector<DrawRecord> r = base;
        damage.Update({200, 100, 1, Color::black(), true}, r);
        // Has to come between the two updates: it makes the first frame's records useless although
        // the frame settings still match.
        if (c.invalidate) damage.Invalidate();
        r = base;
        const FrameDamage::Frame& f = c.next;
        const std::vector<PixelBox> all{PixelBox{0, 0, f.width, f.height}};
        EXPECT_EQ(damage.Update(f, r), all) << c.what;
        // Records taken while an overlay drew cannot be compared with: the frame after is whole too.
        r = base;
        // The same frame is given a third time. Where the picture is known the second update has
        // made it good, so no boxes remain; in the overlay case known is false and one whole box
        // is expected again.
        const bool again = !f.known;
        EXPECT_EQ(damage.Update(f, r).size(), again ? 1u : 0u) << c.what;
    }
}

TEST(FrameDamage, ScatteredChangesBecomeAFewBoxesCoveringThemAll) {
    const FrameDamage::Frame frame{1000, 1000, 1, Color::black(), true};
    FrameDamage damage;
    std::vector<DrawRecord> first{Rec(1, 0, 0, 1000, 1000)};
    damage.Update(frame, first);
    std::vector<DrawRecord> next{Rec(1, 0, 0, 1000, 1000)};
    std::vector<PixelBox> changed;
    for (int i = 0; i < 12; ++i) {
        // Twelve boxes of 20 by 20 spread over the frame. The remainder keeps corners below 900,
        // so boxes end at 919 at most and stay inside the 1000 pixels: for i = 11, 913 wraps to x
        // 13 while y is 517.
        PixelBox b{(i * 83) % 900, (i * 47) % 900, (i * 83) % 900 + 20, (i * 47) % 900 + 20};
        next.push_back(Rec(100 + i, b.x0, b.y0, b.x1, b.y1));
        changed.push_back(b);
    }
    const std::vector<PixelBox> boxes = damage.Update(frame, next);
    ASSERT_LE(boxes.size(), static_cast<size_t>(FrameDamage::kMaxBoxes));
    for (const PixelBox& b : changed) EXPECT_TRUE(Covers(boxes, b)) << b.x0 << "," << b.y0;
    // Compares each pair once. The comparisons are strict, so boxes that merely share an edge
    // pass; sharing a single pixel fails.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const PixelBox& a = boxes[i];
            const PixelBox& b = boxes[j];
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << "boxes overlap";
        }
}

// The real render pass on an offscreen target, which keeps its picture: random moves, colours,
// texts, hiding, fading, reordering and clipping, and after every frame the kept picture equals
// the same frame drawn from scratch.
class KeptPicture : public ScreenTest::ScreenFixture {
protected:
    void SetUp() override { Open(320, 200); }
};

TEST_F(KeptPicture, LooksLikeAFrameDrawnFromScratchAfterEveryChange) {
    // The fixed seed makes a failing step come back on each run of the same build. Another
    // compiler may get another scene, as the order in which pick calls among function arguments
    // run is not fixed by the language.
    std::mt19937 rng(7);
    // Gives 0 to n - 1; n must be above zero because it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    SpritePtr round = Sprite::Draw(
        24, 24, [](Pixmap& p) { p.FillCircle(12, 12, 11, Color(1, 1, 1, 0.8f)); }, "round");
    std::vector<SceneObject*> boxes;
    std::vector<Image*> images;
    SceneObject* clip = Box("clip", canvas, {40, 0}, {120, 90});
    clip->AddComponent<Mask>();
    Paint(clip, Color(0.2f, 0.2f, 0.3f, 1));
    auto* group = clip->AddComponent<CanvasGroup>();
    for (int i = 0; i < 10; ++i) {
        // Boxes 0, 3, 6 and 9 go under the mask and its group, so clipping and fading act on them;
        // the other six sit directly on the canvas.
        SceneObject* parent = i % 3 == 0 ? clip : canvas;
        SceneObject* o = Box("box", parent, {static_cast<float>(pick(280) - 140), static_cast<float>(pick(160) - 80)},
                             {static_cast<float>(10 + pick(60)), static_cast<float>(10 + pick(40))});
        // Odd boxes are opaque and even ones see-through, so the scene has calls that can hide
        // others and calls that must blend with what lies below. Boxes 1, 5 and 9 then get the
        // round picture, which leaves their corners open.
        Image* img = Paint(o, Color(pick(10) / 10.0f, pick(10) / 10.0f, pick(10) / 10.0f, i % 2 ? 1.0f : 0.6f));
        if (i % 4 == 1) img->SetSprite(round);
        boxes.push_back(o);
        images.push_back(img);
    }
    SceneObject* labelObject = Box("label", canvas, {0, 70}, {40, 20});
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("score 0");
    label->SetAlignment(TextAnchor::MiddleCenter);
    auto* line = Box("line", canvas, {0, 0}, {320, 200})->AddComponent<LineRenderer>();
    line->SetPositions({{20, 20}, {100, 40}, {100, 120}});
    line->SetColor(Color(1, 0.5f, 0, 1));

    Frame();
    for (int step = 0; step < 300; ++step) {
        // One to three changes land in the same frame, so their boxes may have to be joined. A
        // change can also do nothing, such as setting the alpha the group already has.
        const int n = 1 + pick(3);
        for (int k = 0; k < n; ++k) {
            SceneObject* o = boxes[static_cast<size_t>(pick(static_cast<int>(boxes.size())))];
            switch (pick(8)) {
            case 0:
                o->rectTransform().SetAnchoredPosition(o->rectTransform().anchoredPosition() + Vector2{1.5f, -0.75f});
                break;
            case 1:
                images[static_cast<size_t>(pick(static_cast<int>(images.size())))]->SetColor(
                    Color(pick(10) / 10.0f, 0.5f, 0.2f, 1));
                break;
            case 2: o->SetActive(!o->activeSelf()); break;
            case 3: o->SetSiblingIndex(pick(6)); break;
            case 4: group->SetAlpha(pick(11) / 10.0f); break;
            case 5: label->SetText("score " + std::to_string(step * 37)); break;
            case 6: line->SetPosition(1, {static_cast<float>(pick(320)), static_cast<float>(pick(200))}); break;
            default: o->rectTransform().SetLocalScale({1 + pick(3) * 0.25f, 1}); break;
            }
        }
        // The kept picture is copied out before RenderFrame draws the unchanged scene in full on
        // the same renderer. In the other order the comparison would no longer be about the partly
        // drawn frame.
        ScreenTest::SurfacePixels kept = Frame();
        detail::RenderFrame(window->renderer(), Color::black());
        ScreenTest::SurfacePixels scratch{window->ReadFrame()};
        SDL_Surface* a = kept.surface.get();
        SDL_Surface* b = scratch.surface.get();
        // The comparison below runs over pitch times height bytes, row padding included, so both
        // surfaces need the same row length first. ASSERT stops at the first step that differs.
        ASSERT_EQ(a->pitch, b->pitch);
        ASSERT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0) << "after step " << step;
    }
    // Most frames changed a small part: they were drawn in part.
    EXPECT_GT(window->partialFrames(), 100u);
}

} // namespace
