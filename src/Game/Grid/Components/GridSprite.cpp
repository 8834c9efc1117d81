/*
 * Puts the matrix's pictures on the tiles, which themselves stay in their cells. In a real game
 * ShowPictures updates the whole board at once and raises DidShowSprite, which lets GridLocker
 * unlock it; after a shuffle or slide the tiles are first given an offset to arrive from. In a
 * random game ShowSprite and HideSprite start each other in turn until StartGame stops them.
 * _shown remembers the numbers last displayed, so that a shuffle can tell where each picture came
 * from.
 */
#include "Game/Grid/Components/GridSprite.h"

#include <algorithm>

#include "Engine/Runtime/Time.h"
#include "Engine/Services/Random.h"
#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Components/GridMoving.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/Grid/Entities/CellObject.h"
#include "ZFramework/Implement/ZF.h"

void GridSprite::Awake() {
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::StartRandomGame, this, &GridSprite::OnStartRandomGame);
    events.AttachEvent(EventDefines::StartGame, this, &GridSprite::OnStartGame);
    events.AttachEvent(EventDefines::DidInitedCellObject, this, &GridSprite::OnWillShowSprite);
    events.AttachEvent(EventDefines::DidShuffleGrid, this, &GridSprite::OnShowAfterShuffle);
    events.AttachEvent(EventDefines::DidSwapGrid, this, &GridSprite::OnShowAfterSlide);
}

void GridSprite::OnStartRandomGame() { _isRandomGame = true; }

void GridSprite::OnStartGame() {
    _isRandomGame = false;
    StopRoutine(_showSpriteEnum);
}

// Any running show is stopped first, so that two routines never move the same tiles.
void GridSprite::OnWillShowSprite() {
    StopRoutine(_showSpriteEnum);
    if (_isRandomGame) {
        _showSpriteEnum = StartRoutine(ShowSprite());
        return;
    }
    ShowPictures();
}

void GridSprite::ShowPictures() {
    auto& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y) {
            CellObject* cell = cells(x, y).get();
            if (!cell) continue;
            if (Engine::SpritePtr sprite = _grid->GetSprite(cell->Coordinate))
                cell->Show(std::move(sprite));
            else
                cell->Hide(false, 0);
        }
    // Recorded before the event, so that its handlers already find _shown in step with the screen.
    KeepShown();
    ZF::GE()->RaiseEvent(EventDefines::DidShowSprite);
}

void GridSprite::OnShowAfterShuffle() {
    // The slide that came before is overtaken: every picture flies from where it was seen.
    if (auto* moving = GetComponent<GridMoving>()) moving->TakeSlideOrigins();
    // Must run before the pictures are shown, because showing them overwrites _shown with the
    // shuffled numbers.
    if (!_isRandomGame) FlyFromLastShown();
    OnWillShowSprite();
}

void GridSprite::OnShowAfterSlide() {
    if (!_isRandomGame) SlideFromOrigins();
    OnWillShowSprite();
}

void GridSprite::KeepShown() {
    auto& cells = _grid->Cells;
    // Hidden and missing tiles keep -1, which matches no picture, so nothing flies out of an empty
    // cell.
    _shown = ZGame::Velk::Core::Array2D<int>(cells.Width(), cells.Height(), -1);
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            if (CellObject* cell = cells(x, y).get(); cell && !cell->IsHidden)
                _shown(x, y) = _grid->GetIndex(cell->Coordinate);
}

namespace {
Engine::Vector2 Centre(const CellObject& cell) {
    const Engine::Rect& r = cell.gameObject()->rectTransform().worldRect();
    return Engine::Vector2(r.x + r.w / 2, r.y + r.h / 2);
}
} // namespace

void GridSprite::SlideFromOrigins() {
    auto* moving = GetComponent<GridMoving>();
    if (!moving) return;
    const auto origins = moving->TakeSlideOrigins();
    auto& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y) {
            CellObject* cell = cells(x, y).get();
            if (!cell || !origins.Contains(x + 1, y + 1)) continue;
            // The index has the ring's shift but the value is a board cell: entry (3, 2) holding
            // (0, 1) means that the picture now at cell (2, 1) came from two cells to its left.
            const Coord from = origins(x + 1, y + 1);
            // No motion for a picture that stayed, or for an origin on the ring or without a tile,
            // as there is no centre to start from.
            if ((from.X == x && from.Y == y) || !cells.Contains(from.X, from.Y) || !cells(from.X, from.Y)) continue;
            if (CellMotion* motion = cell->Motion())
                motion->ArriveFrom(Centre(*cells(from.X, from.Y)) - Centre(*cell), CellMotion::SlideSeconds);
        }
}

