/*
 * Shows the matrix pictures on the tiles in one of two ways, chosen by _isRandomGame. A real board
 * is filled in one pass that ends with DidShowSprite; a demonstration board runs ShowSprite and
 * HideSprite, each starting the other. Both coroutines share _pending as their list of tiles left
 * and _showSpriteEnum as their handle, so only one may run at a time.
 */
#include "Game/Grid/Components/GridSprite.h"

#include <algorithm>

#include "Engine/Runtime/Time.h"
#include "Engine/Services/Random.h"
#include "Game/Common/EventDefines.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "ZFramework/Implement/ZF.h"

void GridSprite::Awake()
{
    _grid = &GridData::Instance();
    auto& events = *ZF::GE();
    events.AttachEvent(EventDefines::StartRandomGame, this, &GridSprite::OnStartRandomGame);
    events.AttachEvent(EventDefines::StartGame, this, &GridSprite::OnStartGame);
    events.AttachEvent(EventDefines::DidInitedCellObject, this, &GridSprite::OnWillShowSprite);
    events.AttachEvent(EventDefines::DidShuffleGrid, this, &GridSprite::OnWillShowSprite);
    events.AttachEvent(EventDefines::DidSwapGrid, this, &GridSprite::OnWillShowSprite);
}

void GridSprite::OnStartRandomGame() { _isRandomGame = true; }

void GridSprite::OnStartGame()
{
    _isRandomGame = false;
    StopRoutine(_showSpriteEnum);
}

void GridSprite::OnWillShowSprite()
{
    // A new board or shuffle during the loop restarts it, as two runs would take tiles from the
    // same list.
    StopRoutine(_showSpriteEnum);
    if (_isRandomGame)
    {
        _showSpriteEnum = StartRoutine(ShowSprite());
        return;
    }
    auto& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
        {
            CellObject* cell = cells(x, y).get();
            if (!cell)
                continue;
            if (Engine::SpritePtr sprite = _grid->GetSprite(cell->Coordinate))
                cell->Show(std::move(sprite));
            else
                cell->Hide(false, 0);
        }
    ZF::GE()->RaiseEvent(EventDefines::DidShowSprite);
}

// Every tile of the board, to be taken in random order.
void GridSprite::CollectCells()
{
    _pending.clear();
    auto& cells = _grid->Cells;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            if (cells(x, y))
                _pending.push_back(cells(x, y));
}

Engine::Routine GridSprite::ShowSprite()
{
    co_await Engine::NextFrame{};
    CollectCells();

    while (!_pending.empty())
    {
        const int pick = Engine::Random::Range(0, static_cast<int>(_pending.size()));
        Engine::Ref<CellObject> cell = _pending[static_cast<std::size_t>(pick)];
        _pending.erase(_pending.begin() + pick);
        if (!cell)
            continue;
        Engine::RectTransform& rect = cell->gameObject()->rectTransform();
        // The resting place is read before the tile moves to the zero anchor, where the flight
        // starts.
        const Engine::Vector2 target = rect.anchoredPosition();
        rect.SetAnchoredPosition(Engine::Vector2());
        if (Engine::SpritePtr sprite = _grid->GetSprite(cell->Coordinate))
            cell->Show(std::move(sprite));
        float progress = 0;
        while (progress < 1)
        {
            co_await Engine::NextFrame{};
            // The tile can go during the wait, and rect belongs to it, so this test comes before
            // any use of rect.
            if (!cell)
                break;
            // Four per second covers 0 to 1 in 0.25 s; a 0.05 s frame adds 0.2. The clamp makes a
            // long frame end on the target instead of past it.
            progress = std::clamp(progress + 4 * Engine::Time::deltaTime(), 0.0f, 1.0f);
            rect.SetAnchoredPosition(Engine::Vector2::Lerp(Engine::Vector2(), target, progress));
        }
    }

    co_await Engine::WaitSeconds(1);
    // The handle now names the other half, so one StopRoutine ends the loop in either phase.
    if (_isRandomGame)
        _showSpriteEnum = StartRoutine(HideSprite());
}

Engine::Routine GridSprite::HideSprite()
{
    co_await Engine::NextFrame{};
    CollectCells();
    // No wait inside the loop: the tiles all go within one frame.
    while (!_pending.empty())
    {
        const int pick = Engine::Random::Range(0, static_cast<int>(_pending.size()));
        if (CellObject* cell = _pending[static_cast<std::size_t>(pick)].get())
            cell->Hide(false, 0);
        _pending.erase(_pending.begin() + pick);
    }
    co_await Engine::WaitSeconds(1);
    if (_isRandomGame)
        _showSpriteEnum = StartRoutine(ShowSprite());
}
