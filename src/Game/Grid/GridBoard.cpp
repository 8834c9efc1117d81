/*
 * Assembles the play board from code instead of scene data. Local builder functions fill the
 * templates for tiles, route lines and route nodes, while RemoveEffect supplies its own; Build
 * creates the rectangles, adds the behaviours in their fixed order and passes the templates to
 * those that take them. The lookup functions at the end find the parts of a built board by
 * component type or child name, so a name changed in Build must change there too.
 */
#include "Game/Grid/GridBoard.h"

#include "Engine/Screen/Animation.h"
#include "Engine/Screen/Button.h"
#include "Engine/Screen/Graphic.h"
#include "Engine/Screen/UIKit.h"
#include "Game/Grid/Components/GridAd.h"
#include "Game/Grid/Components/GridAdReward.h"
#include "Game/Grid/Components/GridCell.h"
#include "Game/Grid/Components/GridIndex.h"
#include "Game/Grid/Components/GridLevel.h"
#include "Game/Grid/Components/GridLine.h"
#include "Game/Grid/Components/GridLocker.h"
#include "Game/Grid/Components/GridMoving.h"
#include "Game/Grid/Components/GridRemind.h"
#include "Game/Grid/Components/GridRemover.h"
#include "Game/Grid/Components/GridSaver.h"
#include "Game/Grid/Components/GridSelector.h"
#include "Game/Grid/Components/GridSound.h"
#include "Game/Grid/Components/GridSprite.h"
#include "Game/Grid/Components/GridSwaper.h"
#include "Game/Grid/Components/GridTimer.h"
#include "Game/Grid/Components/GridUIUpdater.h"
#include "Game/Grid/Components/GridWelcome.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/Grid/Entities/CellMoving.h"
#include "Game/Grid/Entities/CellObject.h"
#include "Game/Grid/Entities/RemoveEffect.h"
#include "Game/UI/Look.h"
#include "Game/UI/PlayBoardUILayout.h"

namespace {

// Runs on a template's root. The order matters: the parts that CellObject looks up on its own
// object are added before it.
void BuildCell(Engine::SceneObject& root) {
    Engine::RectTransform& rect = root.rectTransform();
    // Anchored at the container's centre: the layout formulas place tiles from there.
    rect.SetAnchors(Engine::Vector2::half(), Engine::Vector2::half());
    rect.SetPivot(Engine::Vector2::half());
    rect.SetSizeDelta(Engine::Vector2(64, 64));

    auto* bg = root.AddComponent<Engine::Image>();
    auto* button = root.AddComponent<Engine::Button>();
    // SpriteSwap makes the button show the highlighted and pressed pictures that
    // CellObject::SetTheme gives it.
    button->SetTransition(Engine::Button::Transition::SpriteSwap);
    button->SetTargetGraphic(bg);

    // The picture sits on the tile's face, above its side.
    Engine::SceneObject* iconObject = Engine::SceneObject::Create("Icon", &root);
    // The box covers 0.66 of the tile each way with its centre at 0.53 of the height. On a 64-unit
    // tile that is 42.2 units square, raised 1.9 above the middle to make up for the side below
    // the face.
    Engine::UIKit::Stretch(iconObject, {0.17f, 0.2f}, {0.83f, 0.86f});
    auto* icon = iconObject->AddComponent<Engine::Image>();
    icon->SetPreserveAspect(true);

    root.AddComponent<CellMoving>();
    root.AddComponent<CellMotion>();
    // The hint's pulse.
    auto* pulse = root.AddComponent<Engine::TweenAnimation>();
    pulse->property = Engine::TweenAnimation::Property::Scale;
    // The pulse starts from 1, the scale MakeRemind(false) resets to, so it begins and ends
    // without a jump.
    pulse->from = 1.0f;
    pulse->to = 1.08f;
    pulse->duration = 0.6f;
    pulse->loops = -1;
    pulse->loopType = Engine::TweenAnimation::LoopType::Yoyo;
    pulse->ease = Engine::TweenAnimation::Ease::InOutSine;
    // Without this every tile could pulse as soon as it appears; MakeRemind starts it with
    // Restart.
    pulse->autoPlay = false;

    // Awake fetches the button and the pulse once, so both exist by now. icon and bg are assigned
    // after AddComponent returns, so Awake must not count on them; CellObject checks both before
    // each use.
    auto* cell = root.AddComponent<CellObject>();
    cell->icon = icon;
    cell->bg = bg;
}

void BuildLine(Engine::SceneObject& root) {
    auto* line = root.AddComponent<Engine::LineRenderer>();
    line->SetColor(Look::Accent); // the route in the screens' warm accent
    line->SetWidth(6);
}

void BuildNode(Engine::SceneObject& root) {
    // The static disc is drawn on the first call and shared by later ones.
    static const Engine::SpritePtr disc = Engine::Sprite::Draw(
        48, 48,
        [](Engine::Pixmap& p) {
            // An accent disc with a light rim, so that it reads on the tile it marks.
            p.FillCircle(24, 24, 23, Engine::Color(1.0f, 0.97f, 0.92f, 1));
            p.FillCircle(24, 24, 18, Look::Accent);
        },
        "RouteNode");
    // The 48-pixel disc is shown at 16 units, a third of its size, so its 5-pixel rim comes out
    // about 1.7 units wide.
    root.rectTransform().SetSizeDelta(Engine::Vector2(16, 16));
    root.AddComponent<Engine::Image>()->SetSprite(disc);
}

// Creates a child whose anchors are fractions of the parent. Where anchorMin and anchorMax share a
// y, the rectangle has no height of its own and the caller must set one afterwards.
Engine::SceneObject* Rect(const char* name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                          Engine::Vector2 anchorMax, Engine::Vector2 pivot) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
    object->rectTransform().SetPivot(pivot);
    Engine::UIKit::Stretch(object, anchorMin, anchorMax);
    return object;
}

} // namespace

