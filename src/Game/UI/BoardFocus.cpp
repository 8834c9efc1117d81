#include "Game/UI/BoardFocus.h"

#include <cmath>

#include "Engine/Screen/Button.h"
#include "Engine/Screen/Input.h"
#include "Game/Grid/Common/GridData.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/UI/DialogUI.h"
#include "Game/UI/Look.h"
#include "Game/UI/PlaySceneUI.h"
#include "Game/UI/PlaySceneUIObject.h"
#include "ZFramework/Implement/ZF.h"

namespace {
using Engine::Input;
using Engine::KeyCode;
using Engine::PadButton;

// Between the board's canvas and the dialog's: under a dialog the ring is covered.
constexpr int RingSortingOrder = 5;

CellObject* ShownTile(Coord c) {
    GridData& grid = GridData::Instance();
    if (c.X < 0 || c.Y < 0 || c.X >= grid.Cells.Width() || c.Y >= grid.Cells.Height()) return nullptr;
    CellObject* cell = grid.Cells(c.X, c.Y).get();
    if (!cell || cell->IsHidden || !cell->gameObject()->activeInHierarchy()) return nullptr;
    return cell;
}

// Calls visit(coord, rect) for every shown tile but `except`, with its place on screen.
template <class Visit> void ForEachShownTile(Coord except, Visit&& visit) {
    GridData& grid = GridData::Instance();
    for (int x = 0; x < grid.Cells.Width(); ++x)
        for (int y = 0; y < grid.Cells.Height(); ++y) {
            if (Coord{x, y} == except) continue;
            if (CellObject* tile = ShownTile({x, y}))
                visit(Coord{x, y}, tile->gameObject()->rectTransform().worldRect());
        }
}

// A cell's place on screen, also for an emptied one (its object stays where it was).
bool CellRect(Coord c, Engine::Rect& out) {
    GridData& grid = GridData::Instance();
    if (c.X < 0 || c.Y < 0 || c.X >= grid.Cells.Width() || c.Y >= grid.Cells.Height()) return false;
    CellObject* cell = grid.Cells(c.X, c.Y).get();
    if (!cell) return false;
    out = cell->gameObject()->rectTransform().worldRect();
    return out.w > 0 && out.h > 0;
}

// Left and Right: the tile before or after this cell in reading order.
Coord StepInReadingOrder(Coord from, const Engine::Rect& fromRect, bool forward) {
    const Engine::Vector2 c = fromRect.center();
    const float cell = std::min(fromRect.w, fromRect.h);
    // Each tile's place in reading order as seen from here: rows down the screen, then along the row.
    Coord best = from;
    int bestRow = 0;
    float bestAlong = 0;
    ForEachShownTile(from, [&](Coord at, const Engine::Rect& r) {
        const Engine::Vector2 p = r.center();
        const int row = static_cast<int>(std::lround((c.y - p.y) / cell));
        const float along = p.x - c.x;
        if (row == 0 && std::fabs(along) < cell * 0.25f) return;
        const bool after = row > 0 || (row == 0 && along > 0);
        if (after != forward) return;
        // Right takes the first tile after this one, Left the last one before it.
        const bool nearer = forward ? (row < bestRow || (row == bestRow && along < bestAlong))
                                    : (row > bestRow || (row == bestRow && along > bestAlong));
        if (best == from || nearer) {
            best = at;
            bestRow = row;
            bestAlong = along;
        }
    });
    return best;
}
} // namespace

void BoardFocus::Awake() { _ring = std::make_unique<Engine::FocusRing>("BoardFocusRing", RingSortingOrder); }

void BoardFocus::OnDestroy() { _ring.reset(); }

Coord BoardFocus::FirstTile() {
    Coord best = Coord::Negative;
    Engine::Vector2 bestP;
    ForEachShownTile(Coord::Negative, [&](Coord at, const Engine::Rect& r) {
        const Engine::Vector2 p = r.center();
        const float rowTolerance = r.h / 2;
        // Higher on screen first, then further left.
        if (!best.IsValid() || p.y > bestP.y + rowTolerance ||
            (std::fabs(p.y - bestP.y) <= rowTolerance && p.x < bestP.x)) {
            best = at;
            bestP = p;
        }
    });
    return best;
}

Coord BoardFocus::Step(Coord from, Direction direction) {
    Engine::Rect fromRect;
    if (!CellRect(from, fromRect)) return FirstTile();
    if (direction == Direction::Left || direction == Direction::Right)
        return StepInReadingOrder(from, fromRect, direction == Direction::Right);
    const Engine::Vector2 c = fromRect.center();
    const Engine::Vector2 d = direction == Direction::Up ? Engine::Vector2{0, 1} : Engine::Vector2{0, -1};
    const float cell = std::min(fromRect.w, fromRect.h);
    Coord best = from;
    bool bestInLine = false;
    float bestScore = 0;
    ForEachShownTile(from, [&](Coord at, const Engine::Rect& r) {
        const Engine::Vector2 p = r.center();
        const float along = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
        if (along < cell * 0.25f) return;
        const float across = std::fabs((p.x - c.x) * d.y - (p.y - c.y) * d.x);
        const bool inLine = across < cell * 0.5f;
        // The same column wins, nearest first; otherwise straight ahead beats off to the side.
        const float score = inLine ? along : along + 2 * across;
        if (best == from || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = at;
            bestInLine = inLine;
            bestScore = score;
        }
    });
    return best;
}

