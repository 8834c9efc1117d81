/*
 * Builds the demo scene once and then keeps it fitted to the screen. BuildDemoScene creates the
 * bars, tiles, click listeners and line, stores pointers to them in the DemoBoard and ends with a
 * first Relayout. From then on Update lays the tiles out again when the screen size changes, and
 * LateUpdate redraws the line through their current centres. The bars are held by anchors, so
 * Relayout leaves them alone.
 */
#include "App/DemoScene.h"

#include <string>

#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Fonts.h"
#include "Engine/Screen/Screen.h"

namespace App {

namespace {

// One UTF-8 string per tile of the 4 x 3 board. The "% 12" in BuildDemoScene relies on this
// length, so change both together.
const char* const kPictures[] = {
    "\xF0\x9F\x8D\x8E", "\xF0\x9F\x8D\x8B", "\xF0\x9F\x8D\x87", "\xF0\x9F\x8D\x89",
    "\xF0\x9F\x8D\x92", "\xF0\x9F\xA5\x9D", "\xF0\x9F\x8D\x91", "\xF0\x9F\x8D\x8D",
    "\xF0\x9F\xA5\xA5", "\xF0\x9F\x8D\x93", "\xF0\x9F\x8D\x8C", "\xF0\x9F\x8D\x90",
};

// Fills the whole 96 x 96 square with the border colour, then covers all but a 4-pixel rim. The
// inner radius is 12, the outer 16 less the rim, so the rim keeps its width round the corners. The
// gradient's second colour is the fill at 90 % brightness.
SpritePtr TileSprite(Color fill, Color border, const char* name) {
    return Sprite::Draw(96, 96, [&](Pixmap& p) {
        p.FillRoundedRect(0, 0, 96, 96, 16, border);
        p.FillRoundedRectGradient(4, 4, 88, 88, 12, fill, Color(fill.r * 0.9f, fill.g * 0.9f, fill.b * 0.9f, 1));
    }, name);
}

// Anchors are fractions of the parent and offsets are distances from them: {0, 1}, {1, 1} with {0,
// -64}, {0, 0} gives a strip as wide as the parent and 64 high along its top edge.
SceneObject* Stretch(const char* name, SceneObject* parent, Vector2 amin, Vector2 amax, Vector2 omin, Vector2 omax) {
    SceneObject* o = SceneObject::Create(name, parent);
    RectTransform& t = o->rectTransform();
    t.SetAnchors(amin, amax);
    t.SetOffsetMin(omin);
    t.SetOffsetMax(omax);
    return o;
}

} // namespace

Vector2 DemoBoard::TileCenter(int index) const {
    // A negative index turns into a huge size_t, so at() throws for it just as for one past the
    // end.
    return Layout::WorldPosition(tiles.at(static_cast<size_t>(index)).object);
}

void DemoBoard::Relayout() {
    // Remembering the size used here is what lets Update notice the next change.
    _w = Screen::width();
    _h = Screen::height();
    // A square screen counts as portrait.
    bool landscape = _w > _h;
    int nx = landscape ? kColumns : kRows, ny = landscape ? kRows : kColumns;
    container->rectTransform().SetSizeDelta({nx * kTile, ny * kTile});
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // In portrait the board turns a quarter: columns run upwards, rows to the right.
            int gx = landscape ? c : r, gy = landscape ? r : c;
            RectTransform& t = tiles[static_cast<size_t>(c + r * kColumns)].object->rectTransform();
            // 8 less than the 120 pitch, which leaves a gap of 8 between neighbours.
            t.SetSizeDelta({kTile - 8, kTile - 8});
            // Centres the grid on the container: in landscape it is 480 wide, so column 0 lies at
            // -240 + 60 = -180 and column 3 at -240 + 420 = 180.
            t.SetAnchoredPosition({-nx * kTile / 2 + kTile * (gx + 0.5f), -ny * kTile / 2 + kTile * (gy + 0.5f)});
        }
}

void DemoBoard::Update() {
    if (Screen::width() != _w || Screen::height() != _h) Relayout();
    // A slow sweep keeps the bar alive on screen; it stops at 60 % for stable pictures.
    if (fill->fillAmount() < 0.6f) fill->SetFillAmount(fill->fillAmount() + 0.01f);
}

void DemoBoard::LateUpdate() {
    // Indices 0, 4 and 6 are column 0 row 0, column 0 row 1 and column 2 row 1, so the line has
    // one corner. The centres are read afresh each time, as a Relayout may have moved the tiles.
    line->SetPositions({TileCenter(0), TileCenter(kColumns), TileCenter(kColumns + 2)});
}

