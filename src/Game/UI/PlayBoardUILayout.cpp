/*
 * Turns the window size and the level's dimensions into a tile size, stored in the shared
 * GridData, and into the offsets of the board container. A start event runs CalculateUIOffset at
 * once; a size change, polled in Update, hides the container and runs it a tenth of a second
 * later. DidResizeUILayout is raised last, so that its listeners find the cell size and the
 * container already settled.
 */
#include "Game/UI/PlayBoardUILayout.h"

#include <algorithm>
#include <cmath>

#include "Engine/Screen/Screen.h"
#include "Game/Common/EventDefines.h"
#include "Game/Common/GameData.h"
#include "Game/Configs/LevelConfig.h"
#include "Game/Grid/Common/GridData.h"
#include "ZFramework/Implement/ZF.h"

void PlayBoardUILayout::Awake() {
    _grid = &GridData::Instance();
    ZF::GC()->Attach<PlayBoardUILayout>(this, false);
    ZF::GE()->AttachEvent(EventDefines::StartRandomGame, this, &PlayBoardUILayout::OnRecalculateOffset);
    ZF::GE()->AttachEvent(EventDefines::StartGame, this, &PlayBoardUILayout::OnRecalculateOffset);
    ZF::GE()->AttachEvent(EventDefines::ShowBannerAd, this, &PlayBoardUILayout::OnShowBannerAd);
}

void PlayBoardUILayout::Start() {
    _screenSize =
        Engine::Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
}

void PlayBoardUILayout::Update() {
    const Engine::Vector2 size(static_cast<float>(Engine::Screen::width()),
                               static_cast<float>(Engine::Screen::height()));
    if (size == _screenSize) return;
    // Stored before the routine starts, so the next frame compares against the new size and does
    // not start the same wait again.
    _screenSize = size;
    RestartRoutine(_resizeCell, RecaculateUI());
}

Engine::Canvas* PlayBoardUILayout::CanvasUIBoard() {
    if (!_canvas) _canvas = GetComponentInParent<Engine::Canvas>(true);
    return _canvas.get();
}

Engine::SceneObject* PlayBoardUILayout::GridContainer() {
    if (!_gridContainer) _gridContainer = gridLayout.gridCenter;
    return _gridContainer.get();
}

void PlayBoardUILayout::OnRecalculateOffset() {
    if (Engine::SceneObject* top = gridLayout.topUI.get()) top->SetActive(true);
    CalculateUIOffset();
}

void PlayBoardUILayout::OnShowBannerAd() {
    if (Engine::SceneObject* top = gridLayout.topUI.get()) top->SetActive(false);
}

void PlayBoardUILayout::CalculateUIOffset() {
    _screenSize =
        Engine::Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
    if (const LevelConfig* config = GameData::LevelConfig()) _level = config->CurrentLevel();
    Engine::SceneObject* container = GridContainer();
    if (!_level || !container) return;

    float b = bottomSpaceWithoutAd;
    if (_haveBannerAd) {
        const Engine::Canvas* canvas = CanvasUIBoard();
        const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // A missing canvas or a scale of zero counts as 1: the default 50 then gives 100, and at a
        // scale of 2 it gives 50.
        b = bottomSpaceWithAd * 2 / scale;
    }
    if (Engine::SceneObject* bottom = gridLayout.bootomAd.get())
        bottom->rectTransform().SetSizeDelta(Engine::Vector2(0, b));
    const float t = gridLayout.topUI ? gridLayout.topUI->rectTransform().sizeDelta().y : 0.0f;

    // Opens the container to the whole free area again, because the previous run left it shrunk to
    // its board; without this the measured area would get smaller from run to run.
    Engine::RectTransform& rect = container->rectTransform();
    rect.SetOffsetMin(Engine::Vector2(spacePadding + minLeftSpace, b + spacePadding));
    rect.SetOffsetMax(Engine::Vector2(-minRightSpace - spacePadding, -t - spacePadding));

    const Engine::Rect area = Engine::Layout::LocalRect(container);
    const float w = area.w;
    const float h = area.h;
    const bool landscape = Engine::Screen::width() > Engine::Screen::height();
    // A square window counts as portrait, so its rows run across.
    const int nx = std::max(1, landscape ? _level->columns : _level->rows);
    const int ny = std::max(1, landscape ? _level->rows : _level->columns);
    // Half a tile on every side stays free for routes around the board, so a route over the ring
    // never runs along the window's edge. A window too small for any board still gets tiles of
    // at least one unit.
    const float c = std::max(
        1.0f, std::min(std::floor(w / static_cast<float>(nx + 1)), std::floor(h / static_cast<float>(ny + 1))));
    _grid->cellSize = Engine::Vector2(c, c);

    // With 1000 by 600 units and 16 by 9 tiles, c is the smaller of floor(1000 / 17) = 58 and
    // floor(600 / 10) = 60, so dx = (1000 - 928) / 2 = 36 and dy = (600 - 522) / 2 = 39. Taking
    // these off both sides leaves a centred box of exactly 928 by 522.
    const float dx = (w - c * static_cast<float>(nx)) / 2;
    const float dy = (h - c * static_cast<float>(ny)) / 2;
    rect.SetOffsetMax(rect.offsetMax() - Engine::Vector2(dx, dy));
    rect.SetOffsetMin(rect.offsetMin() + Engine::Vector2(dx, dy));

    ZF::GE()->RaiseEvent(EventDefines::DidResizeUILayout, this, {});
}

Engine::Routine PlayBoardUILayout::RecaculateUI() {
    if (Engine::SceneObject* container = GridContainer()) container->SetActive(false);
    co_await Engine::WaitSeconds(0.1);
    CalculateUIOffset();
    if (Engine::SceneObject* container = GridContainer()) container->SetActive(true);
}
