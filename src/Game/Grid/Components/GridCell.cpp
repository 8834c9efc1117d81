/*
 * Turns a filled board matrix into tile objects and keeps them fitted to the board container. A
 * newly filled matrix or a quit recycles the tiles at once; a routine rebuilds them a frame later,
 * fills the shared GridData::Cells, places the two clamp markers and then raises
 * DidInitedCellObject. Layout changes move the same tiles through PlaceCell, but are ignored from
 * a loss or victory until the next start. Cells has no ring: its indices run from 0 to columns - 1
 * and rows - 1, and GridLine reads it together with the markers to draw routes.
 */
#include "Game/Grid/Components/GridCell.h"

#include "Engine/Base/Log.h"
#include "Engine/Screen/Canvas.h"
#include "Engine/Screen/Screen.h"
#include "Engine/Services/Random.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Configs/SpriteAssets.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/UI/PlayBoardUILayout.h"
#include "ZFramework/Implement/ZF.h"

using ZGame::Velk::Core::Array2D;

void GridCell::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::DidInitedIndex, this, &GridCell::OnDidInitedIndex);
    // GridIndex deals on a quit as well and raises DidInitedIndex a frame later, so a quit asks
    // for a build twice, the second time for the fresh deal.
    events.AttachEvent(EventDefines::QuitGame, this, &GridCell::OnDidInitedIndex);
    events.AttachEvent(EventDefines::DidResizeUILayout, this, &GridCell::OnDidReizeUILayout);
    events.AttachEvent(EventDefines::DidShowSprite, this, &GridCell::OnShowSprite);
    events.AttachEvent(EventDefines::GameOverOutOfSwap, this, &GridCell::OnCannotResizeable);
    events.AttachEvent(EventDefines::GameOverTimeOut, this, &GridCell::OnCannotResizeable);
    events.AttachEvent(EventDefines::GameOverVictory, this, &GridCell::OnCannotResizeable);
    events.AttachEvent(EventDefines::StartGame, this, &GridCell::OnResizeable);
    events.AttachEvent(EventDefines::StartRandomGame, this, &GridCell::OnResizeable);
    ZF::GO()->CreatePool(_cellTemplate, PoolSize, gameObject());
}

// Called only to fill the _uiLayout cache; the result is not needed here.
void GridCell::Start() { UILayout(); }

// Looks the layout up on first use and again whenever the reference is empty. The result can be
// null, so callers test it.
PlayBoardUILayout* GridCell::UILayout() {
    if (!_uiLayout) _uiLayout = ZF::GC()->Find<PlayBoardUILayout>();
    return _uiLayout.get();
}

void GridCell::OnDidInitedIndex() {
    ZF::GO()->RecyclePool(_cellTemplate);
    // Lowered here and not in the routine, so a resize that starts before the build has run waits
    // for the new tiles instead of moving recycled ones.
    _isInitedCell = false;
    RestartRoutine(_initedCellEnum, InitCell());
}

void GridCell::OnDidReizeUILayout() {
    if (_canResize) RestartRoutine(_resizeEnum, ResizeCells());
}

void GridCell::OnShowSprite() {
    Array2D<Engine::Ref<CellObject>>& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            if (CellObject* cell = cells(x, y).get()) cell->SetIsLocked(false);
}

// Blocks new resizes only: one already waiting in ResizeCells still finishes, and InitCell builds
// whatever this flag says.
void GridCell::OnCannotResizeable() { _canResize = false; }
void GridCell::OnResizeable() { _canResize = true; }

Engine::Routine GridCell::InitCell() {
    co_await Engine::NextFrame{};

    const LevelConfig* config = GameData::LevelConfig();
    const SpriteAssets* assets = GameData::SpriteAsset();
    PlayBoardUILayout* layout = UILayout();
    Engine::SceneObject* container = layout ? layout->GridContainer() : nullptr;
    // Leaving here keeps _isInitedCell false, so a waiting resize goes on waiting until a later
    // build succeeds.
    if (!config || !container) {
        Engine::Log::Error("GridCell: no level list or board container; the tiles are not built");
        co_return;
    }
    const auto level = config->CurrentLevel();
    const int columns = level->columns;
    const int rows = level->rows;
    _grid->Cells = Array2D<Engine::Ref<CellObject>>(columns, rows);
    // One theme is picked per build and shared by the whole board; with no themes configured the
    // default CellTheme is used.
    CellTheme theme;
    if (assets && !assets->cellThemes.empty())
        theme = assets->cellThemes[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(assets->cellThemes.size())))];
    const Engine::Rect area = Engine::Layout::LocalRect(container);
    const Engine::Vector2 size = _grid->cellSize;

    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            Engine::SceneObject* object = ZF::GO()->ReuseObjectWithResizePool(_cellTemplate, Engine::Vector2(), 0);
            object->SetName("Cell " + std::to_string(column) + "x" + std::to_string(row));
            object->SetParent(container);
            Engine::RectTransform& rect = object->rectTransform();
            rect.SetLocalScale(Engine::Vector2::one());
            rect.SetAnchoredPosition(Engine::Vector2());
            CellObject* cell = object->GetComponent<CellObject>();
            // The slot in Cells stays empty for such an object, which is why the loops over Cells
            // test each entry for null.
            if (!cell) continue;
            cell->Coordinate = Coord(column, row);
            if (CellMotion* motion = cell->Motion())
                motion->Stop(); // a pooled tile may still be drawn mid-slide from its last board
            cell->SetTheme(theme);
            PlaceCell(*cell, column, row, area.w, area.h);
            rect.SetSizeDelta(size);
            cell->SetIsLocked(true);
            cell->MarkSelected(false);
            cell->SetIsLocked(true);
            cell->Hide(false, 0);
            _grid->Cells(column, row) = cell;
        }
    // The markers follow every build: a new level may have another size while resizing is off
    // (after a game ended), and routes over the ring are drawn to them.
    CalClampPosition(Engine::Vector2(-area.w / 2 - size.x / 2, -area.h / 2 - size.y / 2));
    // Raised after the tiles and markers are in place, and before the event, so handlers find a
    // complete board and a resize they trigger does not have to wait.
    _isInitedCell = true;
    ZF::GE()->RaiseEvent(EventDefines::DidInitedCellObject);
}