// The template is made on the first call and lives as long as the process, so the returned
// reference stays valid for pools that outlast one board. The three functions below work the same
// way.
const Engine::Prefab& GridBoard::CellTemplate() {
    static const Engine::Prefab prefab("Cell", BuildCell);
    return prefab;
}

const Engine::Prefab& GridBoard::LineTemplate() {
    static const Engine::Prefab prefab("RouteLine", BuildLine);
    return prefab;
}

const Engine::Prefab& GridBoard::NodeTemplate() {
    static const Engine::Prefab prefab("RouteNode", BuildNode);
    return prefab;
}

const Engine::Prefab& GridBoard::RemoveEffectTemplate() {
    static const Engine::Prefab prefab("RemoveEffect", RemoveEffect::BuildTemplate);
    return prefab;
}

Engine::SceneObject* GridBoard::Build(Engine::SceneObject* parent) {
    Engine::SceneObject* board =
        Rect("Board", parent, Engine::Vector2(0, 0), Engine::Vector2(1, 1), Engine::Vector2::half());
    Engine::SceneObject* container =
        Rect("GridContainer", board, Engine::Vector2(0, 0), Engine::Vector2(1, 1), Engine::Vector2::half());
    Engine::SceneObject* top =
        Rect("TopUI", board, Engine::Vector2(0, 1), Engine::Vector2(1, 1), Engine::Vector2(0.5f, 1));
    // The anchors span the parent's width, so 0 adds nothing to it, and the height is TopBarHeight
    // alone. With the pivot at the top edge, a new height makes the bar grow downwards.
    top->rectTransform().SetSizeDelta(Engine::Vector2(0, TopBarHeight));
    Engine::SceneObject* bottom =
        Rect("BottomAd", board, Engine::Vector2(0, 0), Engine::Vector2(1, 0), Engine::Vector2(0.5f, 0));
    // The pivot at the bottom edge makes this strip grow upwards when its height is changed.
    bottom->rectTransform().SetSizeDelta(Engine::Vector2(0, 2));

    // ---- level flow: GridLevel, then GridWelcome (before the board handlers of "StartGame") ----
    board->AddComponent<GridLevel>();
    board->AddComponent<GridWelcome>();

    board->AddComponent<GridIndex>();
    // The route needs two templates, one for its lines and one for the discs on its tiles; their
    // order is that of the constructor's parameters.
    board->AddComponent<GridLine>(LineTemplate(), NodeTemplate());
    board->AddComponent<GridLocker>();
    board->AddComponent<GridMoving>();
    board->AddComponent<GridSprite>();
    board->AddComponent<GridCell>(CellTemplate());

    // ---- hints: GridRemind ----
    board->AddComponent<GridRemind>();

    board->AddComponent<GridRemover>(RemoveEffectTemplate());
    board->AddComponent<GridSaver>();
    board->AddComponent<GridSelector>();

    // ---- sound cues: GridSound ----
    board->AddComponent<GridSound>();

    board->AddComponent<GridSwaper>();

    // ---- timer and counters: GridTimer, then GridUIUpdater ----
    board->AddComponent<GridTimer>();
    board->AddComponent<GridUIUpdater>();

    auto* layout = board->AddComponent<PlayBoardUILayout>();
    // The rectangles are handed over after AddComponent returns, so the layout does not have them
    // while it is being constructed.
    layout->gridLayout.gridCenter = container;
    layout->gridLayout.topUI = top;
    layout->gridLayout.bootomAd = bottom;

    // ---- ads: GridAd, GridAdReward (their priorities order them against the rest) ----
    board->AddComponent<GridAd>();
    board->AddComponent<GridAdReward>();

    return board;
}

// A null board gives null in all four lookups, so a caller can ask before the board is built but
// must check the result.
PlayBoardUILayout* GridBoard::Layout(Engine::SceneObject* board) {
    return board ? board->GetComponent<PlayBoardUILayout>() : nullptr;
}
// The name must match the one given to Rect in Build, or the lookup finds nothing.
Engine::SceneObject* GridBoard::TopUI(Engine::SceneObject* board) {
    return board ? board->FindChild("TopUI") : nullptr;
}
Engine::SceneObject* GridBoard::GridContainer(Engine::SceneObject* board) {
    return board ? board->FindChild("GridContainer") : nullptr;
}
Engine::SceneObject* GridBoard::BottomAd(Engine::SceneObject* board) {
    return board ? board->FindChild("BottomAd") : nullptr;
}