DemoBoard* BuildDemoScene() {
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    DemoBoard* board = root->AddComponent<DemoBoard>();
    board->tileSprite = TileSprite(DemoBoard::kTileColor, Color(0.7f, 0.62f, 0.45f, 1), "tile");
    board->markedSprite = TileSprite(DemoBoard::kMarkedColor, Color(0.2f, 0.5f, 0.2f, 1), "tile-marked");
    board->pressedSprite = TileSprite(Color(0.8f, 0.75f, 0.62f, 1), Color(0.5f, 0.42f, 0.3f, 1), "tile-pressed");
    board->disabledSprite = TileSprite(Color(0.55f, 0.55f, 0.55f, 1), Color(0.4f, 0.4f, 0.4f, 1), "tile-disabled");

    board->topBar = Stretch("TopBar", root, {0, 1}, {1, 1}, {0, -64}, {0, 0});
    board->topBar->AddComponent<Image>()->SetColor(DemoBoard::kBarColor);
    SceneObject* title = Stretch("Title", board->topBar, {0, 0}, {1, 1}, {16, 0}, {-16, 0});
    board->title = title->AddComponent<Text>();
    board->title->SetText("velk");
    board->title->SetFontSize(32);
    board->title->SetAlignment(TextAnchor::MiddleLeft);
    SceneObject* status = Stretch("Status", board->topBar, {0, 0}, {1, 1}, {16, 0}, {-16, 0});
    board->status = status->AddComponent<Text>();
    board->status->SetText("Tap a picture");
    board->status->SetFontSize(24);
    board->status->SetAlignment(TextAnchor::MiddleRight);

    board->container = SceneObject::Create("Container", root);
    for (int r = 0; r < DemoBoard::kRows; ++r)
        for (int c = 0; c < DemoBoard::kColumns; ++c) {
            // The loops run row by row, so push_back puts each tile at exactly this index, which
            // Relayout and LateUpdate count on.
            int index = c + r * DemoBoard::kColumns;
            DemoTile t;
            t.object = SceneObject::Create("Cell " + std::to_string(c) + "x" + std::to_string(r), board->container);
            t.background = t.object->AddComponent<Image>();
            t.background->SetSprite(board->tileSprite);
            t.button = t.object->AddComponent<Button>();
            t.button->SetSpriteState(SpriteState{nullptr, board->pressedSprite, nullptr, board->disabledSprite});
            SceneObject* pic = Stretch("Icon", t.object, {0, 0}, {1, 1}, {12, 12}, {-12, -12});
            t.picture = pic->AddComponent<Image>();
            t.picture->SetSprite(Fonts::EmojiSprite(kPictures[index % 12]));
            t.picture->SetPreserveAspect(true);
            board->tiles.push_back(t);
        }
    for (size_t i = 0; i < board->tiles.size(); ++i) {
        Button* b = board->tiles[i].button;
        // Captures the index rather than a reference to the tile, which would dangle if the vector
        // ever reallocated. The board must outlive these listeners, and tiles must keep its order.
        b->onClick().AddListener([board, i] {
            DemoTile& t = board->tiles[i];
            ++t.clicks;
            t.marked = !t.marked;
            t.background->SetSprite(t.marked ? board->markedSprite : board->tileSprite);
            board->status->SetText("Picked " + t.object->name());
        });
    }
    // With the default indices, 5 is column 1 row 1 and 10 is column 2 row 2.
    board->tiles[static_cast<size_t>(board->untouchableIndex)].button->SetInteractable(false);
    board->tiles[static_cast<size_t>(board->hiddenIndex)].object->SetActive(false);

    SceneObject* lineObj = SceneObject::Create("Line", root);
    board->line = lineObj->AddComponent<LineRenderer>();
    board->line->SetColor(DemoBoard::kLineColor);
    board->line->SetWidth(8);

    board->bottomBar = Stretch("TimeBar", root, {0, 0}, {1, 0}, {0, 0}, {0, 24});
    board->bottomBar->AddComponent<Image>()->SetColor(DemoBoard::kTrackColor);
    SceneObject* fillObj = Stretch("Fill", board->bottomBar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    board->fill = fillObj->AddComponent<Image>();
    board->fill->SetColor(DemoBoard::kFillColor);
    board->fill->SetType(Image::Type::Filled);
    board->fill->SetFillMethod(Image::FillMethod::Horizontal);
    // This is the level at which Update stops adding, so the bar moves only if something sets it
    // lower.
    board->fill->SetFillAmount(0.6f);
    // Comes last because it needs the container and a full tiles vector; without it the tiles
    // would have no place until the first Update.
    board->Relayout();
    return board;
}

} // namespace App