// Computes a tile's centre relative to the middle of the container. With a width of 800 and cells
// of 100 in landscape, column 0 lands at -400 - 50 + 100 = -350 and column 7 at 350. When the
// screen is not wider than high the axes swap: rows run along x and columns along y.
// CalClampPosition and GridLine::GetClampPosition make the same screen test, so the three must
// change together.
void GridCell::PlaceCell(CellObject& cell, int column, int row, float width, float height) const {
    const Engine::Vector2 s = _grid->cellSize;
    Engine::Vector2 position;
    if (Engine::Screen::width() > Engine::Screen::height())
        position = Engine::Vector2(-width / 2 - s.x / 2 + s.x * static_cast<float>(column + 1),
                                   -height / 2 - s.y / 2 + s.y * static_cast<float>(row + 1));
    else
        position = Engine::Vector2(-width / 2 - s.x / 2 + s.y * static_cast<float>(row + 1),
                                   -height / 2 - s.y / 2 + s.x * static_cast<float>(column + 1));
    cell.gameObject()->rectTransform().SetAnchoredPosition(position);
}

Engine::Routine GridCell::ResizeCells() {
    while (!_isInitedCell) co_await Engine::NextFrame{};
    // Layout, area and cell size are read after the wait, so the tiles get the values of the
    // moment they are placed.
    PlayBoardUILayout* layout = UILayout();
    Engine::SceneObject* container = layout ? layout->GridContainer() : nullptr;
    if (!container) co_return;
    const Engine::Rect area = Engine::Layout::LocalRect(container);
    const Engine::Vector2 s = _grid->cellSize;
    Array2D<Engine::Ref<CellObject>>& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            if (CellObject* cell = cells(x, y).get()) {
                PlaceCell(*cell, x, y, area.w, area.h);
                cell->gameObject()->rectTransform().SetSizeDelta(s);
            }
    CalClampPosition(Engine::Vector2(-area.w / 2 - s.x / 2, -area.h / 2 - s.y / 2));
}

// The root is the centre of an imagined tile one step before the first. Adding half a cell gives
// the board's low edge, and the padding share p moves the marker outward. With a width of 800, 8
// columns of 100 and a spacePadding of 18, root.x is -450 and p is 10, so in landscape the markers
// sit at x = -410 and 410.
void GridCell::CalClampPosition(Engine::Vector2 root) {
    PlayBoardUILayout* layout = UILayout();
    Engine::SceneObject* container = layout ? layout->GridContainer() : nullptr;
    const LevelConfig* config = GameData::LevelConfig();
    if (!container || !config) return;
    // Creates a marker the first time and afterwards returns the one in the slot, so later builds
    // and resizes only move it. Its size is zero because only its position matters.
    auto marker = [container](Engine::Ref<Engine::SceneObject>& slot, const char* name) {
        if (!slot) {
            Engine::SceneObject* made = Engine::SceneObject::Create(name, container);
            made->rectTransform().SetLocalScale(Engine::Vector2::one());
            made->rectTransform().SetSizeDelta(Engine::Vector2());
            slot = made;
        }
        return slot.get();
    };
    Engine::SceneObject* minimum = marker(_grid->minimumClamp, "ClampMinimumPosition");
    Engine::SceneObject* maximum = marker(_grid->maximumClamp, "ClampMaximumPosition");
    const auto level = config->CurrentLevel();
    const float columns = static_cast<float>(level->columns);
    const float rows = static_cast<float>(level->rows);
    const Engine::Vector2 s = _grid->cellSize;
    const float p = layout->spacePadding / 1.8f;
    minimum->rectTransform().SetAnchoredPosition(Engine::Vector2(root.x + s.x / 2 - p, root.y + s.y / 2 - p));
    if (Engine::Screen::width() > Engine::Screen::height())
        maximum->rectTransform().SetAnchoredPosition(
            Engine::Vector2(root.x + s.x * columns + s.x / 2 + p, root.y + s.y * rows + s.y / 2 + p));
    else
        maximum->rectTransform().SetAnchoredPosition(
            Engine::Vector2(root.x + s.y * rows + s.x / 2 + p, root.y + s.x * columns + s.y / 2 + p));
}