void GridSprite::FlyFromLastShown() {
    auto& cells = _grid->Cells;
    // Sizes differ before the first showing or after a change of board, when the old cells say
    // nothing about the new ones.
    if (_shown.Width() != cells.Width() || _shown.Height() != cells.Height()) return;
    // Each picture flies from a tile that showed the same picture before; one that stayed stays.
    ZGame::Velk::Core::Array2D<int> taken(cells.Width(), cells.Height(), 0);
    std::vector<Coord> pending;
    // Pictures that stayed are claimed first, so that none of them serves as a source below. With
    // 7 9 9 shown and 9 7 9 now, the third cell keeps its 9, the first takes its 9 from the second
    // cell, and the second takes its 7 from the first.
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y) {
            const int now = _grid->GetIndex(Coord(x, y));
            if (!cells(x, y) || now < 0) continue;
            if (_shown(x, y) == now)
                taken(x, y) = 1;
            else
                pending.push_back(Coord(x, y));
        }
    for (const Coord& c : pending) {
        const int now = _grid->GetIndex(c);
        Coord from(-1, -1);
        for (int x = 0; x < cells.Width() && from.X < 0; ++x)
            for (int y = 0; y < cells.Height(); ++y)
                if (!taken(x, y) && _shown(x, y) == now && cells(x, y)) {
                    from = Coord(x, y);
                    break;
                }
        CellObject* cell = cells(c.X, c.Y).get();
        CellMotion* motion = cell->Motion();
        // Without a free source the picture appears in place.
        if (!motion || from.X < 0) continue;
        // Each source is used once, so two equal pictures do not fly from the same tile.
        taken(from.X, from.Y) = 1;
        motion->ArriveFrom(Centre(*cells(from.X, from.Y)) - Centre(*cell), CellMotion::ShuffleSeconds);
    }
}

// Every tile of the board, to be taken in random order.
void GridSprite::CollectCells() {
    _pending.clear();
    auto& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            if (cells(x, y)) _pending.push_back(cells(x, y));
}

Engine::Routine GridSprite::ShowSprite() {
    co_await Engine::NextFrame{};
    CollectCells();

    while (!_pending.empty()) {
        const int pick = Engine::Random::Range(0, static_cast<int>(_pending.size()));
        Engine::Ref<CellObject> cell = _pending[static_cast<std::size_t>(pick)];
        _pending.erase(_pending.begin() + pick);
        if (!cell) continue;
        Engine::RectTransform& rect = cell->gameObject()->rectTransform();
        // The resting place is read before the tile is moved to the zero position, from which it
        // then travels back.
        const Engine::Vector2 target = rect.anchoredPosition();
        rect.SetAnchoredPosition(Engine::Vector2());
        if (Engine::SpritePtr sprite = _grid->GetSprite(cell->Coordinate)) cell->Show(std::move(sprite));
        float progress = 0;
        while (progress < 1) {
            co_await Engine::NextFrame{};
            // The tile may have gone during the wait, and rect belongs to its object, so it must
            // not be touched then.
            if (!cell) break;
            // Four per second makes the trip a quarter of a second: frames of 0.125 s add 0.5 each
            // and finish in two. The clamp keeps a long frame from overshooting.
            progress = std::clamp(progress + 4 * Engine::Time::deltaTime(), 0.0f, 1.0f);
            rect.SetAnchoredPosition(Engine::Vector2::Lerp(Engine::Vector2(), target, progress));
        }
    }

    co_await Engine::WaitSeconds(1);
    // The handle passes to the next routine, so StopRoutine on _showSpriteEnum reaches whichever
    // half of the cycle is running.
    if (_isRandomGame) _showSpriteEnum = StartRoutine(HideSprite());
}

Engine::Routine GridSprite::HideSprite() {
    co_await Engine::NextFrame{};
    CollectCells();
    // Nothing waits inside this loop, so the whole board is hidden within one frame, unlike the
    // tile by tile showing.
    while (!_pending.empty()) {
        const int pick = Engine::Random::Range(0, static_cast<int>(_pending.size()));
        if (CellObject* cell = _pending[static_cast<std::size_t>(pick)].get()) cell->Hide(false, 0);
        _pending.erase(_pending.begin() + pick);
    }
    co_await Engine::WaitSeconds(1);
    if (_isRandomGame) _showSpriteEnum = StartRoutine(ShowSprite());
}
