/*
 * Runs one tile's states: shown or hidden, locked or free, selected, and pulsing as a hint. The
 * button's interactable flag is the lock itself, so no second copy can drift from it. The shrink
 * of Hide and the pulse of MakeRemind both work on the tile's scale, and _hideTween, non-zero
 * while a shrink runs, settles which of them may reset it.
 */
#include "Game/Grid/Entities/CellObject.h"

#include "Game/Common/EventDefines.h"
#include "Game/Grid/Entities/CellMotion.h"
#include "Game/Grid/Entities/CellMoving.h"
#include "ZFramework/Implement/ZF.h"

void CellObject::Awake() {
    _buttonEvent = GetComponent<Engine::Button>();
    _rectTrans = &gameObject()->rectTransform();
    _animation = GetComponent<Engine::TweenAnimation>();
    if (_buttonEvent) _buttonEvent->onClick().AddListener([this] { OnCellObjectClicked(); });
}

// A tile without a button counts as locked.
bool CellObject::IsLocked() const { return !_buttonEvent || !_buttonEvent->interactable(); }

void CellObject::SetIsLocked(bool locked) {
    if (_buttonEvent) _buttonEvent->SetInteractable(!locked);
}

void CellObject::SetTheme(const CellTheme& theme) {
    _theme = theme;
    if (bg) bg->SetSprite(_theme.bg);
    if (_buttonEvent) {
        // The selected look is set by MarkSelected; a locked tile otherwise keeps its face.
        Engine::SpriteState states;
        states.highlightedSprite = _theme.buttonSpriteState.highlightedSprite;
        states.pressedSprite = _theme.buttonSpriteState.pressedSprite;
        _buttonEvent->SetSpriteState(states);
    }
}

void CellObject::Show(Engine::SpritePtr iconSprite) {
    if (icon) icon->SetSprite(std::move(iconSprite));
    Show();
}

void CellObject::Show() {
    // A hide still shrinking from an earlier board must not hide the tile later.
    if (_hideTween) {
        // Killing comes before the scale reset, or the tween could shrink the tile again.
        Engine::Tween::Kill(_hideTween);
        _hideTween = 0;
        _rectTrans->SetLocalScale(Engine::Vector2::one());
    }
    if (icon) icon->SetEnabled(true);
    if (bg) bg->SetEnabled(true);
    IsHidden = false;
}

void CellObject::Hide(bool useAnimation, float delayTime) {
    if (!useAnimation) {
        if (_hideTween) {
            Engine::Tween::Kill(_hideTween);
            _hideTween = 0;
            _rectTrans->SetLocalScale(Engine::Vector2::one());
        }
        ApplyHidden();
        return;
    }
    // The callback goes through a Ref and checks it, because the tile may be gone before the
    // shrink ends.
    Engine::Ref<CellObject> self(this);
    // IsHidden stays false until the shrink ends, so code that needs the tile gone at once must
    // pass useAnimation false.
    _hideTween = Engine::Tween::ScaleTo(gameObject(), Engine::Vector2(0.1f, 0.1f), delayTime, [self] {
        CellObject* cell = self.get();
        if (!cell) return;
        cell->_hideTween = 0;
        cell->ApplyHidden();
        cell->_rectTrans->SetLocalScale(Engine::Vector2::one());
    });
}

void CellObject::ApplyHidden() {
    if (icon) icon->SetEnabled(false);
    if (bg) bg->SetEnabled(false);
    IsHidden = true;
}

// The lock is set first because IsLocked then picks the sprite: selecting shows the disabled
// picture if the theme has one, deselecting brings back bg.
void CellObject::MarkSelected(bool isSelected) {
    SetIsLocked(isSelected);
    if (bg)
        bg->SetSprite(IsLocked() && _theme.buttonSpriteState.disabledSprite ? _theme.buttonSpriteState.disabledSprite
                                                                            : _theme.bg);
    MakeRemind(false);
}

// Asking for the pulse on an inactive tile falls through to the stop branch.
void CellObject::MakeRemind(bool isRemending) {
    Engine::TweenAnimation* animation = _animation.get();
    if (isRemending && gameObject()->activeInHierarchy()) {
        if (animation) animation->Restart();
        return;
    }
    if (animation) animation->Pause();
    // A running shrink keeps its scale; a reset here would make the tile jump to full size.
    if (!_hideTween) _rectTrans->SetLocalScale(Engine::Vector2::one());
}

bool CellObject::IsReminding() const { return _animation && _animation->isPlaying(); }

CellMoving* CellObject::Moving() {
    // Looked up on first use and kept; while none is found, each call looks again.
    if (!_moving) _moving = GetComponent<CellMoving>();
    return _moving.get();
}

CellMotion* CellObject::Motion() {
    if (!_motion) _motion = GetComponent<CellMotion>();
    return _motion.get();
}

void CellObject::OnCellObjectClicked() {
    // The method is public, so it checks the hidden and locked states itself instead of relying on
    // the button.
    if (IsHidden || !_buttonEvent || !_buttonEvent->interactable()) return;
    ZF::GE()->RaiseEvent(EventDefines::OnCellClicked, this, {});
}