bool BoardFocus::PressShown(Engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    // Only what a touch could reach now: a hidden or covered button stays untouched.
    const Engine::Rect r = button->gameObject()->rectTransform().worldRect();
    if (Engine::EventSystem::HitTest(r.center()) != button) return false;
    button->Press();
    return true;
}

bool BoardFocus::KeysAreOurs() const {
    const PlaySceneUI* ui = GetComponent<PlaySceneUI>();
    if (ui && !ui->isPlayingGame()) return false;
    if (const DialogUI* dialog = ZF::GC()->Find<DialogUI>())
        if (dialog->IsOpen()) return false;
    if (GridData::Instance().IsPaused()) return false;
    // Anything on top with buttons of its own (a full-screen ad, the games services) has them.
    if (Engine::FocusNavigator* nav = Engine::FocusNavigator::current())
        if (nav->HasTargets()) return false;
    return true;
}

void BoardFocus::Update() {
    if (Engine::FocusNavigator::PointerPressedByPlayer()) _keyboardUsed = false;
    const bool alt = Input::isAltHeld();
    const bool shift = Input::isShiftHeld();
    bool up =
        Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::W) || Input::GetPadButtonDown(PadButton::DpadUp);
    bool down = Input::GetKeyDown(KeyCode::Down) || (Input::GetKeyDown(KeyCode::S) && !shift) ||
                Input::GetPadButtonDown(PadButton::DpadDown);
    bool left = Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A) ||
                Input::GetPadButtonDown(PadButton::DpadLeft);
    bool right = Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D) ||
                 Input::GetPadButtonDown(PadButton::DpadRight);
    const bool pick = (Input::GetKeyDown(KeyCode::Return) && !alt) ||
                      (Engine::FocusNavigator::spaceSubmits() && Input::GetKeyDown(KeyCode::Space)) ||
                      Input::GetPadButtonDown(PadButton::A);
    const bool hint = Input::GetKeyDown(KeyCode::H) || Input::GetPadButtonDown(PadButton::X);
    const bool shuffle = (Input::GetKeyDown(KeyCode::S) && shift) || Input::GetPadButtonDown(PadButton::Y);
    const bool pause = Input::GetKeyDown(KeyCode::P) || Input::GetPadButtonDown(PadButton::Start);
    if (!(up || down || left || right || pick || hint || shuffle || pause)) return;
    if (!KeysAreOurs()) return;
    PlaySceneUIObject* screen = ZF::GC()->Find<PlaySceneUIObject>();
    // The shortcuts press the top bar's buttons, so each keeps its own rules (counts, locks).
    if (screen && (hint || shuffle || pause)) {
        if (pause)
            PressShown(screen->pauseButton.get());
        else if (hint)
            PressShown(screen->findButton.get());
        else
            PressShown(screen->shuffleButton.get());
        return;
    }
    Engine::Rect rect;
    const bool firstKey = !_keyboardUsed || !CellRect(_focus, rect);
    _keyboardUsed = true;
    if (firstKey) {
        // The first key shows the ring where play starts reading: it does not move it yet.
        if (!CellRect(_focus, rect)) _focus = FirstTile();
        if (!pick) return;
    }
    if (pick) {
        if (CellObject* tile = ShownTile(_focus)) {
            Engine::FocusNavigator::NoteKeyClick();
            Engine::Input::InjectClick(tile->gameObject()->rectTransform().worldRect().center());
        }
        return;
    }
    const Direction dir = up ? Direction::Up : down ? Direction::Down : left ? Direction::Left : Direction::Right;
    _focus = Step(_focus, dir);
}

void BoardFocus::LateUpdate() {
    if (!_ring) return;
    Engine::Rect r;
    const PlaySceneUI* ui = GetComponent<PlaySceneUI>();
    bool playing = !ui || ui->isPlayingGame();
    if (const DialogUI* dialog = ZF::GC()->Find<DialogUI>()) playing = playing && !dialog->IsOpen();
    if (!_keyboardUsed || !playing || !CellRect(_focus, r)) {
        _ring->Hide();
        return;
    }
    // Wider than the selected tile's outline, and a little outside the tile, so the two never mix.
    const float side = std::min(r.w, r.h);
    const float thickness = std::max(3.0f, std::round(side * 0.1f));
    Engine::Color color = Look::Accent;
    if (!ShownTile(_focus)) color.a = 0.5f; // an emptied cell: the ring waits there for the next move
    _ring->Show(r, thickness, std::max(1.0f, std::round(side * 0.03f)), side * 0.18f, color);
}
